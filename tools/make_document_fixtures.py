#!/usr/bin/env python3
"""Makes the document tests' fixtures and the MLSSA setup resource from the documented layouts.

Run from the repository root: python3 tools/make_document_fixtures.py
Everything is written field by field with struct, independent of the program's own writers.
"""
import math
import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "tests", "data", "core", "document")
RES = os.path.join(ROOT, "res")
BLOCK = 726


def mlssa_setup():
    # Signature -9030 and a zero block: the program only copies the block and sets its fields.
    return struct.pack("<i", -9030) + bytes(BLOCK)


def tim(samples, interval_ms, kind, title, comment):
    head = struct.pack("<ihfi", -21555, kind, interval_ms, len(samples))
    data = struct.pack("<%df" % len(samples), *samples)
    t = title.encode("ascii")[:79].ljust(80, b"\0")
    c = comment.encode("ascii")[:59].ljust(60, b"\0")
    return head + data + t + c + bytes(BLOCK)


def write(name, data, mode="wb"):
    with open(os.path.join(OUT, name), mode) as f:
        f.write(data)


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(RES, "MLSSAsetupFile.set"), "wb") as f:
        f.write(mlssa_setup())

    # 1023 samples at 48 kHz: a decaying 1 kHz tone, sample i = 0.5^(i/100) sin(2 pi 1000 i / 48000).
    n = 1023
    samples = [0.5 ** (i / 100.0) * math.sin(2 * math.pi * 1000 * i / 48000.0) for i in range(n)]
    write("tone1023.tim", tim(samples, 1000.0 / 48000.0, 1, "Room 1", "speaker A"))

    # Norsonic exports: time step 1e-4 s (10 kHz); channel 1 = i, channel 2 = -i / 2.
    header = 'Norsonic RTA export\r\nInstrument: Nor140\r\n%s"Time [s]","Ch1 [Pa]"\r\nunit line\r\nsecond unit line\r\n'
    one = header % ""
    two = header % "Channel 2: Pa\r\n"
    for i in range(5):
        one += " %.6f,%g\r\n" % (i * 1e-4, i)
        two += " %.6f,%g,%.6f,%g\r\n" % (i * 1e-4, i, i * 1e-4, -i / 2.0)
    write("norsonic1.txt", (one + "\r\n").encode("ascii"))
    write("norsonic2.txt", (two + "\r\n").encode("ascii"))
    # A time step that goes backwards: no sampling frequency can come of it.
    back = header % ""
    for t in (0.0003, 0.0002, 0.0001):
        back += " %.6f,1\r\n" % t
    write("norsonic_backwards.txt", back.encode("ascii"))
    write("numbers.txt", b"0.5 -0.25\n1e-3\t2\n")
    write("words.txt", b"no numbers in here\n")

    # Column data: header f / Left / Right and three rows, CRLF line ends.
    write("columns.txt", b"Frequency data\r\nf\tLeft\tRight\r\n100\t1\t2\r\n200\t3\t4\r\n400\t5\t6\r\n")


if __name__ == "__main__":
    main()
