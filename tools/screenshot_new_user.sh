#!/usr/bin/env bash
# A walk through what a new user meets first, as pictures on a virtual X display (Xvfb,
# 1280x1024):
#   waterfall_loopback.png               the waterfall of a loopback run, slices along the time axis
#   f5_loudness_ok.png                   F5 > specific loudness > OK, redrawn at once on its Bark axis
#   startup_help_page.png                the help page opened from the start-up help, beside it
#   close_goes_on_after_restart.png      "Close" at the next start: the settings and the floating
#                                        plot-type toolbar where the user left them
#   plot_type_toolbar_below_menus.png    a toolbar stored at the window's corner, brought back below
#                                        the menus
#   plot_type_toolbar_title_*.png        the floating plot-type toolbar after each change of type
#   selection_bar.png                    the selection bar's pictures and the same button's prompt
#   selection_bar_same_down.png          the same button pushed in, both plots on one measurement
#   report_macro_box.png                 Report > Create's note about office macros, wrapped
#   step_response_settings.png, waterfall_settings.png, measurement_tasks.png, levels_settings.png
#                                        the texts of the first settings dialogs
# and on a second display of 1600x1000, a common laptop screen:
#   first_start_help_1600x1000.png       the first start's help over the main window, which fits
#                                        the screen
#   first_start_1600x1000.png            the first plot window inside the main window
#   first_start_question_box.png         the first-start question, its lines as the text breaks them
#   plot_type_toolbar_after_three_changes.png, plot_type_toolbar_after_restart.png
#                                        the floating plot-type toolbar where it was shown, clear of
#                                        the docked bars, after three changes of type and a restart
#   plot_type_toolbar_docked_after_three_changes.png, plot_type_toolbar_docked_after_restart.png
#                                        the same toolbar docked
# Usage: tools/screenshot_new_user.sh [build folder] [output folder]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$PWD}"
mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"
ninja -C "$BUILD" -j2 test_shell test_framework >/dev/null
TESTS='NewUserWalkTest.*'
TESTS+=':PlotWindowsTest.TheWaterfallStandsItsSlicesAlongTheDepthAxis'
TESTS+=':PlotWindowsTest.OkInTheActivePlotsSettingsRedrawsAtOnce'
TESTS+=':SelectionBarTest.ItsControlsShowTheirPromptsAndPictures:SelectionBarTest.TheSameButton*'
TESTS+=':PlotTypeSwitchTest.TheFloatingToolbarNamesTheNewTypeAtOnceAfterEachChange'
TESTS+=':ReportCommandTest.CreateLeavesAPicturePerVisiblePlotAndOpensAFreshTemplateCopy'
TAVELO_SCREENSHOT_DIR="$OUT" TAVELO_SCREENSHOT_REPORT_BOX="$OUT/report_macro_box.png" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$BUILD/tests/shell/test_shell" --gtest_filter="$TESTS"
LAPTOP='FirstStartTest.TheWindowsFitTheScreenTheyOpenOn:PlotTypeToolbar/PlotTypeToolbarPlaceTest.*'
TAVELO_SCREENSHOT_DIR="$OUT" TAVELO_FIRST_START_SCREEN=1600x1000 QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1600x1000x24" "$BUILD/tests/shell/test_shell" --gtest_filter="$LAPTOP"
TAVELO_SCREENSHOT_DIR="$OUT" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24" \
    "$BUILD/tests/framework/test_framework" --gtest_filter='Prompts.QtMessageBoxKeepsTheLinesTheTextBreaksItself'
ls "$OUT"/*.png

# A plot shows what it reads: loudness_after_distortion.png (specific loudness after harmonic
# distortion, one curve over 0.1-24 Bark), waterfall_axes.png (the axes frame the front slice),
# waterfall_level_axis.png and waterfall_two_impulses.png (the level axis' line and ticks run down
# to the frequency axis over the slices of a run and of the direct sound with its reflection),
# sine_time_data_db.png and sine_time_data_db_5ms.png (a sine in dB over its top 90 dB),
# mls_time_data_db.png and mls_time_data_db_again.png (an MLS run in dB over the 90 dB below its
# peak, after a first plot and after linear and back in the settings dialog),
# readout_follows_active_plot.png (the status bar reads the plot clicked).
TAVELO_SCREENSHOT_DIR="$OUT" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD/tests/shell/test_shell" --gtest_filter='PlotShowsWhatItReadsTest.*'
ls "$OUT"/loudness_after_distortion.png "$OUT"/waterfall_axes.png "$OUT"/waterfall_level_axis.png "$OUT"/waterfall_two_impulses.png "$OUT"/sine_time_data_db*.png
