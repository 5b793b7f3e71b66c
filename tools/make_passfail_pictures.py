#!/usr/bin/env python3
"""Writes res/chart/passed.bmp and res/chart/failed.bmp: pale backgrounds with the word in large
letters, stretched over a chart's panel behind the axes when the limit test shows its result."""
import os
import struct
import sys

FONT = {  # 5 x 7 glyphs
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
}


def picture(word, background, ink, width=200, height=150, scale=4):
    rows = [[background] * width for _ in range(height)]
    text_w = len(word) * 6 * scale - scale
    x0 = (width - text_w) // 2
    y0 = height - 7 * scale - 6   # low on the panel, below most curves' titles
    for k, ch in enumerate(word):
        for gy, line in enumerate(FONT[ch]):
            for gx, bit in enumerate(line):
                if bit == "1":
                    for dy in range(scale):
                        for dx in range(scale):
                            rows[y0 + gy * scale + dy][x0 + (k * 6 + gx) * scale + dx] = ink
    stride = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):   # bottom-up
        line = bytearray()
        for (r, g, b) in rows[y]:
            line += bytes((b, g, r))
        line += b"\0" * (stride - width * 3)
        data += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + bytes(data)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "res", "chart")
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "passed.bmp"), "wb") as f:
        f.write(picture("PASSED", (232, 248, 232), (120, 200, 120)))
    with open(os.path.join(out, "failed.bmp"), "wb") as f:
        f.write(picture("FAILED", (255, 232, 232), (220, 110, 110)))


if __name__ == "__main__":
    main()
