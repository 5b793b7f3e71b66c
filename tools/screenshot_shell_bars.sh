#!/usr/bin/env bash
# Takes pictures of the main frame's dialog bars (the "Plot Toolbar" and the "Measurement
# Selection" bar), opened through the Toolbars menu over a plot window after two runs through the
# virtual loopback card, on a virtual X display (Xvfb, 1280x1024).
# Usage: tools/screenshot_shell_bars.sh [build folder] [output folder]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD/shell-bars-screenshots}"
mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"
ninja -C "$BUILD" test_shell >/dev/null
export TAVELO_HOME="$(mktemp -d)"
trap 'rm -rf "$TAVELO_HOME"' EXIT
TAVELO_SCREENSHOT_DIR="$OUT" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD/tests/shell/test_shell" --gtest_filter=LoopbackShellTest.ShellBarsScreenshots
echo "saved $OUT"
