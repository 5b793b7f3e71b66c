#!/usr/bin/python3
"""Reference values of the time window, phase and distance settings for
tests/data/shell/two_impulses.wav (tools/make_two_impulses_wav.py), made with scipy and numpy,
independently of the program. Prints the values tests/shell/PlotSettingsNumbersTest.cpp holds.

- Rectangular window 0-10 ms (samples 0..480), transform of the next power of two (512): the
  magnitude in dB over all bins 0..fs/2, its largest minus its smallest value.
- Rectangular window 0-100 ms (samples 0..4800, transform 8192): the same spread.
- The unwrapped phase of the 0-10 ms window less the 2 ms delay (+2*pi*f*0.002): its largest
  magnitude over the bins.
- The peak's distance at 1125 ft/s (342.9 m/s) in metres.
"""
import numpy as np
from scipy.io import wavfile

PATH = "tests/data/shell/two_impulses.wav"


def spectrum(x, fs, upper_ms):
    last = int(round(upper_ms * fs / 1000.0))
    cut = x[: last + 1]
    n = 1 << int(np.ceil(np.log2(len(cut))))
    h = np.fft.rfft(cut, n)
    f = np.arange(len(h)) * fs / n
    return f, h


def main():
    fs, data = wavfile.read(PATH)
    x = data.astype(float) / 32768.0
    _, h10 = spectrum(x, fs, 10.0)
    db10 = 20 * np.log10(np.abs(h10))
    print("spread 0-10 ms dB: %.12g" % (db10.max() - db10.min()))
    _, h100 = spectrum(x, fs, 100.0)
    db100 = 20 * np.log10(np.abs(h100))
    print("spread 0-100 ms dB: %.12f" % (db100.max() - db100.min()))
    f, h = spectrum(x, fs, 10.0)
    phase = np.unwrap(np.angle(h)) + 2 * np.pi * f * 0.002
    print("phase less 2 ms, largest |rad|: %.3g" % np.abs(phase).max())
    c = 1125 * 0.3048
    peak = int(np.argmax(np.abs(x)))
    print("speed of sound m/s: %.10g" % c)
    print("peak distance m: %.10g" % (peak / fs * c))


if __name__ == "__main__":
    main()
