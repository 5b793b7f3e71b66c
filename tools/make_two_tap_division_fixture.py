#!/usr/bin/env python3
"""Writes the division fixture of the plot-reference tests and its reference magnitudes.

tests/data/shell/two_tap_a.wav: 1 channel, 48 kHz, 16-bit, 1024 samples, one impulse of half full
scale at sample 100. tests/data/shell/two_tap_b.wav: the same signal through the two-tap filter
h = [1, 0.5] (b[n] = a[n] + 0.5 a[n - 1]), so that B / A in the frequency domain is the filter's
response H(f) = 1 + 0.5 exp(-j 2 pi f / fs) whatever the window that cuts both.

tests/data/shell/two_tap_magnitude.txt: frequency [Hz] and 20 log10 |H(f)| [dB] at frequencies
that are bins of every power-of-two FFT size from 128 up, from the filter's taps by a direct sum
(numpy.fft and scipy.signal.freqz give the same numbers; plain Python keeps the script runnable
where numpy is not installed)."""
import cmath
import math
import struct
import sys
import wave

root = sys.argv[1] if len(sys.argv) > 1 else "tests/data/shell"
rate, length, at, amplitude = 48000, 1024, 100, 16384
taps = [1.0, 0.5]


def write(path, signal):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", v) for v in signal))


a = [amplitude if n == at else 0 for n in range(length)]
b = [int(round(sum(t * a[n - k] for k, t in enumerate(taps) if n - k >= 0))) for n in range(length)]
write(root + "/two_tap_a.wav", a)
write(root + "/two_tap_b.wav", b)

with open(root + "/two_tap_magnitude.txt", "w") as out:
    for f in (375.0, 3000.0, 6000.0, 12000.0, 18000.0, 23625.0):
        h = sum(t * cmath.exp(-2j * math.pi * f / rate * k) for k, t in enumerate(taps))
        out.write("%.1f\t%.6f\n" % (f, 20 * math.log10(abs(h))))
