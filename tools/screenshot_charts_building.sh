#!/usr/bin/env bash
# Takes pictures of the chart periphery and the sound insulation dialogs on a virtual X display
# (Xvfb): Print Preview All with two charts (344, also from the File menu of the running
# program), the report settings (409), the missing-value question (389), the airborne (488) and
# impact (561) settings collapsed and expanded with a rated window, and a failed limit test,
# narrow band and in third-octave bands with their band labels, and the status bar's readout
# panes over a frequency response.
# Usage: tools/screenshot_charts_building.sh [build folder] [output folder]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD/charts-building-screenshots}"
mkdir -p "$OUT"
ninja -C "$BUILD" test_shell test_charts >/dev/null
export TAVELO_HOME="$(mktemp -d)"
trap 'rm -rf "$TAVELO_HOME"' EXIT
run() {
    TAVELO_SCREENSHOT_DIR="$OUT" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x900x24" "$@"
}
run "$BUILD/tests/charts/test_charts" \
    --gtest_filter='PrintAll.PreviewSetsTheDetail*:ReportSettingsTest.TheDialogShows*'
run "$BUILD/tests/shell/test_shell" \
    --gtest_filter='ChartOutputCommandsTest.PrintAll*:InsulationRatingTest.Screenshot:ChartPeripheryTest.MovingOver*:LimitTestEndToEnd.AFailed*:LimitTestEndToEnd.AThirdOctave*'
echo "saved in $OUT"
