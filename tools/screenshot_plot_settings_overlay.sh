#!/usr/bin/env bash
# Pictures of the add-curve dialog with its weight prompt, the overlay settings with their
# "More" part shown, and the export file dialog's options, on a virtual X display (Xvfb), each
# opened from its menu command in a window showing a three-channel file.
# Usage: tools/screenshot_plot_settings_overlay.sh [build folder] [output folder]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD/plot_settings_overlay}"
mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"
ninja -C "$BUILD" test_shell >/dev/null
export TAVELO_HOME="$(mktemp -d)"
trap 'rm -rf "$TAVELO_HOME"' EXIT
TAVELO_SCREENSHOT_DIR="$OUT" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD/tests/shell/test_shell" --gtest_filter='OverlayExportDialogsTest.Weights*:OverlayExportDialogsTest.OverlaySettings*:OverlayExportDialogsTest.ExportOptions*:OverlayExportDialogsTest.ExportPlot*'
ls "$OUT"/*.png
