#!/usr/bin/env bash
# A picture on a virtual X display (Xvfb, 1280x1024): the main window after two loopback runs,
# with the "Measurement Selection" bar's pictures and the prompt of its same button showing.
# Usage: tools/screenshot_selection_bar.sh [build folder] [output folder]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD/selection-bar-screenshots}"
mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"
ninja -C "$BUILD" test_shell >/dev/null
TAVELO_SCREENSHOT_DIR="$OUT" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD/tests/shell/test_shell" --gtest_filter=SelectionBarTest.ItsControlsShowTheirPromptsAndPictures
echo "saved in $OUT"
