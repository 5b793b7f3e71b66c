#!/usr/bin/python3
"""Writes the WAV fixtures of the sample-format level tests with numpy, scipy and Python's own
`wave` module, so the reader is checked against files an independent writer made: the same
1 kHz sine of amplitude 0.5 (48 kHz, 480 samples, whole periods) as 16-bit PCM, 24-bit PCM,
32-bit float and 64-bit float, and two damaged float files (a NaN, an infinity). Run once from
the repository root; the files are committed under tests/data/core/."""
import wave

import numpy as np
from scipy.io import wavfile

OUT = "tests/data/core/"
RATE = 48000
n = np.arange(480)
sine = 0.5 * np.sin(2 * np.pi * 1000 * n / RATE)

wavfile.write(OUT + "sine_pcm16.wav", RATE, np.round(sine * 32768).astype(np.int16))
wavfile.write(OUT + "sine_float32.wav", RATE, sine.astype(np.float32))
wavfile.write(OUT + "sine_float64.wav", RATE, sine.astype(np.float64))

# scipy writes no 24-bit PCM: the three low bytes of each little-endian 32-bit value.
pcm24 = np.round(sine * 8388608).astype("<i4")
with wave.open(OUT + "sine_pcm24.wav", "wb") as w:
    w.setnchannels(1)
    w.setsampwidth(3)
    w.setframerate(RATE)
    w.writeframes(pcm24.view(np.uint8).reshape(-1, 4)[:, :3].tobytes())

damaged = sine.astype(np.float32)
damaged[100] = np.nan
wavfile.write(OUT + "sine_float32_nan.wav", RATE, damaged)
damaged = sine.astype(np.float64)
damaged[7] = np.inf
wavfile.write(OUT + "sine_float64_inf.wav", RATE, damaged)
