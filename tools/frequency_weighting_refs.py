#!/usr/bin/env python3
"""A-, B- and C-weightings at the 34 third-octave band centres 1000*10^(k/10) Hz, k = -20..13
(10 Hz to 20 kHz), from the closed forms of IEC 61672-1 (A, C) and IEC 60651 (B), rounded to
0.1 dB. Writes tests/data/plot/frequency_weightings.txt: one line per band, f A B C."""
import math
import os

F1, F2, F3, F4, F5 = 20.598997, 107.65265, 737.86223, 12194.217, 158.48932


def a_weight(f):
    r = F4**2 * f**4 / ((f**2 + F1**2) * math.sqrt((f**2 + F2**2) * (f**2 + F3**2)) * (f**2 + F4**2))
    r1000 = 1000.0**4 * F4**2 / ((1000.0**2 + F1**2) * math.sqrt((1000.0**2 + F2**2) * (1000.0**2 + F3**2)) * (1000.0**2 + F4**2))
    return 20 * math.log10(r / r1000)


def b_weight(f):
    def r(x):
        return F4**2 * x**3 / ((x**2 + F1**2) * math.sqrt(x**2 + F5**2) * (x**2 + F4**2))
    return 20 * math.log10(r(f) / r(1000.0))


def c_weight(f):
    def r(x):
        return F4**2 * x**2 / ((x**2 + F1**2) * (x**2 + F4**2))
    return 20 * math.log10(r(f) / r(1000.0))


def rounded(v):
    return math.floor(v * 10 + 0.5) / 10 + 0.0


here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "..", "tests", "data", "plot", "frequency_weightings.txt")
with open(out, "w") as fh:
    fh.write("# f A B C (dB, IEC closed forms at 1000*10^(k/10) Hz, rounded to 0.1 dB)\n")
    for k in range(-20, 14):
        f = 1000.0 * 10 ** (k / 10)
        fh.write("%.4f %.1f %.1f %.1f\n" % (f, rounded(a_weight(f)), rounded(b_weight(f)), rounded(c_weight(f))))
