#!/usr/bin/env bash
# Takes pictures of a plot window's settings dialogs of the second family on a virtual X display
# (Xvfb), to look at their layout: waterfall, harmonic distortion, parameter plot, guidelines,
# advanced layout, limit-test options and curve styles, statistics styles, plot texts, erase
# curves, manual refresh and copy-plot options on their own; curve styles, copy-data options,
# overlay, add-curve with its weight box and the export options as the running program opens them.
# Usage: tools/screenshot_plot_settings_2.sh [build folder] [output folder]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD/plot-settings-2}"
mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"
ninja -C "$BUILD" test_plotsettings test_shell >/dev/null
export TAVELO_HOME="$(mktemp -d)"
trap 'rm -rf "$TAVELO_HOME"' EXIT
run() {
    TAVELO_SCREENSHOT_DIR="$OUT" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
}
run "$BUILD/tests/plotsettings/test_plotsettings" --gtest_filter=LayoutSettingsDialogs.Screenshots
run "$BUILD/tests/shell/test_shell" \
    --gtest_filter='StyleDialogsTest.CurveStyles*:StyleDialogsTest.RefreshErase*:StyleDialogsTest.EraseCurvesStarts*:StyleDialogsTest.CurveNamesFollow*:StyleDialogsTest.CopyData*:StyleDialogsTest.Statistics*:OverlayExportDialogsTest.Weights*:OverlayExportDialogsTest.OverlaySettings*:OverlayExportDialogsTest.ExportOptions*:OverlayExportDialogsTest.ExportPlot*:PlotTypeRecordsTest.*'
ls "$OUT"/*.png
echo "saved in $OUT"
