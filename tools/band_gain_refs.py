#!/usr/bin/env python3
"""Gains at the band centre of the sixth-order third-octave band-pass filters of the filter bank
at 48 kHz, bands 1000*10^(k/10) Hz, k = -20..13, designed by scipy as zeros, poles and gain and
evaluated in product form. Writes tests/data/dsp/band_gains_48k.txt: one line per band,
fc, centre frequency in Hz (the digital image of the prewarped geometric centre), gain in dB,
largest pole radius."""
import os

import numpy as np
from scipy import signal

fs = 48000.0
step = 2 ** (1 / 6)
here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "..", "tests", "data", "dsp", "band_gains_48k.txt")
with open(out, "w") as fh:
    fh.write("# fc centre_Hz gain_dB max_pole_radius (scipy butter(3, band, zpk))\n")
    for k in range(-20, 14):
        fc = 1000.0 * 10 ** (k / 10)
        wl, wh = 2 * fc / step / fs, 2 * fc * step / fs
        z, p, g = signal.butter(3, [wl, wh], btype="bandpass", output="zpk")
        u1, u2 = 4 * np.tan(np.pi * wl / 2), 4 * np.tan(np.pi * wh / 2)
        w = 2 * np.arctan2(np.sqrt(u1 * u2), 4)
        _, h = signal.freqz_zpk(z, p, g, worN=[w])
        fh.write("%.6f %.6f %.6f %.12f\n" % (fc, w / np.pi * fs / 2, 20 * np.log10(abs(h[0])), max(abs(p))))
