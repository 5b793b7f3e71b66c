#!/usr/bin/env bash
# A picture of the main window on a virtual X display (Xvfb, 1280x1024) after one MLS run through
# the virtual loopback card: the impulse response with its grid lines switched off, the frequency
# response on a logarithmic axis without its legend (the Plot > Layout commands and the log button).
# Usage: tools/screenshot_plot_layout.sh [build folder] [output file]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD/plot_layout.png}"
ninja -C "$BUILD" test_shell >/dev/null
TAVELO_SCREENSHOT="$OUT" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD/tests/shell/test_shell" --gtest_filter=PlotLayoutCommandsTest.Screenshot
echo "saved $OUT"
