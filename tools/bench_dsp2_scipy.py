#!/usr/bin/python3
"""Times the two filter benchmarks of bench/bench_dsp2.cpp against scipy.signal.lfilter on the
same data (the benchmark's deterministic sequence) and the same designs, and the energy-time
curve against scipy.signal.hilbert plus 20 log10 of the magnitude on the same length, in one
run; the energy-time curve twice: in steady state, and as the first curve of a fresh process
(which also pays for whatever the transforms of a new length prepare). Not part of CI.

    /usr/bin/python3 tools/bench_dsp2_scipy.py [path/to/bench_dsp2]

The benchmark program defaults to build/bench/bench_dsp2 (configure with -DTAVELO_BUILD_BENCH=ON). Each side reports its best time of
several repetitions.
"""
import json
import subprocess
import sys
import time

import numpy as np
from scipy import signal

FS = 48000.0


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


def main():
    bench = sys.argv[1] if len(sys.argv) > 1 else "build/bench/bench_dsp2"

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

    def etc():
        return 20.0 * np.log10(np.abs(signal.hilbert(x16)))

    t_etc = best_of(etc, 3)

    res = subprocess.run([bench, "--benchmark_filter=BM_BandPass6_16M|BM_ThirdOctaveBank25_1M|BM_EnergyTimeCurve_16M",
                          "--benchmark_repetitions=5", "--benchmark_format=json"],
                         check=True, capture_output=True, text=True)
    ours = {}
    for r in json.loads(res.stdout)["benchmarks"]:
        if r.get("run_type") != "iteration":
            continue
        scale = {"ms": 1e-3, "us": 1e-6, "ns": 1e-9}[r["time_unit"]]
        t = r["real_time"] * scale
        ours[r["run_name"]] = min(t, ours.get(r["run_name"], t))

    # The first curve of a process: one fresh process per repetition.
    firsts = []
    for _ in range(3):
        res = subprocess.run([bench, "--benchmark_filter=BM_EnergyTimeCurveFirst_16M", "--benchmark_format=json"],
                             check=True, capture_output=True, text=True)
        for r in json.loads(res.stdout)["benchmarks"]:
            if r.get("run_type") == "iteration":
                firsts.append(r["real_time"] * {"ms": 1e-3, "us": 1e-6, "ns": 1e-9}[r["time_unit"]])
    t_first = min(firsts)

    print("%-36s %12s %12s" % ("case", "ours [ms]", "scipy [ms]"))
    print("%-36s %12.1f %12.1f" % ("6th-order band-pass, 16.7 M samples", ours["BM_BandPass6_16M"] * 1e3,
                                    t_band * 1e3))
    print("%-36s %12.1f %12.1f" % ("25-band third-octave bank, 1 M", ours["BM_ThirdOctaveBank25_1M"] * 1e3,
                                    t_bank * 1e3))
    print("%-36s %12.1f %12.1f" % ("energy-time curve, 16.7 M samples", ours["BM_EnergyTimeCurve_16M"] * 1e3,
                                    t_etc * 1e3))
    print("%-36s %12.1f %12.1f" % ("  the same, first in its process", t_first * 1e3, t_etc * 1e3))


if __name__ == "__main__":
    main()
