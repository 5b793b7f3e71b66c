#!/usr/bin/python3
"""Writes the plain WAV fixtures of the measurement-file tests with Python's own `wave` module,
so the reader is checked against files that an independent writer made. Run once from the
repository root; the files are committed under tests/data/core/."""
import struct
import wave

OUT = "tests/data/core/"

# (file, rate, bytes per sample, channel 0, channel 1)
FIXTURES = [
    ("plain16_stereo.wav", 44100, 2, [0, 1000, -1000, 32767, -32768], [1, 2, 3, -4, -5]),
    ("plain24_stereo.wav", 48000, 3, [0, 8388607, -8388608, 100000, -1], [5, -70000, 4194304, 0, 12]),
]


def pack(value, width):
    raw = struct.pack("<i", value)
    return raw[:width]


for name, rate, width, left, right in FIXTURES:
    with wave.open(OUT + name, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(width)
        w.setframerate(rate)
        frames = b"".join(pack(a, width) + pack(b, width) for a, b in zip(left, right))
        w.writeframes(frames)
