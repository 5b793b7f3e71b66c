#!/usr/bin/env bash
# Takes pictures of long texts as a user meets them under a window manager (Xvfb 1024x768 with
# openbox): the box that names a 120-character archive path over a line break, the plot type list
# of "Plot Type/Routing/Test..." opened, and the first start's box that warns that the program
# tunes itself (first_start_tuning_warning.png).
# Usage: tools/screenshot_long_texts.sh [build folder] [output folder]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD/long-text-screenshots}"
mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"
ninja -C "$BUILD" test_shell test_framework >/dev/null
export TAVELO_HOME="$(mktemp -d)"
trap 'rm -rf "$TAVELO_HOME"' EXIT
run() {   # program filter
    TAVELO_SCREENSHOT_DIR="$OUT" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" \
        sh -c 'openbox & sleep 1; "$0" --gtest_filter="$1"' "$1" "$2"
}
run "$BUILD/tests/shell/test_shell" 'SetupArchiveRoundTrip.TheBoxNamingALongArchivePathShowsEveryCharacter'
run "$BUILD/tests/shell/test_shell" 'PlotTypeCommandTest.ThePlotTypeListsShowTheirLongestNameWhole'
run "$BUILD/tests/framework/test_framework" 'Prompts.QtMessageBoxShowsEveryCharacterOfALongFileName'
run "$BUILD/tests/shell/test_shell" 'ShellTest.TheFftWisdomIsTunedOnceKeptAtExitAndImportedAtTheNextStart'
echo "saved in $OUT"
