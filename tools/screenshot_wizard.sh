#!/usr/bin/env bash
# Pictures of the measurement wizard's windows on a virtual X display (Xvfb), each opened through
# its menu item or button in the running program: a step in run mode (Measurement > Wizard >
# Start), the editor (Measurement > Wizard > Editor...) and from it a step in edit mode, the
# languages, add-language and import dialogs, and Convert All Wizards to HTML.
# Usage: tools/screenshot_wizard.sh [build folder] [output folder]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD/wizard-screenshots}"
mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"
ninja -C "$BUILD" test_shell >/dev/null
TAVELO_SCREENSHOT_DIR="$OUT" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD/tests/shell/test_shell" --gtest_filter='WizardEndToEnd.EveryWizardDialogOpensFromItsMenuItemOrButton'
echo "saved in $OUT"
