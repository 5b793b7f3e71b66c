#!/usr/bin/env bash
# Pictures of the frequency response, phase, group-delay, four time-data and filter settings
# dialogs, of the program showing a band-filtered time plot, and of a frequency response with its
# guidelines and their values, on a virtual X display (Xvfb).
# Usage: tools/screenshot_response_settings.sh [build folder] [output folder]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD/response-settings}"
mkdir -p "$OUT"
ninja -C "$BUILD" -j2 test_plotsettings test_shell >/dev/null
export TAVELO_HOME="$(mktemp -d)"
trap 'rm -rf "$TAVELO_HOME"' EXIT
TAVELO_SCREENSHOT_DIR="$OUT" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD/tests/plotsettings/test_plotsettings" --gtest_filter=ResponseSettingsDialogs.Screenshots
TAVELO_SCREENSHOT="$OUT/filtered_time_plot.png" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD/tests/shell/test_shell" \
    --gtest_filter=ResponseSettingsCommandsTest.AFilterChosenInTheTimeDataSettingsFiltersTheTimePlot
TAVELO_SCREENSHOT_DIR="$OUT" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD/tests/shell/test_shell" \
    --gtest_filter=GuidelineValuesTest.EachGuidelineShowsItsLevelUntilTheValuesAreSwitchedOff
echo "saved in $OUT"
