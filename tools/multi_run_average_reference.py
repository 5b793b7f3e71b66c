#!/usr/bin/python3
"""Reference values for the exponential average of a continuous ("Multi") run.

Input: the block spectra a run showed, one line per block, in dB at a few frequencies, with the
run's block length L (samples), sampling frequency fs (Hz) and time constant tau (s):

    L 16383
    fs 48000
    tau 1.0
    freq f1 f2 ...
    block y1 y2 ...      (one line per block, in the order the run showed them)

Output: the same header, then one line "average z1 z2 ..." per block: what the plot shows after
that block when it averages with the time constant. The average runs over power:

    p_k = 10^(y_k / 10),  b_1 = p_1,  b_k = a b_(k-1) + (1 - a) p_k,  a = exp(-L / fs / tau),
    z_k = 10 log10(b_k)

computed here as a first-order IIR filter (scipy.signal.lfilter) over the blocks.

Usage: tools/multi_run_average_reference.py blocks.txt > reference.txt
"""
import sys

import numpy as np
from scipy.signal import lfilter


def read_blocks(path):
    header = {}
    freq = None
    blocks = []
    with open(path, encoding="ascii") as f:
        for line in f:
            parts = line.split()
            if not parts or parts[0].startswith("#"):
                continue
            key, values = parts[0], parts[1:]
            if key in ("L", "fs", "tau"):
                header[key] = float(values[0])
            elif key == "freq":
                freq = np.array([float(v) for v in values])
            elif key == "block":
                blocks.append([float(v) for v in values])
            else:
                raise ValueError(f"{path}: unknown line {key!r}")
    for key in ("L", "fs", "tau"):
        if key not in header:
            raise ValueError(f"{path}: no {key} line")
    if freq is None or not blocks:
        raise ValueError(f"{path}: no frequencies or no blocks")
    y = np.array(blocks)
    if y.shape[1] != freq.size:
        raise ValueError(f"{path}: blocks and frequencies differ in length")
    return header, freq, y


def exponential_average_db(y_db, a):
    power = 10.0 ** (y_db / 10.0)
    # The first block starts the average as it stands: b_1 = (1 - a) p_1 + zi = p_1.
    zi = a * power[0:1, :]
    averaged, _ = lfilter([1.0 - a], [1.0, -a], power, axis=0, zi=zi)
    return 10.0 * np.log10(averaged)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    header, freq, y = read_blocks(sys.argv[1])
    a = float(np.exp(-header["L"] / header["fs"] / header["tau"]))
    z = exponential_average_db(y, a)
    out = sys.stdout
    out.write("# exponential average of the blocks of %s, a = exp(-L/fs/tau) = %.12f\n" % (sys.argv[1], a))
    out.write("L %d\nfs %.17g\ntau %.17g\n" % (header["L"], header["fs"], header["tau"]))
    out.write("freq " + " ".join("%.17g" % v for v in freq) + "\n")
    for row in z:
        out.write("average " + " ".join("%.10f" % v for v in row) + "\n")


if __name__ == "__main__":
    main()
