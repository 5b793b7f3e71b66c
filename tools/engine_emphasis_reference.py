#!/usr/bin/python3
"""Reference values for the engine's emphasis tests, made with scipy (run once; the output is
committed under tests/data/engine/, CI never runs this).

1. pink_filter_response.txt: the magnitude response (dB) of the pink filter at fs = 48 kHz at
   octave frequencies, "f dB" per line, from scipy.signal.freqz.
2. pink_prepostpad_short.txt / pink_prepostpad_long.txt: the pink filter applied to one period of
   a test signal with 1000 samples of periodic padding on both sides (scipy.signal.lfilter on the
   padded signal, the padding taken with numpy's wrap-around indexing), the middle kept. The
   short period (37 samples) is shorter than the padding; the long one (3000) is not. The long
   file holds "index value" lines at every 97th sample and the last one.

Test signal: x[i] = ((i * 7919) % 1000 - 500) / 500 for i = 0 .. n-1.
"""
import os

import numpy as np
from scipy import signal

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "tests", "data", "engine")

A = np.array([1.0, -2.47930908, 1.98501285363969, -0.50560043002529])
B = np.array([1.0, -1.89404297, 0.95856415628175, -0.06213200352617]) * 10 ** (-0.5)
FS = 48000.0
PAD = 1000


def test_signal(n):
    i = np.arange(n, dtype=np.int64)
    return ((i * 7919) % 1000 - 500) / 500.0


def prepostpad(b, a, x, pad):
    n = len(x)
    idx = np.arange(-pad, n + pad)
    xa = np.take(x, idx, mode="wrap")
    ya = signal.lfilter(b, a, xa)
    return ya[pad:pad + n]


def main():
    os.makedirs(OUT, exist_ok=True)
    freqs = 15.625 * 2.0 ** np.arange(0, 11)   # 15.625 Hz .. 16 kHz
    _, h = signal.freqz(B, A, worN=freqs, fs=FS)
    with open(os.path.join(OUT, "pink_filter_response.txt"), "w") as f:
        f.write("# f [Hz]  |H| [dB] of the pink filter at fs = 48000 Hz (scipy.signal.freqz)\n")
        for fr, hv in zip(freqs, h):
            f.write("%.6f %.12g\n" % (fr, 20 * np.log10(abs(hv))))

    y = prepostpad(B, A, test_signal(37), PAD)
    with open(os.path.join(OUT, "pink_prepostpad_short.txt"), "w") as f:
        f.write("# pink filter, 37-sample period, 1000 samples of periodic padding (scipy.signal.lfilter)\n")
        for v in y:
            f.write("%.17g\n" % v)

    n = 3000
    y = prepostpad(B, A, test_signal(n), PAD)
    with open(os.path.join(OUT, "pink_prepostpad_long.txt"), "w") as f:
        f.write("# pink filter, 3000-sample period, 1000 samples of padding: index (from 0) value\n")
        for i in list(range(0, n, 97)) + [n - 1]:
            f.write("%d %.17g\n" % (i, y[i]))


if __name__ == "__main__":
    main()
