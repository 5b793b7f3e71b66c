#!/usr/bin/env bash
# Takes pictures of the Help menu's windows (About box, start-up help, the help window at its
# contents and at a topic's anchor), of the overload warning and of the progress window of a
# computation over the main window, on a virtual X display (Xvfb, 1280x1024).
# Usage: tools/screenshot_help_progress.sh [build folder] [output folder]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD/help-progress-screenshots}"
mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"
ninja -C "$BUILD" test_shell >/dev/null
export TAVELO_HOME="$(mktemp -d)"
trap 'rm -rf "$TAVELO_HOME"' EXIT
TAVELO_SCREENSHOT_DIR="$OUT" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD/tests/shell/test_shell" --gtest_filter=ShellTest.HelpAndProgressScreenshots
echo "saved $OUT"
