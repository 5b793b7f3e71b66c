#!/usr/bin/python3
"""Times numpy's deconvolution by spectral division (rfft, division, irfft) on the data of
bench/bench_measurement.cpp's BM_SweepDeconvolution, beside that benchmark, and prints the ratio.
Not part of CI.

    /usr/bin/python3 tools/bench_deconvolution_scipy.py [path/to/bench_measurement]
"""
import json
import subprocess
import sys
import time

import numpy as np


def test_value(k):
    return ((k * 7919) % 10007).astype(np.float64) / 10007.0 - 0.5


def best_of(fn, repeat=20):
    best = float("inf")
    for _ in range(repeat):
        t0 = time.perf_counter()
        fn()
        best = min(best, time.perf_counter() - t0)
    return best


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else "build/bench/bench_measurement"
    out = subprocess.run([program, "--benchmark_filter=BM_SweepDeconvolution", "--benchmark_format=json",
                          "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true"],
                         check=True, capture_output=True, text=True).stdout
    ours = {}
    for b in json.loads(out)["benchmarks"]:
        if b["name"].endswith("_min") or b.get("aggregate_name") == "mean":
            n = int(b["run_name"].split("/")[1])
            ours[n] = b["real_time"] * (1e-6 if b["time_unit"] == "us" else 1e-3 if b["time_unit"] == "ms" else 1e-9)
    print(f"{'n':>8} {'tavelo ms':>10} {'numpy ms':>10} {'ratio':>6}")
    for n in sorted(ours):
        k = np.arange(n, dtype=np.int64)
        x = test_value(k)
        y = test_value(3 * k + 1)
        t = best_of(lambda: np.fft.irfft(np.fft.rfft(y) / np.fft.rfft(x), n))
        print(f"{n:>8} {ours[n] * 1e3:>10.3f} {t * 1e3:>10.3f} {ours[n] / t:>6.2f}")


if __name__ == "__main__":
    main()
