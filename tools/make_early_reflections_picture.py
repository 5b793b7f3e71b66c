#!/usr/bin/env python3
"""Writes res/chart/EarlyReflections.bmp: the guide drawn over an impulse response on a dB axis
when "Display picture for early reflections" is on. The program stretches it over the rectangle
from 7 before to 123 after the first peak (time axis, milliseconds) and from 17 dB above to 37 dB
below it, and leaves its pure white clear, so only the marks cover the curve: the direct sound at
the peak, the 50 ms and 80 ms limits of the early energy (clarity C50 and C80) and the names of the
two parts.

Drawn anti-aliased at 6 pixels per millisecond and per dB, so that the smooth stretch the chart
applies keeps the lines and letters clean at the sizes plots are shown in. The letters are DejaVu
Sans (Debian's fonts-dejavu-core), read and filled here without further packages; each label sits
on an almost-white plate (not the clear white), so that it stays readable over the curve.
Usage: tools/make_early_reflections_picture.py [output folder] [font file]"""
import math
import os
import struct
import sys

SCALE = 6                                   # pixels per millisecond and per dB
WIDTH, HEIGHT = 130 * SCALE, 54 * SCALE
PEAK_X, PEAK_Y = 7 * SCALE, 17 * SCALE      # the first peak: 7 ms from the left, 17 dB from the top
WHITE = (255, 255, 255)                     # clear: the chart masks exactly this colour
PLATE = (252, 252, 250)                     # behind the labels: opaque, looks white
INK = (30, 80, 160)
GUIDE = (105, 105, 105)
FONT_PX = 14                                # the letters' em size in pixels
SUB = 5                                     # sub-scanlines per pixel row


# ---- TrueType outlines -------------------------------------------------------------------------

class Font:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = data = f.read()
        num = struct.unpack_from(">H", data, 4)[0]
        self.tables = {}
        for i in range(num):
            tag, _, off, length = struct.unpack_from(">4sIII", data, 12 + 16 * i)
            self.tables[tag.decode("latin-1")] = (off, length)
        head = self.tables["head"][0]
        self.units = struct.unpack_from(">H", data, head + 18)[0]
        self.long_loca = struct.unpack_from(">h", data, head + 50)[0] == 1
        self.metrics = struct.unpack_from(">H", data, self.tables["hhea"][0] + 34)[0]
        self.cmap = self._read_cmap()

    def _read_cmap(self):
        data = self.data
        base = self.tables["cmap"][0]
        count = struct.unpack_from(">H", data, base + 2)[0]
        for i in range(count):
            platform, encoding, off = struct.unpack_from(">HHI", data, base + 4 + 8 * i)
            sub = base + off
            if platform == 3 and encoding == 1 and struct.unpack_from(">H", data, sub)[0] == 4:
                seg = struct.unpack_from(">H", data, sub + 6)[0] // 2
                ends = struct.unpack_from(">%dH" % seg, data, sub + 14)
                starts = struct.unpack_from(">%dH" % seg, data, sub + 16 + 2 * seg)
                deltas = struct.unpack_from(">%dh" % seg, data, sub + 16 + 4 * seg)
                range_at = sub + 16 + 6 * seg
                ranges = struct.unpack_from(">%dH" % seg, data, range_at)
                table = {}
                for k in range(seg):
                    for c in range(starts[k], min(ends[k], 0x7f) + 1):
                        if ranges[k] == 0:
                            g = (c + deltas[k]) & 0xFFFF
                        else:
                            at = range_at + 2 * k + ranges[k] + 2 * (c - starts[k])
                            g = struct.unpack_from(">H", data, at)[0]
                            g = (g + deltas[k]) & 0xFFFF if g else 0
                        table[chr(c)] = g
                return table
        raise ValueError("the font has no Unicode character map")

    def advance(self, glyph):
        hmtx = self.tables["hmtx"][0]
        return struct.unpack_from(">H", self.data, hmtx + 4 * min(glyph, self.metrics - 1))[0]

    def _glyph_range(self, glyph):
        loca = self.tables["loca"][0]
        if self.long_loca:
            a, b = struct.unpack_from(">II", self.data, loca + 4 * glyph)
        else:
            a, b = (2 * v for v in struct.unpack_from(">HH", self.data, loca + 2 * glyph))
        return self.tables["glyf"][0] + a, b - a

    def contours(self, glyph, dx=0, dy=0):
        """The glyph's closed outlines as lists of (x, y) in font units, curves flattened."""
        at, length = self._glyph_range(glyph)
        if length == 0:
            return []
        data = self.data
        n = struct.unpack_from(">h", data, at)[0]
        if n < 0:   # composite: the parts, moved by their offsets
            out = []
            p = at + 10
            while True:
                flags, part = struct.unpack_from(">HH", data, p)
                p += 4
                if flags & 1:
                    ox, oy = struct.unpack_from(">hh", data, p)
                    p += 4
                else:
                    ox, oy = struct.unpack_from(">bb", data, p)
                    p += 2
                p += 2 if flags & 8 else 4 if flags & 0x40 else 8 if flags & 0x80 else 0
                out += self.contours(part, dx + ox, dy + oy)
                if not flags & 0x20:
                    return out
        ends = struct.unpack_from(">%dH" % n, data, at + 10)
        p = at + 10 + 2 * n
        p += 2 + struct.unpack_from(">H", data, p)[0]
        total = ends[-1] + 1
        flags = []
        while len(flags) < total:
            f = data[p]
            p += 1
            flags.append(f)
            if f & 8:
                flags += [f] * data[p]
                p += 1
        coords = []
        for short_bit, same_bit in ((2, 16), (4, 32)):
            v, values = 0, []
            for f in flags:
                if f & short_bit:
                    d = data[p]
                    p += 1
                    v += d if f & same_bit else -d
                elif not f & same_bit:
                    v += struct.unpack_from(">h", data, p)[0]
                    p += 2
                values.append(v)
            coords.append(values)
        points = [(coords[0][i] + dx, coords[1][i] + dy, flags[i] & 1) for i in range(total)]
        out, start = [], 0
        for end in ends:
            out.append(flatten(points[start:end + 1]))
            start = end + 1
        return out


