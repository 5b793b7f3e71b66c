#!/usr/bin/env bash
# Takes a picture of the smoothing settings dialog on a virtual X display (Xvfb), to look at its
# layout. Usage: tools/screenshot_smoothing_dialog.sh [build folder] [output.png]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD/smoothing-dialog.png}"
ninja -C "$BUILD" test_plotsettings >/dev/null
export TAVELO_HOME="$(mktemp -d)"
trap 'rm -rf "$TAVELO_HOME"' EXIT
TAVELO_SCREENSHOT="$OUT" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" \
    "$BUILD/tests/plotsettings/test_plotsettings" --gtest_filter=SmoothingLayout.Screenshot
echo "saved $OUT"
