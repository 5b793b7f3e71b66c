#!/usr/bin/env bash
# Pictures of the plot window's commands on a virtual X display (Xvfb, 1280x1024) after one MLS run
# through the virtual loopback card: the two plots split 30/70 by dragging the splitter, both in 3-D
# view (Plot > Layout > 3D), the Plot menu pulled down, the chart
# editor and the chart export dialog over the main window; beside them the plot as Copy Plot puts it
# on the clipboard at 800x600 and as Print writes it into a PDF file.
# Usage: tools/screenshot_view_commands.sh [build folder] [output folder]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD/view_commands}"
mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"
ninja -C "$BUILD" test_shell >/dev/null
TAVELO_SCREENSHOT_DIR="$OUT" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD/tests/shell/test_shell" --gtest_filter=ChartOutputCommandsTest.Screenshot
echo "saved split_30_70.png, plot_menu.png, view_3d.png, chart_editor.png, chart_export.png, copy_800x600.png and print.pdf in $OUT"
