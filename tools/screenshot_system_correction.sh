#!/usr/bin/env bash
# Takes pictures of the "Measurement System Correction" name dialog as the plot window's
# File > Save > Measurement As System Correction opens it after a loopback run (the dialog, and
# the whole screen behind it) on a virtual X display (Xvfb).
# Usage: tools/screenshot_system_correction.sh [build folder] [output folder]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD/system-correction-screenshots}"
mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"
ninja -C "$BUILD" test_shell >/dev/null
export TAVELO_HOME="$(mktemp -d)"
trap 'rm -rf "$TAVELO_HOME"' EXIT
TAVELO_SCREENSHOT_DIR="$OUT" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD/tests/shell/test_shell" --gtest_filter=SystemCorrectionTest.Screenshot
echo "saved $OUT"
