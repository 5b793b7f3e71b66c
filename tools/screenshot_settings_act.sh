#!/usr/bin/env bash
# Takes the pictures of settings that act on a virtual X display (Xvfb, 1280x1024): the first
# start, the measure bar's emphasis list and the " *" of a changed setup, the measurement
# settings sheet's pages with their step and Help buttons and small buttons' icons, the Scope page in "Single" and
# "Multi", the plot window after runs shaped by the sheet's values (the Sweep page's options, the
# Scope page's trigger and pre-send), the multi-channel comments (dialog 138) and the setups
# offered for a new window (Ctrl+N, dialog 164).
# Usage: tools/screenshot_settings_act.sh [build folder] [output folder]
# More pictures: add the test that takes them to TESTS below.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD/settings-act-screenshots}"
TESTS=(
    "MeasureBarTest.Screenshot"
    "SheetPagesButtonsTest.*"
    "SheetValuesRunTest.SweepPageOptionsAndTheWindowsValuesShapeTheRecords"
    "ScopeTriggerRunTest.*"
    "LoopbackShellTest.CommentsTypedInTheMultiChannelDialogReachTheSavedRecords"
    "SetupSelectionCommandsTest.ANewWindowShowsTheSetupTheUserPicks"
)
mkdir -p "$OUT"
ninja -C "$BUILD" -j2 test_shell >/dev/null
export TAVELO_HOME="$(mktemp -d)"
trap 'rm -rf "$TAVELO_HOME"' EXIT
filter="$(IFS=:; echo "${TESTS[*]}")"
TAVELO_SCREENSHOT_DIR="$OUT" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD/tests/shell/test_shell" --gtest_filter="$filter"
echo "saved $OUT"
