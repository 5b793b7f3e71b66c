#!/usr/bin/python3
"""Reference values for the transfer-function forms of the prototype frequency transforms
(tests/dsp/FrequencyTransformsTest.cpp), made with scipy.signal's lp2lp, lp2hp, lp2bp, lp2bs.

Run once from the repository root with Debian's python3-scipy:
    /usr/bin/python3 tools/dsp_transform_refs.py
It writes tests/data/dsp/filter_scipy_refs.txt in the format of filter_octave_refs.txt: one named vector per
line, "name: v1 v2 ..." (%.17g).
"""
import numpy as np
from scipy import signal

OUT = "tests/data/dsp/filter_scipy_refs.txt"

cases = {
    # name: (num, den) of a low-pass prototype
    "proto1": ([1.0], [1.0, 1.0]),
    "proto2": ([1.0], [1.0, np.sqrt(2.0), 1.0]),
    "proto_zero": ([0.5, 1.0], [1.0, 2.0, 3.0]),
}
wo, bw = 2.0, 0.5

with open(OUT, "w") as f:
    def put(name, v):
        v = np.atleast_1d(np.asarray(v, dtype=float))
        f.write(name + ":" + "".join(" %.17g" % x for x in v) + "\n")

    for name, (num, den) in cases.items():
        for fn, args in (("lp2lp", (wo,)), ("lp2hp", (wo,)), ("lp2bp", (wo, bw)), ("lp2bs", (wo, bw))):
            b, a = getattr(signal, fn)(num, den, *args)
            # Leading zeros of the numerator carry no information; keep the full length.
            put("%s_%s.b" % (fn, name), b)
            put("%s_%s.a" % (fn, name), a)
