#!/usr/bin/env python3
"""Writes tests/data/view/impulses3.wav: 3 channels, 48 kHz, 16-bit, 1024 samples; channel c
(0-based) holds one impulse of 0.5 * 0.5**c full scale at sample 100 + 10c, zeros elsewhere.
Its peaks lie at (100 + 10c) / 48 ms and its channels' spectra are flat, 6.02 dB apart."""
import struct
import sys
import wave

path = sys.argv[1] if len(sys.argv) > 1 else "tests/data/view/impulses3.wav"
channels, rate, length = 3, 48000, 1024
frames = bytearray()
for n in range(length):
    for c in range(channels):
        value = int(16384 * 0.5 ** c) if n == 100 + 10 * c else 0
        frames += struct.pack("<h", value)
with wave.open(path, "wb") as w:
    w.setnchannels(channels)
    w.setsampwidth(2)
    w.setframerate(rate)
    w.writeframes(bytes(frames))
