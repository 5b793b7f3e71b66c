#!/usr/bin/env bash
# Pictures of the main window on a virtual X display (Xvfb, 1280x1024) after one MLS run through
# the virtual loopback card (delay 137 samples, gain 0.5): the plot window at its first size and
# maximised, its chart filling it.
# Usage: tools/screenshot_plot_window.sh [build folder] [output folder]
# Writes plot_window_normal.png and plot_window_maximised.png to the output folder (default: .).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="$(mkdir -p "${2:-$PWD}" && cd "${2:-$PWD}" && pwd)"
ninja -C "$BUILD" test_shell >/dev/null
TAVELO_PLOT_WINDOW_SCREENSHOTS="$OUT" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD/tests/shell/test_shell" \
    --gtest_filter=PlotWindowFitTest.TheChartsFillThePlotWindowWhenShownResizedMaximisedAndRestored
echo "saved $OUT/plot_window_normal.png $OUT/plot_window_maximised.png"
