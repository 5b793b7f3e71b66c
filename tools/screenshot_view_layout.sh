#!/usr/bin/env bash
# A picture of the main window on a virtual X display (Xvfb, 1280x1024) with a plot window on
# tests/data/view/impulses3.wav: the time data above, the frequency response below on a log axis
# in 3-D, and the Plot menu open with its items enabled.
# Usage: tools/screenshot_view_layout.sh [build folder] [output file]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD/view_layout.png}"
ninja -C "$BUILD" test_shell >/dev/null
TAVELO_SCREENSHOT="$OUT" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD/tests/shell/test_shell" --gtest_filter=PlotWindowCommandsTest.Screenshot
echo "saved $OUT"
