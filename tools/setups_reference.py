#!/usr/bin/python3
"""Reference values for the measurement settings rules (durations, sequence lengths, block
length, frequency slider, level units). Made once with Debian's numpy; the test reads the
committed file tests/data/setups/sheet_rules_reference.txt."""
import numpy as np

fs = 48000.0
out = []


def put(name, value):
    out.append(f"{name} {value!r}" if not isinstance(value, str) else f"{name} {value}")


def next_pow2(n):
    return int(2 ** np.ceil(np.log2(n)))


# MLS, D 1 s, T 3 s: the order whose sequence holds Fs*D samples; averages = round(T/L) - 1.
D, T = 1.0, 3.0
order = int(np.ceil(np.log2(np.floor(fs * D))))
L = (2 ** order - 1) / fs
put("mls_order", order)
put("mls_averages", int(np.round(T / L)) - 1)
# T 1.5 s is raised to 2 D.
put("mls_raised_total", "%3.2f" % (2 * D))
# Single sweep, result Single, D 1, T 2: raised to 3 D; sweep = N/Fs - D with N from T - D.
T = 3.0 * D
n = np.floor(fs * (T - D) + 0.5)
put("single_sweep_total", "%3.2f" % T)
put("single_sweep_length", next_pow2(n) / fs - D)
# 2.7 s sweep.
n = np.floor(fs * 2.7 + 0.5)
N = next_pow2(n)
put("sweep27_samples", N)
put("sweep27_silence", "%1.2f" % ((N - n) / fs))
put("sweep27_cycle", "%1.2f" % (N / fs))
# Resampling for an upper frequency of 2000 Hz (margin 1.3).
k = int(np.floor(fs / (2 * 1.3 * 2000)))
put("resampled_2000_samples", k * next_pow2(n / k))
# MLS page: order 16, 1 pre-send, 4 averages.
put("mls16_sequence", "%.2f" % ((2 ** 16 - 1) / fs))
put("mls16_cycles_seconds", 5 * (2 ** 16 - 1) / fs)
# Scope block 21.33 ms.
nb = np.floor(21.33 * fs * 0.001)
m = np.round(np.log2(nb))
put("block_21_33", int(2 ** m) if abs(np.log2(nb) / m - 1) < 0.001 else int(nb))
# Frequency slider, block 1024, mixed scale: bins of rfftfreq.
Lb = 1024
bins = np.fft.rfftfreq(Lb, 1 / fs)
c = Lb // 20
h = c // 2
kk = h / np.log10(20)
i = np.arange(1, c + 1)
g = np.where(i <= h, 0.05 * i / h, 0.05 * 10 ** ((i - h) / kk))
f50 = min(g[49] * fs / 2, fs / 2)
put("slider_50_hz", bins[int(np.floor(f50 / (fs / Lb) + 0.5))])
pos = int(np.sum(g <= 2 * 1000 / fs))
put("slider_1000_position", pos)
f = g[pos - 1] * fs / 2
put("slider_1000_hz", "%1.2f" % bins[int(np.floor(f / (fs / Lb) + 0.5))])
put("slider_51_hz", min(g[50] * fs / 2, fs / 2))
# Level units.
put("spl_of_0_db", -20 * np.log10(2e-5))
put("dbu_offset", 20 * np.log10(1 / np.sqrt(0.6)))
put("vrms_doubled_db", 20 * np.log10(2.0))

with open("tests/data/setups/sheet_rules_reference.txt", "w") as fh:
    fh.write("\n".join(out) + "\n")
