#!/usr/bin/env bash
# Takes pictures of every page of the measurement settings sheet (More part shown) on a virtual
# X display (Xvfb), to look at their layout.
# Usage: tools/screenshot_meas_sheet.sh [build folder] [output folder]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD/meas-sheet-screenshots}"
mkdir -p "$OUT"
ninja -C "$BUILD" test_setups >/dev/null
export TAVELO_HOME="$(mktemp -d)"
trap 'rm -rf "$TAVELO_HOME"' EXIT
TAVELO_SCREENSHOT_DIR="$OUT" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD/tests/setups/test_setups" --gtest_filter=MeasSheetLayout.Screenshot
echo "saved $OUT"
