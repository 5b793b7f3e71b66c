#!/usr/bin/python3
"""Times the two filter benchmarks of bench/bench_dsp2.cpp against scipy.signal.lfilter on the
same data (the benchmark's deterministic sequence) and the same designs, and the energy-time
curve against scipy.signal.hilbert plus 20 log10 of the magnitude on the same length, in one
run; the energy-time curve in steady state, and as the first curve of a fresh process (which
also pays for whatever the transforms of a new length prepare and for the fresh memory it
touches) at 2^20, 2^22 and 2^24 points, with that call's resident high-water mark. Not part of
CI.

    /usr/bin/python3 tools/bench_dsp2_scipy.py [path/to/bench_dsp2] [--baseline path/to/other/bench_dsp2]
                                               [--repeat N]

The benchmark program defaults to build/bench/bench_dsp2 (configure with
-DTAVELO_BUILD_BENCH=ON). With --baseline a second build of the benchmark (another branch's)
runs the same cases, its processes interleaved with the first one's, so that both meet the same
load. Steady-state figures are the best of several repetitions in one process; first-call
figures are the median (and the best) of N fresh processes (default 5), for scipy too (a fresh
interpreter per call, the signal made before the clock).
"""
import argparse
import json
import statistics
import subprocess
import sys
import time

import numpy as np
from scipy import signal

FS = 48000.0
FIRST_SIZES = (1 << 20, 1 << 22, 1 << 24)


def test_signal(n):
    k = np.arange(n, dtype=np.int64)
    return ((k * 7919) % 10007).astype(np.float64) / 10007.0 - 0.5


