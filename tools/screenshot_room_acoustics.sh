#!/usr/bin/env bash
# Pictures of the room-acoustics dialogs of a plot window on a virtual X display (Xvfb), each
# opened through the program's main frame from its menu item or button, the results window of a
# calculation, and the room-acoustics and parameter plots.
# Usage: tools/screenshot_room_acoustics.sh [build folder] [output folder]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD/room_acoustics_screenshots}"
mkdir -p "$OUT"
ninja -C "$BUILD" test_shell >/dev/null
TAVELO_SCREENSHOT_DIR="$OUT" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD/tests/shell/test_shell" --gtest_filter='RoomAcousticsDialogsTest.*:RoomAcousticsPlotTest.*:ParameterPlotRunTest.*'
echo "saved in $OUT"
