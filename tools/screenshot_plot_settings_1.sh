#!/usr/bin/env bash
# Pictures of the time-window and frequency-domain settings dialogs as the plot window's menu
# commands open them after a loopback run, of the plot window afterwards (impulse response
# above, frequency response below) and of an impulse response with its time window drawn, on a
# virtual X display (Xvfb, 1280x1024).
# Usage: tools/screenshot_plot_settings_1.sh [build folder] [output folder]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD/plot-settings-1}"
mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"
ninja -C "$BUILD" test_shell >/dev/null
TAVELO_SCREENSHOT_DIR="$OUT" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD/tests/shell/test_shell" --gtest_filter='TimeWindowCommandsTest.*:TimeWindowDragTest.TheWindowIsDrawn*:ResponseSettingsCommandsTest.EachSettingsCommandOpensItsDialog'
echo "saved $OUT"
