#!/usr/bin/env bash
# The platform and engine tests under ThreadSanitizer, in a build folder of their own
# (build-tsan beside the sources unless TSAN_BUILD_DIR says otherwise).
#
# The loopback card's clock thread, the ALSA stream threads and the worker pool are the places
# where threads meet; this runs every platform and engine test against them, and then the
# loopback tests followed by the profile store's two-program test in one process, so that a
# thread a run leaves behind is still there when the next test starts.
#
# Usage: tools/tsan_platform_engine.sh [jobs]     (jobs: parallel compiles, default 4)
# Exit status 0 when every test passed and ThreadSanitizer reported nothing.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${TSAN_BUILD_DIR:-$ROOT/build-tsan}"
JOBS="${1:-4}"

stage_log() { echo "tsan $1" | tee -a "${TAVELO_STAGE_LOG:-/dev/null}"; }
t0=$SECONDS
cache_counts=$(mktemp)
"$ROOT/scripts/cache-hits" start "$cache_counts"
# Line tables (-g1) are all a report needs to name file and line; full debug information made
# the compiles about a third longer.
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVELO_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
    -DCMAKE_C_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread" >/dev/null
ninja -C "$BUILD" -j "$JOBS" test_platform test_engine
stage_log "build: $((SECONDS - t0)) s"
"$ROOT/scripts/cache-hits" report "$cache_counts" tsan | tee -a "${TAVELO_STAGE_LOG:-/dev/null}"
rm -f "$cache_counts"
t0=$SECONDS

# halt_on_error: the first report fails the run; the report itself goes to standard error.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:history_size=4"
export QT_QPA_PLATFORM=offscreen
status=0
run() {
    local dir="$1"
    shift
    echo "== $*"
    # Each test program gets the home folder ctest would give it.
    (cd "$BUILD/tests/$dir" && TAVELO_HOME="$BUILD/tests/$dir/home" "$@") || status=1
}
run platform ./test_platform --gtest_filter='LoopbackCard*:WaveDevices*:ProfileStore.TwoProgramsKeepEachOthersKeys'
run platform ./test_platform
run engine ./test_engine
stage_log "tests: $((SECONDS - t0)) s"
if [ "$status" -eq 0 ]; then
    echo "ThreadSanitizer: platform and engine tests clean"
else
    echo "ThreadSanitizer: failures above" >&2
fi
exit "$status"
