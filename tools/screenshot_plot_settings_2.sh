#!/usr/bin/env bash
# Takes pictures of the waterfall, harmonic distortion, parameter plot, guidelines and advanced
# layout settings dialogs on a virtual X display (Xvfb), to look at their layout.
# Usage: tools/screenshot_plot_settings_2.sh [build folder] [output folder]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD/plot-settings-2}"
mkdir -p "$OUT"
ninja -C "$BUILD" test_plotsettings >/dev/null
export TAVELO_HOME="$(mktemp -d)"
trap 'rm -rf "$TAVELO_HOME"' EXIT
TAVELO_SCREENSHOT_DIR="$OUT" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD/tests/plotsettings/test_plotsettings" --gtest_filter=LayoutSettingsDialogs.Screenshots
echo "saved in $OUT"
