#!/usr/bin/python3
"""Calls libskardel.so from Python through ctypes, as an outside program would.

Usage: dll_racpar_ctypes.py <path of libskardel.so>
Uses the standard library only. The test signal is decaying noise from the same small
generator as the C++ tests (tests/skardel/SyntheticResponse.h).
"""
import ctypes
import os
import sys
import tempfile

EXPORT = "_Z10dll_racparPdS_idiiibiiPcS0_"


def lcg_noise(n, seed):
    s = seed
    out = []
    for _ in range(n):
        s = (69069 * s + 1) % 4294967296
        out.append(s / 4294967296.0 - 0.5)
    return out


def synth_response(fs, n, delay, T, floor_level, seed):
    u = lcg_noise(n, seed)
    v = lcg_noise(n, seed + 7)
    h = []
    for k in range(n):
        env = 0.0 if k < delay else 10.0 ** (-3.0 * (k - delay) / fs / T)
        h.append(u[k] * env + floor_level * v[k])
    return h


def read_table(path):
    with open(path, "r", encoding="ascii") as f:
        lines = f.read().split("\n")
    assert lines[-1] == "", "the file must end with a line end"
    return lines[:-1]


def fields(line):
    return [None if x == "" else float(x) for x in line.split("\t")[1:]]


def main():
    lib = ctypes.CDLL(sys.argv[1])
    fn = getattr(lib, EXPORT)
    fn.restype = ctypes.c_int
    fn.argtypes = [ctypes.POINTER(ctypes.c_double), ctypes.POINTER(ctypes.c_double), ctypes.c_int,
                   ctypes.c_double, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_bool, ctypes.c_int,
                   ctypes.c_int, ctypes.c_char_p, ctypes.c_char_p]
    failures = []

    def check(cond, what):
        if not cond:
            failures.append(what)

    with tempfile.TemporaryDirectory() as work:
        os.chdir(work)

        # T = 1 s at 48 kHz, starting at sample 1001; the default file name.
        h = synth_response(48000.0, 96000, 1000, 1.0, 1e-4, 12345)
        buf = (ctypes.c_double * len(h))(*h)
        rc = fn(buf, None, len(h), 48000.0, 1, 2, 20, False, 0, 0, b"python decay", None)
        check(rc == 0, "48 kHz call returns 0 (got %d)" % rc)
        lines = read_table("rap.txt")
        check(lines[0] == "python decay", "first line is the name")
        check(lines[-1] == "r(m)\t7.15", "last line is r(m)\\t7.15 (got %r)" % lines[-1])
        freqs = fields([l for l in lines if l.startswith("F(Hz)\t")][0])
        t30 = fields([l for l in lines if l.startswith("T30(s)\t")][0])
        check(len(freqs) == 9, "nine bands at 48 kHz")
        for f, t in zip(freqs, t30):
            if 250 <= f <= 4000:
                check(t is not None and abs(t - 1.0) <= 0.05, "T30 at %g Hz is 1.00 s (got %r)" % (f, t))

        # 44.1 kHz: the 16 kHz band is dropped.
        h44 = synth_response(44100.0, 88200, 1000, 1.0, 1e-4, 12345)
        buf44 = (ctypes.c_double * len(h44))(*h44)
        rc = fn(buf44, None, len(h44), 44100.0, 1, 2, 20, False, 0, 0, b"44.1", b"r44.txt")
        check(rc == 0, "44.1 kHz call returns 0")
        freqs = fields([l for l in read_table("r44.txt") if l.startswith("F(Hz)\t")][0])
        check(len(freqs) == 8, "eight bands at 44.1 kHz (got %d)" % len(freqs))

        # No samples: no file, a non-zero result.
        rc = fn(buf, None, 0, 48000.0, 1, 2, 20, False, 0, 0, b"empty", b"none.txt")
        check(rc != 0, "n = 0 returns non-zero")
        check(not os.path.exists("none.txt"), "n = 0 writes no file")

        os.chdir("/")

    for f in failures:
        print("FAIL:", f)
    if failures:
        sys.exit(1)
    print("dll_racpar through ctypes: all checks passed")


if __name__ == "__main__":
    main()
