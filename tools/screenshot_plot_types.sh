#!/usr/bin/env bash
# A picture of the main window on a virtual X display (Xvfb, 1280x1024) after one MLS run through
# the virtual loopback card, the active plot switched through impulse, frequency, phase, group
# delay, energy-time and step response and back to the frequency response, with the plot-type
# toolbar of the frequency plots beside it.
# Usage: tools/screenshot_plot_types.sh [build folder] [output file]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD/plot_types.png}"
ninja -C "$BUILD" test_shell >/dev/null
TAVELO_SCREENSHOT="$OUT" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD/tests/shell/test_shell" --gtest_filter=PlotTypeSwitchTest.OneRunIsShownAsEachPlotTypeWithItsOwnToolbar
echo "saved $OUT"
