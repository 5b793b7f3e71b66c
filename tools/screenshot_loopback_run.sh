#!/usr/bin/env bash
# Takes a picture of the main window on a virtual X display (Xvfb, 1280x1024) after one MLS run
# through the virtual loopback card (delay 137 samples, gain 0.5), as a user sees the result.
# Usage: tools/screenshot_loopback_run.sh [build folder] [output.png]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD/loopback-run.png}"
ninja -C "$BUILD" test_shell >/dev/null
TAVELO_SCREENSHOT="$OUT" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD/tests/shell/test_shell" --gtest_filter=EndToEndTest.AfterALoopbackRunTheWindowShowsTheResponseWithTitles
echo "saved $OUT"
