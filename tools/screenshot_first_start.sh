#!/usr/bin/env bash
# Takes two pictures of the main window on a virtual X display (Xvfb, 1280x1024) as a new user
# meets it: right after the first start (no data folder yet), and after F2 has measured through
# the virtual loopback card (delay 137 samples, gain 0.5) with the shipped setup.
# Usage: tools/screenshot_first_start.sh [build folder] [output folder]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD}"
mkdir -p "$OUT"
ninja -C "$BUILD" test_shell >/dev/null
TAVELO_SCREENSHOT_DIR="$(cd "$OUT" && pwd)" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD/tests/shell/test_shell" --gtest_filter=EndToEndTest.AFirstStartMeasuresWithTheShippedSetupAndShowsTheResponse
echo "saved $OUT/first-start.png and $OUT/after-f2.png"
