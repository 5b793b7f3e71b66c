#!/usr/bin/python3
"""Meter positions of the levels window, made independently with scipy (Debian python3-scipy).

The meter scale is a not-a-knot cubic spline through the 15 scale marks (-120 ... 0 dB at k/15,
k = 1..15), sampled at j/1200 (j = 1..1200); a level's position is the number of scale entries
below it. Prints the positions for the levels the tests check; paste them into
tests/engine/LevelsRulesTest.cpp when the rule changes.
"""
import numpy as np
from scipy.interpolate import CubicSpline

marks = [-120, -96, -78, -60, -48, -36, -30, -24, -18, -15, -12, -9, -6, -3, 0]
x = np.arange(1, 16) / 15.0
scale = CubicSpline(x, marks, bc_type="not-a-knot")(np.arange(1, 1201) / 1200.0)

for level in (-130.0, -60.5, -3.0, -0.01):
    print(f"{level!r}: {int(np.sum(scale < level))}")
# A few scale entries, for the table itself.
for j in (1, 80, 600, 1199, 1200):
    print(f"scale[{j}] = {scale[j - 1]:.12f}")
