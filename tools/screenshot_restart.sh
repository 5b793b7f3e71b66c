#!/usr/bin/env bash
# A picture of the main window on a virtual X display (Xvfb, 1280x1024) at the second start on one
# account: the plot windows open at the end of the first (a setup listing three windows and its
# measurement, one window closed by the user) are back with their curves, tiled; and the window of
# two frequency responses of a three-channel file, stored and reopened at the next start, each plot
# again showing its own channel.
# Usage: tools/screenshot_restart.sh [build folder] [output folder]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD}"
mkdir -p "$OUT"
ninja -C "$BUILD" test_shell >/dev/null
TAVELO_SCREENSHOT_DIR="$(cd "$OUT" && pwd)" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD/tests/shell/test_shell" --gtest_filter=RestartTest.TheWindowsComeBackWithTheirOwnSetupsAndTheSameCurves:PlotWindowCommandsTest.TheStoredWindowReopensAtTheNextStartWithTheSameCurvesUnmarked
echo "saved $OUT/restart_windows.png and $OUT/reopened_two_responses.png"
