#!/usr/bin/python3
"""Times with scipy two pieces of room-acoustic work and prints them beside our benchmarks.

1. The work of bench/bench_rat.cpp's BM_OctaveBandsFilterAndDecay10s: the octave band-pass bank
   (nine sixth-order Butterworth bands, 62.5 Hz to 16 kHz), filtering a 10 s, 48 kHz response with
   each band, and the backward (Schroeder) integral of each band's energy in dB.
2. The work of bench/bench_racpar.cpp's BM_racpar with an omnidirectional and figure-of-eight pair
   (every parameter but the interaural ones) in octave bands, on the same 5 s and 10 s responses
   (the benchmark's generator, reproduced here): per band both channels filtered and squared,
   their signal-to-noise ratios, the noise-floor search over interval energies and the truncated
   Schroeder decays of both, the decay-time regressions, the early, late, lateral, direct and
   stage windows filtered afresh, the centre time and, in the seven speech bands, the envelope
   spectrum at the fourteen modulation frequencies.

Not part of CI. Run from the repository root with Debian's python3-scipy:
    /usr/bin/python3 tools/bench_rat_scipy.py [build-dir/bench]
Given the folder of the built benchmarks it runs bench_rat and bench_racpar too and prints the
times side by side (bench_racpar on one thread and on the pool, and bench_skardel: the same work
through libskardel.so's exported call).
"""
import json
import os
import statistics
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


RACPAR_LENGTHS = [240000, 480000]   # 5 s and 10 s at 48 kHz


def racpar_response(length):
    """bench_racpar's two columns: decaying noise (T = 1 s) after an impulse at sample 1001, with a
    floor 70 dB down; one 64-bit linear congruential generator, two draws per sample."""
    mask = (1 << 64) - 1
    x = 12345
    kp, fs = 3 * np.log(10.0), 48000.0
    u = np.empty(4 * length)
    for i in range(4 * length):
        x = (x * 6364136223846793005 + 1442695040888963407) & mask
        u[i] = x >> 11
    u = (2.0 * u * (1.0 / 9007199254740992.0) - 1.0) * np.sqrt(3.0)
    r = np.empty((length, 2))
    n = np.arange(1, length + 1)
    env = np.where(n > 1001, np.exp(-kp * (n - 1001) / fs), 0.0)
    for c in range(2):
        v = u[2 * c * length:2 * (c + 1) * length:2]
        w = u[2 * c * length + 1:2 * (c + 1) * length:2]
        s = np.where(n == 1001, 1.0, v * env)
        r[:, c] = s + 3e-4 * w
    return r


def noise_floor_search(e, fs, first):
    """Interval energies in dB, a regression over the decay, its crossing with the noise floor,
    five times with intervals of the found slope; the truncated, tail-compensated Schroeder curve."""
    n = len(e)
    noise = np.mean(e[int(0.9 * n):])
    limit = n
    il = int(0.02 * fs)
    for _ in range(5):
        m = (limit - first) // il
        if m < 3:
            break
        eint = e[first:first + m * il].reshape(m, il).sum(axis=1)
        dec = 10 * np.log10(eint / eint.max())
        t = np.arange(m)
        above = dec > 10 * np.log10(noise * il / eint.max()) + 10
        k = max(int(np.count_nonzero(above)), 2)
        slope, icpt = np.polyfit(t[:k], dec[:k], 1)
        cross = (10 * np.log10(noise * il / eint.max()) - icpt) / slope if slope < 0 else m
        limit = int(min(n, first + max(cross, 3) * il))
        il = max(int(il * 0.8), 8)
    seg = e[first:limit]
    tail = noise * 0.01
    d = np.cumsum(seg[::-1])[::-1] + tail
    return 10 * np.log10(d / d[0]), limit


def decay_time(d, fs, hi, lo):
    t = np.arange(len(d)) / fs
    sel = (d <= hi) & (d >= lo)
    if np.count_nonzero(sel) < 2:
        return np.nan
    slope, _ = np.polyfit(t[sel], d[sel], 1)
    return -60 / slope


