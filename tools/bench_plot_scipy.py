#!/usr/bin/python3
"""Times the cases of bench/bench_plot.cpp with numpy on the same data, in one run, and prints
both side by side with their peak memory. Not part of CI.

    /usr/bin/python3 tools/bench_plot_scipy.py [path/to/bench_plot [path/to/earlier/bench_plot]]

With a second program (an earlier build of the benchmark) its times are printed beside ours, from
the same run.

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
from scipy.interpolate import CubicSpline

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


def frequency_response_third_octave(x):
    # Magnitude spectrum, band means over third octaves centred every twelfth of an octave,
    # a not-a-knot spline back onto the bins, dB.
    n = x.size
    H = np.abs(np.fft.rfft(x))
    f = np.arange(H.size) * FS / n
    df = f[1]
    k = np.arange(int(np.floor(12 * np.log2(f[-1] / df))) + 1)
    centres = df * 2.0 ** (k / 12)
    lo = np.searchsorted(f, centres / 2 ** (1 / 6), side="left")
    hi = np.searchsorted(f, centres * 2 ** (1 / 6), side="right")
    c = np.concatenate([[0.0], np.cumsum(H)])
    count = hi - lo
    ok = count > 0
    means = (c[hi[ok]] - c[lo[ok]]) / count[ok]
    S = CubicSpline(centres[ok], means)(f)
    return 20 * np.log10(np.abs(S))


def waterfall(x, csd):
    # ETF: Hann 1024 sliding by 256 over the zero-extended response; CSD: 100 rectangular
    # 8192-point windows starting 48 samples apart. Magnitudes in dB less the first slice.
    if csd:
        data = np.concatenate([x, np.zeros(100 * 48)])
        starts = [48 * k for k in range(100) if 48 * k < x.size - 1]
        n, w = 8192, np.ones(8192)
    else:
        n = 1024
        data = np.concatenate([np.zeros(n), x, np.zeros(n)])
        starts = [n - n // 2 + 256 * k for k in range(x.size // 256 + 1)]
        w = np.hanning(n + 2)[1:-1]
    slices = []
    for s in starts:
        seg = data[s:s + n]
        seg = np.concatenate([seg, np.zeros(n - seg.size)]) * w
        slices.append(20 * np.log10(np.abs(np.fft.rfft(seg))[1:]))
    ref = slices[0]
    return [sl - ref for sl in slices]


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
    x1s = decay(48000)
    # Energy in bins by a direct convolution takes seconds: fewer repetitions.
    theirs = {
        "BM_EnergyInBins_16M": measure(energy_in_bins, x24, 2) + (1 << 24,),
        "BM_CumulativeEnergy_16M": measure(cumulative_energy, x24, 5) + (1 << 24,),
        "BM_ShortWindowResponse_1M": measure(short_window_response, x20, 5) + (1 << 20,),
        "BM_FrequencyResponseThirdOctave_1M": measure(frequency_response_third_octave, x20, 5) + (1 << 20,),
        "BM_WaterfallETF_1s": measure(lambda v: waterfall(v, False), x1s, 5) + (48000,),
        "BM_WaterfallCSD_1s": measure(lambda v: waterfall(v, True), x1s, 5) + (48000,),
    }
    ours = run_benchmark(bench)
    earlier = run_benchmark(sys.argv[2]) if len(sys.argv) > 2 else None

    print("%-36s %10s %10s %10s %10s %8s %8s%s" % ("case", "ours ms", "numpy ms", "ours MB", "numpy MB",
                                                   "ours n", "numpy n", "  earlier ms" if earlier else ""))
    for name, (t, peak, length) in theirs.items():
        o = ours[name]
        extra = "  %10.1f" % (earlier[name][0] * 1e3) if earlier and name in earlier else ""
        print("%-36s %10.1f %10.1f %10.1f %10.1f %8.2f %8.2f%s" % (name, o[0] * 1e3, t * 1e3, o[1],
                                                                  peak / 2**20, o[2], peak / (8.0 * length), extra))


def run_benchmark(bench):
    """Best time, peak MB and peak arrays of each case over three repetitions of the program."""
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
    return ours


if __name__ == "__main__":
    main()
