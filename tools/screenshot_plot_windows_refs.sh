#!/usr/bin/env bash
# Pictures of the plot window's reference measurements and dialogs on a virtual X display (Xvfb):
# the frequency toolbar's reference combo filled with the channels and the divided curve, the
# legend inside the axes, and the status window the setups-folder copy shows.
# Usage: tools/screenshot_plot_windows_refs.sh [build folder] [output folder]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD/plot_windows_refs_screenshots}"
mkdir -p "$OUT"
ninja -C "$BUILD" -j2 test_shell test_setups >/dev/null
run() {
    TAVELO_SCREENSHOT_DIR="$OUT" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
}
run "$BUILD/tests/shell/test_shell" \
    --gtest_filter='PlotReferenceTest.DivisionByTheReferenceChosenInTheToolbarPlotsTheFilter:PlotDialogButtonsTest.TheLegendGoesInsideTheAxesAndTheChartFileKeepsIt'
run "$BUILD/tests/setups/test_setups" \
    --gtest_filter='SetupFolderDlgTest.ANewEmptyFolderGetsTheSubfoldersAndTheWisdomFileAfterTheQuestion'
echo "saved in $OUT"
