#!/usr/bin/env bash
# Pictures on a virtual X display (Xvfb, 1280x1024): the main window with the measurement panel
# shown (Toolbars > Measurement Panel) after one loopback run has been frozen on its second button
# ("L/R") with Ctrl+Alt+2, and the panel's options ("...") and reset ("Del") dialogs.
# Usage: tools/screenshot_meas_panel.sh [build folder] [output folder]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD/meas-panel-screenshots}"
mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"
ninja -C "$BUILD" test_shell >/dev/null
TAVELO_SCREENSHOT="$OUT/meas-panel.png" TAVELO_SCREENSHOT_DIR="$OUT" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD/tests/shell/test_shell" --gtest_filter=MeasPanelEndToEndTest.*
echo "saved in $OUT"
