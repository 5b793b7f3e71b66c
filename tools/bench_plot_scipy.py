#!/usr/bin/python3
"""Times the cases of bench/bench_plot.cpp with numpy on the same data, in one run, and prints
both side by side with their peak memory. Not part of CI.

    /usr/bin/python3 tools/bench_plot_scipy.py [path/to/bench_plot]

Energy in bins is numpy's convolution of the squares with ones(201); the short-window response
is two real FFTs of 2^20 points, the linear crossfade and the positive half. numpy's peak memory
comes from tracemalloc (numpy reports its buffers to it), ours from the benchmark's counters.
"""
import json
import subprocess
import sys
import time
import tracemalloc

import numpy as np

FS = 48000.0


def decay(n):
    k = np.arange(n, dtype=np.int64)
    return (((k * 7919) % 10007).astype(np.float64) / 10007.0 - 0.5) * np.exp(-11.5 * k / n)


def energy_in_bins(x):
    return np.sqrt(np.convolve(x * x, np.ones(201), mode="same")) / 200.0


def cumulative_energy(x):
    return np.cumsum(x * x)


def short_window_response(x):
    n = x.size
    H = np.fft.fft(x, n)
    n_short = int(10.0 * FS * 0.001)
    seg = x[:n_short + 1].copy()
    Hs = np.fft.fft(np.concatenate([seg, np.full(n - seg.size, seg[-1])]))
    m = int(round(n * 70.0 / (FS - 1) + 1))
    top = int(round(n * 900.0 / (FS - 1) + 1))
    a = np.ones(n)
    a[top - 1:] = 0.0
    ntot = top - m
    i = np.arange(1, ntot)
    a[m + i - 1] = (ntot - i) / ntot
    H = H * a + Hs * (1.0 - a)
    return H[:n // 2 + 1]


def measure(fn, x, repeat):
    fn(x)
    best = float("inf")
    for _ in range(repeat):
        t0 = time.perf_counter()
        fn(x)
        best = min(best, time.perf_counter() - t0)
    tracemalloc.start()
    fn(x)
    peak = tracemalloc.get_traced_memory()[1]
    tracemalloc.stop()
    return best, peak


def main():
    bench = sys.argv[1] if len(sys.argv) > 1 else "build/bench/bench_plot"
    x24 = decay(1 << 24)
    x20 = decay(1 << 20)
    # Energy in bins by a direct convolution takes seconds: fewer repetitions.
    theirs = {
        "BM_EnergyInBins_16M": measure(energy_in_bins, x24, 2) + (1 << 24,),
        "BM_CumulativeEnergy_16M": measure(cumulative_energy, x24, 5) + (1 << 24,),
        "BM_ShortWindowResponse_1M": measure(short_window_response, x20, 5) + (1 << 20,),
    }
    res = subprocess.run([bench, "--benchmark_repetitions=3", "--benchmark_format=json"], check=True,
                         capture_output=True, text=True)
    ours = {}
    for r in json.loads(res.stdout)["benchmarks"]:
        if r.get("run_type") != "iteration":
            continue
        scale = {"ms": 1e-3, "us": 1e-6, "ns": 1e-9}[r["time_unit"]]
        t = r["real_time"] * scale
        name = r["run_name"]
        best = ours.get(name, (t, r.get("peak_MB", 0.0), r.get("peak_arrays", 0.0)))
        ours[name] = (min(t, best[0]), r.get("peak_MB", 0.0), r.get("peak_arrays", 0.0))

    print("%-28s %10s %10s %10s %10s %8s %8s" % ("case", "ours ms", "numpy ms", "ours MB", "numpy MB",
                                                 "ours n", "numpy n"))
    for name, (t, peak, length) in theirs.items():
        o = ours[name]
        print("%-28s %10.1f %10.1f %10.1f %10.1f %8.2f %8.2f" % (name, o[0] * 1e3, t * 1e3, o[1],
                                                                peak / 2**20, o[2], peak / (8.0 * length)))


if __name__ == "__main__":
    main()