def flatten(points):
    """A closed TrueType contour (on- and off-curve points) as a polygon."""
    if not any(on for _, _, on in points):
        points = [((points[i][0] + points[i - 1][0]) / 2, (points[i][1] + points[i - 1][1]) / 2, 1)
                  for i in range(len(points))]
    k = next(i for i, pt in enumerate(points) if pt[2])
    points = points[k:] + points[:k] + [points[k]]
    poly = [points[0][:2]]
    control = None
    for x, y, on in points[1:]:
        if on:
            if control is None:
                poly.append((x, y))
            else:
                poly += quadratic(poly[-1], control, (x, y))
                control = None
        elif control is None:
            control = (x, y)
        else:
            mid = ((control[0] + x) / 2, (control[1] + y) / 2)
            poly += quadratic(poly[-1], control, mid)
            control = (x, y)
    return poly


def quadratic(p0, c, p1, steps=8):
    return [((1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * c[0] + t * t * p1[0],
             (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * c[1] + t * t * p1[1])
            for t in (i / steps for i in range(1, steps + 1))]


# ---- drawing -----------------------------------------------------------------------------------

class Canvas:
    def __init__(self):
        self.rows = [[list(WHITE) for _ in range(WIDTH)] for _ in range(HEIGHT)]

    def fill(self, polygons, colour):
        """Fills the polygons (pixel coordinates, non-zero winding) anti-aliased: exact coverage
        across, SUB sub-scanlines down."""
        edges = []
        for poly in polygons:
            for i in range(len(poly)):
                (x0, y0), (x1, y1) = poly[i - 1], poly[i]
                if y0 != y1:
                    edges.append((x0, y0, x1, y1, 1 if y1 > y0 else -1))
        if not edges:
            return
        top = max(0, int(math.floor(min(min(e[1], e[3]) for e in edges))))
        bottom = min(HEIGHT - 1, int(math.ceil(max(max(e[1], e[3]) for e in edges))))
        for row in range(top, bottom + 1):
            cover = {}
            for s in range(SUB):
                y = row + (s + 0.5) / SUB
                hits = []
                for x0, y0, x1, y1, w in edges:
                    if (y0 <= y < y1) or (y1 <= y < y0):
                        hits.append((x0 + (y - y0) * (x1 - x0) / (y1 - y0), w))
                hits.sort()
                winding = 0
                for i, (x, w) in enumerate(hits):
                    winding += w
                    if winding != 0 and i + 1 < len(hits):
                        span(cover, x, hits[i + 1][0], 1.0 / SUB)
            line = self.rows[row]
            for x, a in cover.items():
                if 0 <= x < WIDTH and a > 0:
                    a = min(a, 1.0)
                    px = line[x]
                    for c in range(3):
                        px[c] = px[c] * (1 - a) + colour[c] * a

    def rect(self, x0, y0, x1, y1, colour):
        self.fill([[(x0, y0), (x1, y0), (x1, y1), (x0, y1)]], colour)

    def line(self, x0, y0, x1, y1, width, colour):
        dx, dy = x1 - x0, y1 - y0
        n = math.hypot(dx, dy)
        ox, oy = -dy / n * width / 2, dx / n * width / 2
        self.fill([[(x0 + ox, y0 + oy), (x1 + ox, y1 + oy), (x1 - ox, y1 - oy), (x0 - ox, y0 - oy)]], colour)

    def dashed(self, x, y0, y1, width, colour, dash=14, gap=9):
        y = y0
        while y < y1:
            self.rect(x - width / 2, y, x + width / 2, min(y + dash, y1), colour)
            y += dash + gap

    def arrow_head(self, x, y, direction, colour, size=10):
        self.fill([[(x, y), (x - direction * size, y - size * 0.5), (x - direction * size, y + size * 0.5)]], colour)

    def bmp(self):
        stride = (WIDTH * 3 + 3) & ~3
        data = bytearray()
        for row in reversed(self.rows):   # bottom-up
            for r, g, b in row:
                data += bytes((round(b), round(g), round(r)))
            data += b"\0" * (stride - WIDTH * 3)
        header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        return header + info + bytes(data)


def span(cover, xa, xb, weight):
    """Adds weight times the part of each pixel column that [xa, xb) covers."""
    xa, xb = max(xa, 0.0), min(xb, float(WIDTH))
    if xb <= xa:
        return
    first, last = int(xa), int(xb - 1e-9)
    for x in range(first, last + 1):
        covered = min(xb, x + 1) - max(xa, x)
        cover[x] = cover.get(x, 0.0) + covered * weight


class Text:
    def __init__(self, font, size):
        self.font, self.size = font, size
        self.k = size / font.units

    def width(self, s):
        return sum(self.font.advance(self.font.cmap[ch]) for ch in s) * self.k

    def draw(self, canvas, s, x, baseline, colour, plate=True):
        """The string with its left end at x on the baseline; on a plate unless told not to."""
        if plate:
            pad = 0.25 * self.size
            canvas.rect(x - pad, baseline - 0.78 * self.size - pad / 2,
                        x + self.width(s) + pad, baseline + 0.22 * self.size + pad / 2, PLATE)
        polygons = []
        for ch in s:
            g = self.font.cmap[ch]
            for contour in self.font.contours(g):
                polygons.append([(x + px * self.k, baseline - py * self.k) for px, py in contour])
            x += self.font.advance(g) * self.k
        canvas.fill(polygons, colour)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "res", "chart")
    font_path = sys.argv[2] if len(sys.argv) > 2 else "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    canvas = Canvas()
    text = Text(Font(font_path), FONT_PX)
    ms = lambda t: PEAK_X + t * SCALE          # the pixel column t milliseconds after the peak

    # The plot's vertical axis seldom reaches far above the peak: the labels stand just below its
    # level, where the curve has already fallen away from them, the direct sound's line alone
    # reaches up past the peak.
    labels = PEAK_Y + 4 * SCALE                # baseline of the top labels, 4 dB below the peak
    top, bottom = labels + 6, HEIGHT - 2 * SCALE
    canvas.line(ms(0), PEAK_Y - 8 * SCALE, ms(0), bottom, 3, INK)
    text.draw(canvas, "Direct sound", ms(0) + 8, labels, INK)
    # The limits of the early energy.
    for t in (50, 80):
        canvas.dashed(ms(t), top, bottom, 2, GUIDE)
        label = "%d ms" % t
        text.draw(canvas, label, ms(t) - text.width(label) / 2, labels, GUIDE)
    # The early part, from the direct sound to 80 ms, and the late part after it, near the bottom.
    y = bottom - 3 * SCALE
    canvas.line(ms(0) + 3, y, ms(80) - 3, y, 2, INK)
    canvas.arrow_head(ms(0) + 3, y, -1, INK)
    canvas.arrow_head(ms(80) - 3, y, 1, INK)
    label = "Early reflections"
    text.draw(canvas, label, ms(25) - text.width(label) / 2, y - 8, INK)   # clear of the 50 ms line
    canvas.line(ms(80) + 3, y, ms(115), y, 2, GUIDE)
    canvas.arrow_head(ms(115), y, 1, GUIDE)
    text.draw(canvas, "Late", ms(80) + 10, y - 8, GUIDE)

    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "EarlyReflections.bmp"), "wb") as f:
        f.write(canvas.bmp())


if __name__ == "__main__":
    main()
