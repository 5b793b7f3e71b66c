#!/usr/bin/env bash
# Takes pictures of what the plot windows ask of the program on a virtual X display (Xvfb): two
# windows whose markers are linked (the marker moved in one stands in the other too) and the
# question before an automatic refresh.
# Usage: tools/screenshot_hosts_plots.sh [build folder] [output folder]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD/hosts-screenshots}"
mkdir -p "$OUT"
ninja -C "$BUILD" -j2 test_shell >/dev/null
export TAVELO_HOME="$(mktemp -d)"
trap 'rm -rf "$TAVELO_HOME"' EXIT
TAVELO_SCREENSHOT_DIR="$OUT" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x900x24" \
    "$BUILD/tests/shell/test_shell" \
    --gtest_filter='PlotHostsTest.LinkedMarkersFollowInTheOtherWindowWhileTheOptionIsTicked:PlotHostsTest.TheRefreshQuestionComesBeforeAnAutomaticRefreshUntilTheUserUnticksIt'
echo "saved in $OUT"
