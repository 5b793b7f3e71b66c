#!/usr/bin/env bash
# Pictures of the plot windows after a loopback run, as the program shows them on a virtual X
# display (Xvfb, 1280x1024): every plot type with its axis titles, the impulse response with the
# short and harmonic windows and the early-reflections picture, the waterfall, and the frequency
# response after F5 > specific loudness > OK.
# Usage: tools/screenshot_plot_windows.sh [build folder] [output folder]
# More pictures: add the tests that take them to FILTERS below.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD/plot-windows}"
FILTERS=(
    'PlotWindowsTest.*'
    'TimeWindowDragTest.ShortAndHarmonicWindowsAreDrawnAndTheShortOneIsDragged'
)
mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"
ninja -C "$BUILD" -j2 test_shell >/dev/null
FILTER="$(IFS=:; echo "${FILTERS[*]}")"
TAVELO_SCREENSHOT_DIR="$OUT" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD/tests/shell/test_shell" --gtest_filter="$FILTER"
echo "saved $OUT"
