#!/usr/bin/python3
"""Reference ratings for the ISO 717 tests (tests/building/), evaluated from the standards' own
definition, independently of the program's search.

ISO 717-1 / 717-2: the reference curve is shifted in 1 dB steps towards the measured curve until
the sum of unfavourable deviations over 100-3150 Hz is as large as possible but not more than
32.0 dB. Here every integer shift in a wide window is tried with exact decimal arithmetic
(fractions), and the best one is kept; no stepping from a start position.

Writes tests/data/building/iso717_airborne.txt and iso717_impact.txt:
  airborne: 21 band values of R (50-5000 Hz), Rw, then C, Ctr, C50-3150, C50-5000, C100-5000,
            Ctr,50-3150, Ctr,50-5000, Ctr,100-5000
  impact:   21 band values of L'nT (50-5000 Hz), L'nT,w, CI (100-2500 Hz), CI (50-2500 Hz)
Prints the worked examples of the standards and how many curves the old rounded-sum rule rates
differently.  Run:  python3 tools/iso717_reference.py
"""
import math
import os
import random
from fractions import Fraction as F

AIR_REF = [33, 36, 39, 42, 45, 48, 51, 52, 53, 54, 55, 56, 56, 56, 56, 56]     # 100-3150 Hz
# ISO 717-2 reference values, 100 ... 3150 Hz
IMP_REF = [62, 62, 62, 62, 62, 62, 61, 60, 59, 58, 57, 54, 51, 48, 45, 42]
# Spectra of ISO 717-1 (50 ... 5000 Hz; None outside the table)
C1 = [-40, -36, -33, -29, -26, -23, -21, -19, -17, -15, -13, -12, -11, -10, -9, -9, -9, -9, -9, None, None]
C1_5K = [-41, -37, -34, -30, -27, -24, -22, -20, -18, -16, -14, -13, -12, -11, -10, -10, -10, -10, -10, -10, -10]
CTR = [-25, -23, -21, -20, -20, -18, -16, -15, -14, -13, -12, -11, -9, -8, -9, -10, -11, -13, -15, -16, -18]


CURVES = 80


def airborne_shift(r16):
    """Largest reference position (value at 500 Hz) whose unfavourable sum is <= 32.0."""
    best = None
    for w in range(-200, 300):
        s = sum(max(F(0), F(ref - 52 + w) - r) for ref, r in zip(AIR_REF, r16))
        if s <= 32:
            best = w if best is None or w > best else best
    return best


def impact_rating(l16):
    """Lowest reference position (value at 500 Hz) whose unfavourable sum is <= 32.0."""
    best = None
    for w in range(-200, 300):
        s = sum(max(F(0), l - F(ref - 60 + w)) for ref, l in zip(IMP_REF, l16))
        if s <= 32:
            best = w if best is None or w < best else best
    return best


def old_rule_airborne(r16):
    def s(c):
        return sum(max(F(0), F(ref - c) - r) for ref, r in zip(AIR_REF, r16))
    c = 0
    if round_half_away(s(c)) > 32:
        while round_half_away(s(c)) > 32:
            c += 1
    elif round_half_away(s(c)) < 32:
        while round_half_away(s(c)) < 32:
            c -= 1
        if s(c) > 32:
            c += 1
    return 52 - c


def old_rule_impact(l16):
    def s(c):
        return sum(max(F(0), l - F(ref - c)) for ref, l in zip(IMP_REF, l16))
    c = 0
    if round_half_away(s(c)) > 32:
        while round_half_away(s(c)) > 32:
            c -= 1
    elif round_half_away(s(c)) < 32:
        while round_half_away(s(c)) < 32:
            c += 1
        if s(c) > 32:
            c -= 1
    return 60 - c


def round_half_away(x):
    return int(math.floor(x + F(1, 2))) if x >= 0 else -int(math.floor(-x + F(1, 2)))


def airborne_terms(r21, rw):
    def term(weights, lo, hi):
        x = sum(10 ** ((weights[k] - float(r21[k])) / 10) for k in range(lo, hi + 1))
        return round_half_away(F(-10 * math.log10(x) - rw))
    return [term(C1, 3, 18), term(CTR, 3, 18), term(C1, 0, 18), term(C1_5K, 0, 20),
            term(C1_5K, 3, 20), term(CTR, 0, 18), term(CTR, 0, 20), term(CTR, 3, 20)]


def impact_terms(l21, lnw):
    def lsum(lo, hi):
        return 10 * math.log10(sum(10 ** (float(l21[k]) / 10) for k in range(lo, hi + 1)))
    return [round_half_away(F(lsum(3, 17) - 15 - lnw)), round_half_away(F(lsum(0, 17) - 15 - lnw))]


def tenth(x):
    return F(round(x * 10), 10)


def fmt(v):
    return f"{float(v):.1f}" if isinstance(v, F) else str(v)


def main():
    # Worked examples of ISO 717-1 and ISO 717-2 (100-3150 Hz).
    r = [F(x) for x in "20.4 16.3 17.7 22.6 22.4 22.7 24.8 26.6 28.0 30.5 31.8 32.5 33.4 33.0 31.0 25.5".split()]
    rw = airborne_shift(r)
    x_c = -10 * math.log10(sum(10 ** ((C1[k + 3] - float(r[k])) / 10) for k in range(16)))
    x_tr = -10 * math.log10(sum(10 ** ((CTR[k + 3] - float(r[k])) / 10) for k in range(16)))
    print("airborne example: Rw", rw, "C", round(x_c - rw), "Ctr", round(x_tr - rw))
    ln = [F(x) for x in "62.1 63.2 63.5 66.2 68.5 70.0 71.7 73.1 73.8 73.5 73.8 73.3 73.1 73.0 72.4 71.2".split()]
    lnw = impact_rating(ln)
    lsum = 10 * math.log10(sum(10 ** (float(v) / 10) for v in ln[:15]))
    print("impact example: Lnw", lnw, "CI", round(lsum - 15 - lnw))

    rng = random.Random(717)
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "tests", "data", "building")
    os.makedirs(out, exist_ok=True)
    changed = 0
    with open(os.path.join(out, "iso717_airborne.txt"), "w") as f:
        for _ in range(CURVES):
            base, slope = rng.uniform(15, 45), rng.uniform(0.5, 2.5)
            r21 = [tenth(base + slope * k + rng.gauss(0, 3)) for k in range(21)]
            rw = airborne_shift(r21[3:19])
            changed += rw != old_rule_airborne(r21[3:19])
            f.write(" ".join(fmt(v) for v in r21) + "  " + " ".join(str(v) for v in [rw] + airborne_terms(r21, rw)) + "\n")
    print("airborne curves rated differently by the rounded-sum rule:", changed, "of", CURVES)
    changed = 0
    with open(os.path.join(out, "iso717_impact.txt"), "w") as f:
        for _ in range(CURVES):
            base, slope = rng.uniform(55, 80), rng.uniform(-1.5, 0.8)
            l21 = [tenth(base + slope * k + rng.gauss(0, 3)) for k in range(21)]
            lnw = impact_rating(l21[3:19])
            changed += lnw != old_rule_impact(l21[3:19])
            f.write(" ".join(fmt(v) for v in l21) + "  " + " ".join(str(v) for v in [lnw] + impact_terms(l21, lnw)) + "\n")
    print("impact curves rated differently by the rounded-sum rule:", changed, "of", CURVES)


if __name__ == "__main__":
    main()
