#!/usr/bin/env python3
"""Writes tests/data/rat/room_decay_stereo.wav: a 16-bit, 48 kHz, 3 s stereo room response whose
reverberation is known exactly.

Each channel is a unit impulse at sample 1001 (1-based) followed by one sine per octave band
(250 Hz to 16 kHz, at the band centre) whose level falls 60 dB in T seconds (channel 1: 1 s,
channel 2: 0.5 s), over a noise floor 70 dB below the peak. The file is scaled to a peak of 0.9.

Expected values follow analytically from the exponential energy decay exp(-k t), k = 13.8155 / T:
T30 = T in every band, C80 = 10 log10(exp(0.08 k) - 1) (3.05 dB for 1 s, 9.10 dB for 0.5 s).
"""
import math
import os
import random
import struct
import wave

FS = 48000
LENGTH = 3 * FS
START = 1000                      # 0-based index of sample 1001
OCTAVES = [250, 500, 1000, 2000, 4000, 8000, 16000]
FLOOR_DB = -70.0
PEAK = 0.9


def channel(t60, seed):
    rng = random.Random(seed)
    x = [0.0] * LENGTH
    x[START] = 1.0
    decay = math.log(1000.0) / t60          # amplitude falls 60 dB (factor 1000) in t60
    for n in range(START, LENGTH):
        t = (n - START) / FS
        env = math.exp(-decay * t)
        x[n] += env * sum(math.sin(2 * math.pi * f * t) for f in OCTAVES)
    peak = max(abs(v) for v in x)
    noise = peak * 10 ** (FLOOR_DB / 20)
    return [v + noise * rng.gauss(0.0, 1.0) for v in x]


def main():
    ch1 = channel(1.0, 1)
    ch2 = channel(0.5, 2)
    scale = PEAK / max(max(abs(v) for v in ch1), max(abs(v) for v in ch2))
    out = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "rat", "room_decay_stereo.wav")
    frames = bytearray()
    for a, b in zip(ch1, ch2):
        frames += struct.pack("<hh", int(round(a * scale * 32767)), int(round(b * scale * 32767)))
    with wave.open(out, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(FS)
        w.writeframes(bytes(frames))


if __name__ == "__main__":
    main()
