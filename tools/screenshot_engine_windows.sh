#!/usr/bin/env bash
# Takes pictures of the engine windows (the five levels-window templates, advanced options, the
# multi-channel device map, Sound Card Settings with its lower part hidden and shown, System
# delay, the calibration windows), and the program with the levels window (also where a loaded
# setup put it) and the sound-card settings open, on a virtual X
# display (Xvfb). Usage: tools/screenshot_engine_windows.sh [build folder]
# [output folder]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD/engine-windows}"
mkdir -p "$OUT"
ninja -C "$BUILD" test_engine_ui test_shell >/dev/null
export TAVELO_HOME="$(mktemp -d)"
trap 'rm -rf "$TAVELO_HOME"' EXIT
TAVELO_SCREENSHOT_DIR="$(cd "$OUT" && pwd)" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD/tests/engine/test_engine_ui" --gtest_filter=EngineWindowsPictures.Screenshots
# The running program: the levels window after a run, and the sound-card settings from F8.
TAVELO_SCREENSHOT_DIR="$(cd "$OUT" && pwd)" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD/tests/shell/test_shell" --gtest_filter=EngineWindowsTest.Screenshots
# The levels window where a loaded setup put it.
TAVELO_SCREENSHOT_DIR="$(cd "$OUT" && pwd)" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD/tests/shell/test_shell" --gtest_filter=SetupLoadLevelsWindowTest.TheLevelsWindowsPlaceIsStoredInTheSetupAndTakenFromIt
# The calibration windows, each opened from "&Hardware Calibration..." and the buttons inside.
TAVELO_SCREENSHOT_DIR="$(cd "$OUT" && pwd)" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD/tests/shell/test_shell" --gtest_filter=CalibrationWindowsTest.Screenshots
ls "$OUT"/*.png
