#!/bin/sh
# The 16-bit sine fixture of tests/plot: 1 kHz at -6 dBFS, 48 kHz, 0.5 s, one channel, rounded
# without dither. Run once from the repository root (needs Debian's sox).
set -e
sox -D -n -r 48000 -b 16 -c 1 tests/data/plot/sine1k_16bit.wav synth 0.5 sine 1000 vol 0.5
