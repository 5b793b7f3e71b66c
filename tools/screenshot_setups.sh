#!/usr/bin/env bash
# Pictures of the setup dialogs on a virtual X display (Xvfb), each opened through its menu item
# in the running program: Setup > Load..., Setup > Store..., Window > Load Post-processing,
# Window > Save Post-processing Setup, Measurement > Tasks... (Ctrl+T), Setup > Shortcuts...,
# Setup > Options..., Setup > Folder..., the sinusoid settings, the "Setups" bar and the store
# dialogs of its two save buttons, each test on
# a fresh account (an empty home).
# Usage: tools/screenshot_setups.sh [build folder] [output folder]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD/setups-screenshots}"
mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"
ninja -C "$BUILD" test_shell >/dev/null
TAVELO_SCREENSHOT_DIR="$OUT" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD/tests/shell/test_shell" --gtest_filter='SetupSelectionCommandsTest.*:SetupTasksCommandsTest.*'
echo "saved in $OUT"
