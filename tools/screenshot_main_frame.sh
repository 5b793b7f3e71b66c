#!/usr/bin/env bash
# Takes a picture of the main window on a virtual X display (Xvfb, 1280x1024) as a user first
# sees it: one plot window with a file opened from the command line, the standard toolbar and
# the measure bar. Usage: tools/screenshot_main_frame.sh [build folder] [output.png]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD/main-frame.png}"
ninja -C "$BUILD" test_shell >/dev/null
TAVELO_SCREENSHOT="$OUT" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD/tests/shell/test_shell" --gtest_filter=ShellTest.FirstWindowShowsTheFileTheToolbarAndTheMeasureBar
echo "saved $OUT"
