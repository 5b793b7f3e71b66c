#!/bin/sh
# Pictures of a plot window with 3 and 4 charts showing tests/data/view/impulses3.wav, made under
# Xvfb (1280x1024): build/plot_view_3.png and build/plot_view_4.png.
set -e
cd "$(dirname "$0")/.."
out="${1:-$PWD/build}"
mkdir -p "$out"
TAVELO_VIEW_SCREENSHOTS="$out" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    build/tests/view/test_view --gtest_filter=OpenedFilePlot.Screenshots
ls -l "$out"/plot_view_3.png "$out"/plot_view_4.png
