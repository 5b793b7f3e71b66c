#!/usr/bin/python3
"""Reference draws of the matrix runtime's normal generator (tests/mlib/SpecialTest.cpp).

An independent implementation of the generator's definition: the state is seeded by
splitmix64, uniform bits come from xoshiro256**, a double in [-1, 1) is 2 * (bits >> 11) * 2^-53 - 1,
and Marsaglia's polar method turns accepted points of the unit disc into two normal draws
(u * f first, then v * f) with f = sqrt(-2 log(s) / s). The logarithm is the runtime's own:
frexp reduction to [sqrt(0.5), sqrt(2)), 2 atanh(t) by its odd series to t^27 in Horner form,
plus e * ln2 in two parts. Python floats are IEEE doubles without fused operations, so the
printed numbers are those the C++ code must give bit for bit.

Run: python3 tools/mlib_randn_ref.py
"""
import math

MASK = (1 << 64) - 1


def splitmix_state(seed):
    s = seed
    out = []
    for _ in range(4):
        s = (s + 0x9E3779B97F4A7C15) & MASK
        z = s
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
        out.append(z ^ (z >> 31))
    return out


def rotl(x, k):
    return ((x << k) | (x >> (64 - k))) & MASK


class Xoshiro:
    def __init__(self, seed):
        self.s = splitmix_state(seed)

    def next(self):
        s = self.s
        result = (rotl((s[1] * 5) & MASK, 7) * 9) & MASK
        t = (s[1] << 17) & MASK
        s[2] ^= s[0]
        s[3] ^= s[1]
        s[1] ^= s[2]
        s[0] ^= s[3]
        s[2] ^= t
        s[3] = rotl(s[3], 45)
        return result


def portable_log(x):
    m, e = math.frexp(x)
    if m < 0.70710678118654752440:
        m *= 2.0
        e -= 1
    t = (m - 1.0) / (m + 1.0)
    t2 = t * t
    p = 1.0 / 27.0
    for k in range(25, 0, -2):
        p = p * t2 + 1.0 / k
    ln2_hi = 6.93147180369123816490e-01
    ln2_lo = 1.90821492927058770002e-10
    de = float(e)
    return de * ln2_hi + (2.0 * t * p + de * ln2_lo)


def normals(seed, count):
    g = Xoshiro(seed)
    out = []
    while len(out) < count:
        while True:
            u = 2.0 * (float(g.next() >> 11) * 2.0 ** -53) - 1.0
            v = 2.0 * (float(g.next() >> 11) * 2.0 ** -53) - 1.0
            s = u * u + v * v
            if 0.0 < s < 1.0:
                break
        f = math.sqrt(-2.0 * portable_log(s) / s)
        out.append(u * f)
        out.append(v * f)
    return out[:count]


def main():
    # The logarithm itself against the C library's, as a sanity check of the transcription.
    worst = max(abs(portable_log(x) - math.log(x)) / abs(math.log(x))
                for x in [1e-300, 1e-10, 0.001, 0.3, 0.5, 0.7, 0.9, 0.999999])
    print("// largest relative difference of the portable log from math.log: %.3g" % worst)
    for seed in (0, 12345):
        print("// seed %d, first 8 draws" % seed)
        print("{" + ", ".join("%.17g" % v for v in normals(seed, 8)) + "}")


if __name__ == "__main__":
    main()
