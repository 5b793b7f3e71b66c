#!/usr/bin/env bash
# Takes a picture of the program with a plot window's smoothing dialog open over it, on a virtual
# X display (Xvfb). Usage: tools/screenshot_plot_dialog.sh [build folder] [output.png]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD/plot-dialog.png}"
ninja -C "$BUILD" test_shell >/dev/null
export TAVELO_HOME="$(mktemp -d)"
trap 'rm -rf "$TAVELO_HOME"' EXIT
TAVELO_SCREENSHOT="$OUT" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD/tests/shell/test_shell" --gtest_filter=PlotViewHostTest.SmoothingDialogScreenshot
echo "saved $OUT"
