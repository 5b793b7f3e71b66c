#!/usr/bin/env bash
# A picture of the main window under a window manager (openbox on a virtual X display, Xvfb
# 1280x1024) after the fifth start of a stored setup nobody changed (its plot window stored, the
# plot-type toolbar hidden): neither the main window's title nor the window's is marked " *".
# Usage: tools/screenshot_restart_unmarked.sh [build folder] [output folder]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD}"
mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"
ninja -C "$BUILD" test_shell >/dev/null
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    openbox >/dev/null 2>&1 &
    wm=$!
    sleep 1
    TAVELO_SCREENSHOT_DIR="$0" QT_QPA_PLATFORM=xcb "$1/tests/shell/test_shell" \
        --gtest_filter="Stored/RestartMarksTest.*/HiddenToolbar"
    status=$?
    kill "$wm"
    exit "$status"' "$OUT" "$BUILD"
echo "saved $OUT/restart_unmarked.png"
