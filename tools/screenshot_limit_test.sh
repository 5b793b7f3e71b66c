#!/usr/bin/env bash
# Takes pictures of a plot window whose frequency response failed its limit test (limit and
# error curves, the failure background and picture) and of the same curve passing against its
# own tolerance reference, on a virtual X display (Xvfb).
# Usage: tools/screenshot_limit_test.sh [build folder] [output folder]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD/limit-test-screenshots}"
mkdir -p "$OUT"
ninja -C "$BUILD" test_shell >/dev/null
export TAVELO_HOME="$(mktemp -d)"
trap 'rm -rf "$TAVELO_HOME"' EXIT
TAVELO_SCREENSHOT_DIR="$OUT" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x900x24" \
    "$BUILD/tests/shell/test_shell" --gtest_filter='LimitTestEndToEnd.*AFailed*'
echo "saved in $OUT"
