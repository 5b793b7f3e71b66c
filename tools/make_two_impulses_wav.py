#!/usr/bin/python3
"""Writes tests/data/shell/two_impulses.wav: one channel, 48 kHz, 16-bit, 9600 samples (200 ms);
16384 at sample 96 (2 ms), 8192 at sample 1056 (22 ms), zeros elsewhere. A direct sound and one
reflection half as strong 20 ms later: a window that ends before the reflection sees a flat
response, one that takes it in sees a comb of 1.5 to 0.5 (20*log10(3) dB from top to bottom)."""
import struct
import sys
import wave

path = sys.argv[1] if len(sys.argv) > 1 else "tests/data/shell/two_impulses.wav"
rate, length = 48000, 9600
frames = bytearray()
for n in range(length):
    frames += struct.pack("<h", {96: 16384, 1056: 8192}.get(n, 0))
with wave.open(path, "wb") as w:
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(rate)
    w.writeframes(bytes(frames))
