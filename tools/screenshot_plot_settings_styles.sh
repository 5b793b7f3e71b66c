#!/usr/bin/env bash
# Pictures of the curve style, manual refresh, plot text, copy-plot and copy-data options and erase-curves
# dialogs on a virtual X display (Xvfb), each opened from its menu command in a window showing a
# three-channel file.
# Usage: tools/screenshot_plot_settings_2.sh [build folder] [output folder]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD/plot_settings_styles}"
mkdir -p "$OUT"
ninja -C "$BUILD" test_shell >/dev/null
TAVELO_SCREENSHOT_DIR="$OUT" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD/tests/shell/test_shell" --gtest_filter='StyleDialogsTest.CurveStyles*:StyleDialogsTest.RefreshErase*:StyleDialogsTest.CopyData*:StyleDialogsTest.Statistics*'
ls "$OUT"/*.png
