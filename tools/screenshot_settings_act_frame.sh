#!/usr/bin/env bash
# Takes pictures of the main frame's settings as they act (first start, the measure bar's emphasis
# list, the " *" of a changed setup, the measure bar with the shipped single-sweep setup and with an
# MLS chosen) on a virtual X display (Xvfb) of 1,600 x 1,000.
# Usage: tools/screenshot_settings_act_frame.sh [build folder] [output folder]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD/settings-act-frame-screenshots}"
mkdir -p "$OUT"
ninja -C "$BUILD" -j2 test_shell >/dev/null
export TAVELO_HOME="$(mktemp -d)"
trap 'rm -rf "$TAVELO_HOME"' EXIT
TAVELO_SCREENSHOT_DIR="$OUT" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24" \
    "$BUILD/tests/shell/test_shell" \
    --gtest_filter='MeasureBarTest.Screenshot:MeasureBarTest.StimulusScreenshots'
echo "saved in $OUT"
