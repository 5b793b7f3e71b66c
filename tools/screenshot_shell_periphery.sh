#!/usr/bin/env bash
# Takes pictures of the "Time Window Toolbar" (Toolbars > Time Window) over a plot window after a
# run through the virtual loopback card, of Setup > Load Sound Card... with its list of setups, and
# of the reduced menu (Setup > Full menu/toolbars), of the splash, of File > Convert Measurement(s)...
# with its log window and of the "Measurement Selection" bar after Measurement > Clear Memory >
# Delete Unplotted Measurements, on a virtual X display (Xvfb, 1280x1024).
# Usage: tools/screenshot_shell_periphery.sh [build folder] [output folder]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD/shell-periphery-screenshots}"
mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"
ninja -C "$BUILD" test_shell >/dev/null
export TAVELO_HOME="$(mktemp -d)"
trap 'rm -rf "$TAVELO_HOME"' EXIT
TAVELO_SCREENSHOT_DIR="$OUT" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD/tests/shell/test_shell" --gtest_filter=LoopbackShellTest.ShellPeripheryScreenshots
echo "saved $OUT"
