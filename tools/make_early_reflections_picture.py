#!/usr/bin/env python3
"""Writes res/chart/EarlyReflections.bmp: the guide drawn over an impulse response on a dB axis
when "Display picture for early reflections" is on. The program stretches it over the rectangle
from 7 before to 123 after the first peak (time axis) and from 17 dB above to 37 dB below it, and
leaves its white clear, so only the marks cover the curve: the direct sound at the peak, the 50 ms
and 80 ms limits of the early energy (clarity C50 and C80) and the names of the two parts."""
import os
import struct
import sys

FONT = {  # 5 x 7 glyphs
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    " ": ["00000"] * 7,
}

# 3 pixels per unit across (130 units), 3 per dB down (54 dB).
PX, PY = 3, 3
WIDTH, HEIGHT = 130 * PX, 54 * PY
PEAK_X, ZERO_Y = 7 * PX, 17 * PY
WHITE = (255, 255, 255)
INK = (40, 90, 160)
GUIDE = (120, 120, 120)


def bmp(rows):
    stride = (WIDTH * 3 + 3) & ~3
    data = bytearray()
    for y in range(HEIGHT - 1, -1, -1):   # bottom-up
        line = bytearray()
        for (r, g, b) in rows[y]:
            line += bytes((b, g, r))
        line += b"\0" * (stride - WIDTH * 3)
        data += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + bytes(data)


def main():
    rows = [[WHITE] * WIDTH for _ in range(HEIGHT)]

    def dot(x, y, c):
        if 0 <= x < WIDTH and 0 <= y < HEIGHT:
            rows[y][x] = c

    def vline(x, y0, y1, c, dashed=False):
        for y in range(y0, y1):
            if not dashed or (y // 6) % 2 == 0:
                dot(x, y, c)
                dot(x + 1, y, c)

    def text(s, x, y, c, scale=2):
        for k, ch in enumerate(s):
            for gy, line in enumerate(FONT[ch]):
                for gx, bit in enumerate(line):
                    if bit == "1":
                        for dy in range(scale):
                            for dx in range(scale):
                                dot(x + (k * 6 + gx) * scale + dx, y + gy * scale + dy, c)

    def text_width(s, scale=2):
        return len(s) * 6 * scale - scale

    top, bottom = 22, HEIGHT - 4
    vline(PEAK_X, top, bottom, INK)                        # the direct sound
    for ms in (50, 80):
        x = PEAK_X + ms * PX
        vline(x, top, bottom, GUIDE, dashed=True)
        label = "%d MS" % ms
        text(label, x - text_width(label) // 2, 4, GUIDE)
    text("DIRECT", PEAK_X + 4, ZERO_Y - 18, INK)
    # The early part between the direct sound and 80 ms, with an arrow line across it.
    y = bottom - 22
    for x in range(PEAK_X + 2, PEAK_X + 80 * PX):
        dot(x, y, INK)
    for d in range(1, 6):
        dot(PEAK_X + 2 + d, y - d, INK)
        dot(PEAK_X + 2 + d, y + d, INK)
        dot(PEAK_X + 80 * PX - d, y - d, INK)
        dot(PEAK_X + 80 * PX - d, y + d, INK)
    label = "EARLY REFLECTIONS"
    text(label, PEAK_X + (80 * PX - text_width(label)) // 2, y + 6, INK)
    text("LATE", PEAK_X + 80 * PX + 10, y + 6, GUIDE)

    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "res", "chart")
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "EarlyReflections.bmp"), "wb") as f:
        f.write(bmp(rows))


if __name__ == "__main__":
    main()
