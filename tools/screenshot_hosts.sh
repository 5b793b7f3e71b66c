#!/usr/bin/env bash
# Takes pictures of what the program's hosts make visible, on a virtual X display (Xvfb): F2
# during the level test, three files opened at once, the multi-channel comments dialog, markers
# linked across two windows, the question before an automatic refresh, a second window come to
# the front after "Update with selected measurement in: All plots".
# Usage: tools/screenshot_hosts.sh [build folder] [output folder]
# More pictures: add their tests to TESTS (gtest filter patterns of test_shell).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD/hosts-screenshots}"
TESTS=(
    "StartCommandTest.F2DuringTheLevelTestEndsItAndMeasuresWithoutTheDelay"
    "LoopbackShellTest.OpeningThreeFilesKeepsAllThreeWhateverTheMemoryTask"
    "LoopbackShellTest.CommentsTypedInTheMultiChannelDialogReachTheSavedRecords"
    "PlotHostsTest.LinkedMarkersFollowInTheOtherWindowWhileTheOptionIsTicked"
    "PlotHostsTest.TheRefreshQuestionComesBeforeAnAutomaticRefreshUntilTheUserUnticksIt"
    "MeasurementInformationTest.UpdateInAllPlotsRoutesEveryPlotOfTheWindowAndTheBarKeepsTheFlag"
)
mkdir -p "$OUT"
ninja -C "$BUILD" -j2 test_shell >/dev/null
export TAVELO_HOME="$(mktemp -d)"
trap 'rm -rf "$TAVELO_HOME"' EXIT
FILTER="$(IFS=:; echo "${TESTS[*]}")"
TAVELO_SCREENSHOT_DIR="$OUT" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x900x24" \
    "$BUILD/tests/shell/test_shell" --gtest_filter="$FILTER"
echo "saved in $OUT"
