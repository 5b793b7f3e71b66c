#!/usr/bin/env bash
# Takes pictures of the main frame's toolbars on a virtual X display (Xvfb, 1280x1024): the
# standard toolbar (full and reduced), the four plot-type toolbars and the layout toolbar docked
# one under the other. Saves the screen and, beside it, the bars enlarged three times
# (<output>-zoom.png) to judge each button's picture.
# Usage: tools/screenshot_toolbars.sh [build folder] [output.png]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD/toolbars.png}"
ninja -C "$BUILD" test_shell >/dev/null
TAVELO_SCREENSHOT="$OUT" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD/tests/shell/test_shell" --gtest_filter=ShellTest.DockedToolbarsShowPicturesOnScreen
echo "saved $OUT and ${OUT%.png}-zoom.png"