def racpar_chain(r, fs=48000.0):
    h1, h2 = r[:, 0], r[:, 1]
    first = int(np.argmax(np.abs(h1)))
    pad = np.zeros(int(0.1 * fs))
    ms = lambda x: int(round(x * fs / 1000))
    nfft = 1 << int(np.ceil(np.log2(max(len(h1), fs))))
    FM = np.array([0.63, 0.8, 1, 1.25, 1.6, 2, 2.5, 3.15, 4, 5, 6.3, 8, 10, 12.5])
    out = []

    def window_energy(b, a, x, lo, hi):
        return np.sum(signal.lfilter(b, a, np.concatenate([x[lo:hi], pad])) ** 2)

    for fc in FCOCT:
        if fc >= fs / 2 / np.sqrt(2):
            continue
        b, a = signal.butter(3, [fc / np.sqrt(2) / (fs / 2), fc * np.sqrt(2) / (fs / 2)], btype="bandpass")
        e1 = signal.lfilter(b, a, h1) ** 2
        e2 = signal.lfilter(b, a, h2) ** 2
        snr = [10 * np.log10(e.max() / np.mean(e[int(0.9 * len(e)):])) for e in (e1, e2)]
        d1, limit1 = noise_floor_search(e1, fs, first)
        d2, limit2 = noise_floor_search(e2, fs, first)
        times = [decay_time(d1, fs, 0, -10), decay_time(d1, fs, -5, -35), decay_time(d1, fs, -5, -25)]
        energies = [window_energy(b, a, h1, first, first + ms(w)) for w in (50, 80, 50, 80)]
        energies += [window_energy(b, a, h1, first + ms(w) + 1, limit1) for w in (50, 80)]
        tc = np.sum(np.arange(limit1 - first) * e1[first:limit1])
        direct = window_energy(b, a, h1, first, first + ms(5))
        lateral = [window_energy(b, a, h1, first + ms(5), first + ms(80)),
                   window_energy(b, a, h2, first + ms(5), first + ms(80)),
                   window_energy(b, a, h2, first + ms(80) + 1, limit2)]
        stage = [window_energy(b, a, h1, first, first + ms(10)), window_energy(b, a, h1, first + ms(20), first + ms(100))]
        mtf = None
        if 125 <= fc <= 8000:
            X = np.abs(np.fft.rfft(e1[first:limit1], nfft))
            f = np.arange(len(X)) * fs / nfft
            mtf = np.interp(FM, f, X) / X[0]
        out.append((snr, times, energies, tc, direct, lateral, stage, mtf, d2[-1]))
    return out


def timed(fn, runs):
    times = []
    for _ in range(runs):
        t0 = time.perf_counter()
        fn()
        times.append(time.perf_counter() - t0)
    return times


def best_of(fn, runs):
    times = timed(fn, runs)
    return min(times), sum(times) / len(times)


def run_benchmark(path, pattern, repetitions):
    out = subprocess.run([path, f"--benchmark_filter={pattern}", "--benchmark_format=json",
                          f"--benchmark_repetitions={repetitions}"],
                         check=True, capture_output=True, text=True).stdout
    times = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") == "iteration":
            times.setdefault(b["run_name"], []).append(b["real_time"])   # milliseconds
    return times


def main():
    bench = sys.argv[1] if len(sys.argv) > 1 else None
    h = response()
    octave_bands_filter_and_decay(h)   # warm-up
    best, mean = best_of(lambda: octave_bands_filter_and_decay(h), 10)
    print(f"scipy  lfilter + cumsum, 9 octave bands, 10 s at 48 kHz: best {best * 1e3:.1f} ms, mean {mean * 1e3:.1f} ms")
    if bench:
        runs = run_benchmark(f"{bench}/bench_rat", "BM_OctaveBandsFilterAndDecay10s", 5)
        ms = [t for v in runs.values() for t in v]
        print(f"tavelo ComputeFilt + filter + decay, same work:         best {min(ms):.1f} ms, mean {sum(ms) / len(ms):.1f} ms")

    print()
    print("room-acoustic parameters, omni + figure-of-eight, octave bands with the speech bands")
    scipy_ms, scipy_median_ms = {}, {}
    for length in RACPAR_LENGTHS:
        r = racpar_response(length)
        racpar_chain(r)   # warm-up
        times = timed(lambda: racpar_chain(r), 5)
        best, mean = min(times), sum(times) / len(times)
        scipy_ms[length] = best * 1e3
        scipy_median_ms[length] = statistics.median(times) * 1e3
        print(f"scipy  {length / 48000:.0f} s: best {best * 1e3:.1f} ms, mean {mean * 1e3:.1f} ms, "
              f"median {scipy_median_ms[length]:.1f} ms")
    if bench:
        lengths = "|".join(str(n) for n in RACPAR_LENGTHS)
        runs = run_benchmark(f"{bench}/bench_racpar", f"BM_racpar/({lengths})/2/", 3)
        for length in RACPAR_LENGTHS:
            for threads, what in ((1, "one thread"), (0, "pool")):
                ms = [t for name, v in runs.items() if name.startswith(f"BM_racpar/{length}/2/{threads}/") for t in v]
                if ms:
                    print(f"tavelo {length / 48000:.0f} s, {what:10s}: best {min(ms):.1f} ms, "
                          f"{min(ms) / scipy_ms[length]:.2f} of scipy's best")
        # The same work through the shared library's export, as an outside program calls it:
        # its median over the repetitions beside scipy's median, as other work on the machine
        # moves single runs, and the load average it ran under.
        runs = run_benchmark(f"{bench}/bench_skardel", f"BM_dll_racpar/({lengths})/", 5)
        load = open("/proc/loadavg").read().split()[:3]
        for length in RACPAR_LENGTHS:
            ms = [t for name, v in runs.items() if name.startswith(f"BM_dll_racpar/{length}/") for t in v]
            if ms:
                print(f"libskardel.so {length / 48000:.0f} s: best {min(ms):.1f} ms, "
                      f"{min(ms) / scipy_ms[length]:.2f} of scipy's best; median {statistics.median(ms):.1f} ms, "
                      f"{statistics.median(ms) / scipy_median_ms[length]:.2f} of scipy's median")
        print(f"load average {' '.join(load)} on {os.cpu_count()} cores")


if __name__ == "__main__":
    main()
