#!/usr/bin/python3
"""Reference for the sweep's low-frequency noise filter (the Sweep page's "Filter out low freq."),
made with scipy (run once; the output is committed under tests/data/shell/, CI never runs this).

A loopback card that delays and scales the left output gives, without the filter, a response
that is the scaled unit impulse at the card's delay. The filter is a 6th-order Butterworth
high-pass at the sweep's start frequency (16 Hz at fs = 48 kHz) run forward and backward, so
the filtered response is that impulse through scipy.signal.sosfiltfilt.

highpass16_sosfiltfilt.txt: "offset value" lines, the offset counted from the impulse, for the
unit impulse at sample 137 of 65536 samples: every sample from 137 before the impulse to 1000
after it, every 25th to 4000, then every 200th to the end.
"""
import os

import numpy as np
from scipy import signal

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "tests", "data", "shell")

FS = 48000.0
CUTOFF = 16.0
ORDER = 6
N = 65536
DELAY = 137


def main():
    os.makedirs(OUT, exist_ok=True)
    sos = signal.butter(ORDER, CUTOFF, btype="highpass", fs=FS, output="sos")
    x = np.zeros(N)
    x[DELAY] = 1.0
    y = signal.sosfiltfilt(sos, x)
    offsets = list(range(-DELAY, 1001)) + list(range(1025, 4001, 25)) + list(range(4200, N - DELAY, 200))
    with open(os.path.join(OUT, "highpass16_sosfiltfilt.txt"), "w") as f:
        f.write("# scipy.signal.sosfiltfilt(butter(6, 16 Hz, highpass, fs=48000, sos), unit impulse at 137 of 65536)\n")
        f.write("# offset-from-impulse value\n")
        for k in offsets:
            f.write("%d %.12e\n" % (k, y[DELAY + k]))


if __name__ == "__main__":
    main()
