#!/usr/bin/env bash
# Takes pictures of the sound insulation dialogs (airborne and impact settings, collapsed and
# expanded, the missing-value question) and of a rated window on a virtual X display (Xvfb).
# Usage: tools/screenshot_building_dialogs.sh [build folder] [output folder]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD/building-screenshots}"
mkdir -p "$OUT"
ninja -C "$BUILD" test_shell >/dev/null
export TAVELO_HOME="$(mktemp -d)"
trap 'rm -rf "$TAVELO_HOME"' EXIT
TAVELO_SCREENSHOT_DIR="$OUT" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x900x24" \
    "$BUILD/tests/shell/test_shell" --gtest_filter=InsulationRatingTest.Screenshot
echo "saved in $OUT"
