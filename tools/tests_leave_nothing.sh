#!/usr/bin/env bash
# Runs the tests of a build tree (ctest) as a user with an empty home and temporary folder of their
# own and no XDG folders set, and lists what the run left in that home and temporary folder, and
# what appeared in /tmp and / meanwhile (other programs on the machine may add there too: read that
# list, it does not decide the outcome). A test keeps everything it writes in its process's home
# (tests/PerProcessHome.cpp), so the first two lists must come out empty.
#
# Usage: tools/tests_leave_nothing.sh [build dir] [ctest arguments...]
#        (build dir: ./build beside the sources; default ctest arguments: --parallel 4)
# Exit status 0 when the home and the temporary folder are left empty and every test passed.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build}" && pwd)"
shift || true
[ $# -gt 0 ] || set -- --parallel 4

scratch=$(mktemp -d)
mkdir "$scratch/home" "$scratch/tmp"
listing() { find "$1" -xdev -maxdepth "$2" -mindepth 1 2>/dev/null | sort; }
listing /tmp 2 > "$scratch/tmp-before"
listing / 1 > "$scratch/root-before"

status=0
(cd "$BUILD" && env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME \
    -u XDG_RUNTIME_DIR -u TAVELO_HOME HOME="$scratch/home" TMPDIR="$scratch/tmp" \
    ctest --output-on-failure --timeout 600 "$@") || status=$?

left=0
for d in home tmp; do
    echo "== left in the $d folder ($scratch/$d):"
    if [ -n "$(find "$scratch/$d" -mindepth 1 -print -quit)" ]; then
        find "$scratch/$d" -mindepth 1 | sed "s|^$scratch/$d|  |"
        left=1
    fi
done
echo "== new in /tmp during the run:"
listing /tmp 2 | comm -13 "$scratch/tmp-before" - | grep -v "^$scratch" | sed 's/^/  /' || true
echo "== new in / during the run:"
listing / 1 | comm -13 "$scratch/root-before" - | sed 's/^/  /' || true

if [ "$left" -eq 0 ]; then
    rm -rf "$scratch"
    echo "home and temporary folder left empty"
else
    echo "files left behind (kept in $scratch)" >&2
    status=1
fi
exit "$status"