def band(fc, frac, order):
    step = 2.0 ** (frac / 2.0)
    return signal.butter(order // 2, [2 * fc / step / FS, 2 * fc * step / FS], btype="bandpass")


def best_of(fn, repeat):
    best = float("inf")
    for _ in range(repeat):
        t0 = time.perf_counter()
        fn()
        best = min(best, time.perf_counter() - t0)
    return best


def etc(x):
    return 20.0 * np.log10(np.abs(signal.hilbert(x)))


SCIPY_FIRST = """
import sys, time
import numpy as np
from scipy import signal
n = int(sys.argv[1])
k = np.arange(n, dtype=np.int64)
x = ((k * 7919) % 10007).astype(np.float64) / 10007.0 - 0.5
t0 = time.perf_counter()
y = 20.0 * np.log10(np.abs(signal.hilbert(x)))
print(time.perf_counter() - t0)
"""


def scipy_first(n):
    res = subprocess.run([sys.executable, "-c", SCIPY_FIRST, str(n)], check=True, capture_output=True, text=True)
    return float(res.stdout.strip())


def run_bench(bench, pattern, extra=()):
    res = subprocess.run([bench, "--benchmark_filter=" + pattern, "--benchmark_format=json", *extra],
                         check=True, capture_output=True, text=True)
    out = []
    for r in json.loads(res.stdout)["benchmarks"]:
        if r.get("run_type") != "iteration":
            continue
        scale = {"ms": 1e-3, "us": 1e-6, "ns": 1e-9}[r["time_unit"]]
        out.append((r["run_name"], r["real_time"] * scale, r.get("peak_MB"), r.get("extra_MB")))
    return out


def steady(bench):
    ours = {}
    for name, t, _, _ in run_bench(bench, "BM_BandPass6_16M|BM_ThirdOctaveBank25_1M|BM_EnergyTimeCurve_16M",
                                   ("--benchmark_repetitions=5",)):
        ours[name] = min(t, ours.get(name, t))
    return ours


def first_call(bench, n):
    (_, t, peak, extra), = run_bench(bench, "BM_EnergyTimeCurveFirst/%d/" % n)
    return t, peak, extra


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("bench", nargs="?", default="build/bench/bench_dsp2")
    ap.add_argument("--baseline")
    ap.add_argument("--repeat", type=int, default=5)
    args = ap.parse_args()
    sides = [("ours", args.bench)] + ([("baseline", args.baseline)] if args.baseline else [])

    x16 = test_signal(1 << 24)
    b, a = band(1000.0, 1.0, 6)
    t_band = best_of(lambda: signal.lfilter(b, a, x16), 5)

    third = [62.5, 80, 100, 125, 160, 200, 250, 315, 400, 500, 630, 800, 1000, 1260, 1600, 2000, 2500, 3150,
             4000, 5000, 6300, 8000, 10000, 12500, 16000]
    designs = [band(fc, 1.0 / 3.0, 6) for fc in third]
    x1 = test_signal(1 << 20)

    def bank():
        out = np.empty((len(designs), x1.size))
        for i, (bb, aa) in enumerate(designs):
            out[i] = signal.lfilter(bb, aa, x1)
        return out

    t_bank = best_of(bank, 5)
    t_etc = best_of(lambda: etc(x16), 3)
    del x16, x1

    st = {name: steady(path) for name, path in sides}

    # First curves: one fresh process per call, the sides and scipy taking turns.
    firsts = {(name, n): [] for name, _ in sides + [("scipy", None)] for n in FIRST_SIZES}
    for _ in range(args.repeat):
        for n in FIRST_SIZES:
            for name, path in sides:
                firsts[(name, n)].append(first_call(path, n))
            firsts[("scipy", n)].append((scipy_first(n), None, None))

    names = [name for name, _ in sides]
    print("%-40s" % "case" + "".join("%14s" % (s + " [ms]") for s in names) + "%14s" % "scipy [ms]"
          + "".join("%16s" % (s + "/scipy") for s in names))
    rows = [("6th-order band-pass, 16.7 M samples", "BM_BandPass6_16M", t_band),
            ("25-band third-octave bank, 1 M", "BM_ThirdOctaveBank25_1M", t_bank),
            ("energy-time curve, 16.7 M samples", "BM_EnergyTimeCurve_16M", t_etc)]
    for label, key, ref in rows:
        print("%-40s" % label + "".join("%14.1f" % (st[s][key] * 1e3) for s in names) + "%14.1f" % (ref * 1e3)
              + "".join("%16.3f" % (st[s][key] / ref) for s in names))
    for n in FIRST_SIZES:
        ref = statistics.median(t for t, _, _ in firsts[("scipy", n)])
        med = {s: statistics.median(t for t, _, _ in firsts[(s, n)]) for s in names}
        print("%-40s" % ("  first in its process, 2^%d, median" % (n.bit_length() - 1))
              + "".join("%14.1f" % (med[s] * 1e3) for s in names) + "%14.1f" % (ref * 1e3)
              + "".join("%16.3f" % (med[s] / ref) for s in names))
        best = {s: min(t for t, _, _ in firsts[(s, n)]) for s in names}
        ref_best = min(t for t, _, _ in firsts[("scipy", n)])
        print("%-40s" % "    best" + "".join("%14.1f" % (best[s] * 1e3) for s in names)
              + "%14.1f" % (ref_best * 1e3) + "".join("%16.3f" % (best[s] / ref_best) for s in names))
        if n == FIRST_SIZES[-1]:
            print("%-40s" % "    median against scipy's steady state" + "".join("%14.1f" % (med[s] * 1e3) for s in names)
                  + "%14.1f" % (t_etc * 1e3) + "".join("%16.3f" % (med[s] / t_etc) for s in names))
        peak = {s: max(p for _, p, _ in firsts[(s, n)]) for s in names}
        extra = {s: max(e for _, _, e in firsts[(s, n)]) for s in names}
        print("%-40s" % "    peak resident [MB] (of it the call's)"
              + "".join("%14s" % ("%.0f (%.0f)" % (peak[s], extra[s])) for s in names))


if __name__ == "__main__":
    main()
