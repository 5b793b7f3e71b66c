#!/usr/bin/python3
"""Times with scipy the work of bench/bench_rat.cpp's BM_OctaveBandsFilterAndDecay10s: the octave
band-pass bank (nine sixth-order Butterworth bands, 62.5 Hz to 16 kHz), filtering a 10 s, 48 kHz
response with each band, and the backward (Schroeder) integral of each band's energy in dB.

Not part of CI. Run from the repository root with Debian's python3-scipy:
    /usr/bin/python3 tools/bench_rat_scipy.py [build-dir/bench/bench_rat]
Given the path of the built benchmark it runs that too and prints both times side by side.
"""
import json
import subprocess
import sys
import time

import numpy as np
from scipy import signal

FS = 48000.0
LENGTH = 480000
FCOCT = [62.5, 125, 250, 500, 1000, 2000, 4000, 8000, 16000]


def response():
    rng = np.random.default_rng(1)
    k = np.arange(LENGTH)
    return rng.standard_normal(LENGTH) * 10.0 ** (-3.0 * k / (1.5 * FS)) + 3.16e-4 * rng.standard_normal(LENGTH)


def octave_bands_filter_and_decay(h):
    for fc in FCOCT:
        if fc >= FS / 2 / np.sqrt(2):
            continue
        b, a = signal.butter(3, [fc / np.sqrt(2) / (FS / 2), fc * np.sqrt(2) / (FS / 2)], btype="bandpass")
        y = signal.lfilter(b, a, h)
        d = np.cumsum((y * y)[::-1])[::-1]
        d = 10 * np.log10(d / d[0])
    return d


def best_of(fn, runs):
    times = []
    for _ in range(runs):
        t0 = time.perf_counter()
        fn()
        times.append(time.perf_counter() - t0)
    return min(times), sum(times) / len(times)


def main():
    h = response()
    octave_bands_filter_and_decay(h)   # warm-up
    best, mean = best_of(lambda: octave_bands_filter_and_decay(h), 10)
    print(f"scipy  lfilter + cumsum, 9 octave bands, 10 s at 48 kHz: best {best * 1e3:.1f} ms, mean {mean * 1e3:.1f} ms")
    if len(sys.argv) > 1:
        out = subprocess.run([sys.argv[1], "--benchmark_filter=BM_OctaveBandsFilterAndDecay10s",
                              "--benchmark_format=json", "--benchmark_repetitions=5"],
                             check=True, capture_output=True, text=True).stdout
        runs = [b for b in json.loads(out)["benchmarks"] if b.get("run_type") == "iteration"]
        ms = [b["real_time"] for b in runs]   # the benchmark reports milliseconds
        print(f"tavelo ComputeFilt + filter + decay, same work:         best {min(ms):.1f} ms, mean {sum(ms) / len(ms):.1f} ms")


if __name__ == "__main__":
    main()
