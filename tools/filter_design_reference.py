#!/usr/bin/python3
"""Reference magnitudes of the filter designs the time plots use, made with scipy.

Each case is a Butterworth design of scipy (bilinear transform with pre-warped edges), the
textbook filter the designs claim to be: a band-pass of order 2N has N poles per edge, so it is
butter(N, [lower, upper], 'bandpass'). The magnitudes come from freqz at the listed frequencies,
at an 8 kHz sampling rate. Prints one C++ table row per frequency:
    {case, frequency Hz, magnitude dB},
which tests/plot/DesignFilterTest.cpp holds as it was printed.
"""
import math

import numpy as np
from scipy import signal

FS = 8000.0

# name, (lower edge, upper edge) in Hz, band-pass order, frequencies to evaluate
CASES = [
    ("default", (100 / math.sqrt(2), 100 * math.sqrt(2)), 6, [100, 100 / math.sqrt(2), 100 * math.sqrt(2), 50, 200, 400]),
    ("centre63", (62.5 / math.sqrt(2), 62.5 * math.sqrt(2)), 6, [62.5, 62.5 / math.sqrt(2), 62.5 * math.sqrt(2)]),
    ("range100to1000", (100.0, 1000.0), 6, [math.sqrt(1e5), 100, 1000, 50, 2000]),
]


def main():
    for name, (lo, hi), order, freqs in CASES:
        b, a = signal.butter(order // 2, [lo, hi], btype="bandpass", fs=FS)
        _, h = signal.freqz(b, a, worN=np.array(freqs, dtype=float), fs=FS)
        for f, v in zip(freqs, h):
            print('    {"%s", %.6f, %.6f},' % (name, f, 20 * math.log10(abs(v))))


if __name__ == "__main__":
    main()
