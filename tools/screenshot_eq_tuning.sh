#!/usr/bin/env bash
# A picture of the main window on a virtual X display (Xvfb, 1280x1024) after two MLS runs through
# the virtual loopback card, with the equaliser tuning started from Calculate > Last Choice Again:
# the impulse responses above, the two spectra that were exported as the tuning curve below.
# Usage: tools/screenshot_eq_tuning.sh [build folder] [output file]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD/eq_tuning.png}"
ninja -C "$BUILD" test_shell >/dev/null
TAVELO_SCREENSHOT="$OUT" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD/tests/shell/test_shell" --gtest_filter=CalculateCommandsTest.TuningExportsTheFrequencyPlotAndASecondPressStopsIt
echo "saved $OUT"
