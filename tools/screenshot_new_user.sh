#!/usr/bin/env bash
# Pictures of what a new user meets first, on a virtual X display (Xvfb, 1280x1024): the help page
# opened from the start-up help beside it, the floating plot-type toolbar brought back below the
# menus, Step Response and Waterfall Settings before a measurement, and Report > Create's note
# about office macros wrapped to the box.
# Usage: tools/screenshot_new_user.sh [build folder] [output folder]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD}"
mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"
ninja -C "$BUILD" test_shell >/dev/null
TAVELO_SCREENSHOT_DIR="$OUT" TAVELO_SCREENSHOT_REPORT_BOX="$OUT/report_macro_box.png" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$BUILD/tests/shell/test_shell" \
    --gtest_filter='NewUserWalkTest.*:ReportCommandTest.CreateLeavesAPicturePerVisiblePlotAndOpensAFreshTemplateCopy'
ls "$OUT"/*.png
