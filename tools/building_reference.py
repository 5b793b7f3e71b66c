#!/usr/bin/python3
"""Reference values for the building-acoustics and loudness tests (tests/building/).

Run once with Debian's python3-scipy; the printed values are committed in the tests:
  * loudness of a few spectra by a second, separate implementation of Zwicker's procedure
    (the calculation program of DIN 45631 / ISO 532 B), total loudness and a few samples of
    the specific-loudness pattern;
  * the third-octave levels that a 1 kHz tone at 40 dB SPL gives in a bank of analogue
    third-octave filters (order-3 Butterworth band-pass, the usual class of analysers), and
    its loudness, to compare with the definition 1 kHz at 40 dB = 1 sone;
  * the eight spectrum adaptation terms of ISO 717-1 for a measured R' curve.
"""
import math

import numpy as np
from scipy import signal

# ---- DIN 45631 / ISO 532 B -----------------------------------------------------------------
RAP = [45, 55, 65, 71, 80, 90, 100, 120]
DLL = [[-32, -24, -16, -10, -5, 0, -7, -3, 0, -2, 0],
       [-29, -22, -15, -10, -4, 0, -7, -2, 0, -2, 0],
       [-27, -19, -14, -9, -4, 0, -6, -2, 0, -2, 0],
       [-25, -17, -12, -9, -3, 0, -5, -2, 0, -2, 0],
       [-23, -16, -11, -7, -3, 0, -4, -1, 0, -1, 0],
       [-20, -14, -10, -6, -3, 0, -4, -1, 0, -1, 0],
       [-18, -12, -9, -6, -2, 0, -3, -1, 0, -1, 0],
       [-15, -10, -8, -4, -2, 0, -3, -1, 0, -1, 0]]
LTQ = [30, 18, 12, 8, 7, 6, 5, 4, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3]
A0 = [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -0.5, -1.6, -3.2, -5.4, -5.6, -4.0, -1.5, 2.0, 5.0, 12.0]
DDF = [0, 0, 0.5, 0.9, 1.2, 1.6, 2.3, 2.8, 3.0, 2.0, 0.0, -1.4, -2.0, -1.9, -1.0, 0.5, 3.0, 4.0, 4.3, 4.0]
DCB = [-0.25, -0.6, -0.8, -0.8, -0.5, 0, 0.5, 1.1, 1.5, 1.7, 1.8, 1.8, 1.7, 1.6, 1.4, 1.2, 0.8, 0.5, 0, -0.5]
ZUP = [0.9, 1.8, 2.8, 3.5, 4.4, 5.4, 6.6, 7.9, 9.2, 10.6, 12.3, 13.8, 15.2, 16.7, 18.1, 19.3, 20.6,
       21.8, 22.7, 23.6, 24.0]
RNS = [21.5, 18.0, 15.1, 11.5, 9.0, 6.1, 4.4, 3.1, 2.13, 1.36, 0.82, 0.42, 0.30, 0.22, 0.15, 0.10, 0.035, 0]
USL = [[13, 8.2, 6.3, 5.5, 5.5, 5.5, 5.5, 5.5], [9, 7.5, 6, 5.1, 4.5, 4.5, 4.5, 4.5],
       [7.8, 6.7, 5.6, 4.9, 4.4, 3.9, 3.9, 3.9], [6.2, 5.4, 4.6, 4, 3.5, 3.2, 3.2, 3.2],
       [4.5, 3.8, 3.6, 3.2, 2.9, 2.7, 2.7, 2.7], [3.7, 3, 2.8, 2.35, 2.2, 2.2, 2.2, 2.2],
       [2.9, 2.3, 2.1, 1.9, 1.8, 1.7, 1.7, 1.7], [2.4, 1.7, 1.5, 1.35, 1.3, 1.3, 1.3, 1.3],
       [1.95, 1.45, 1.3, 1.15, 1.1, 1.1, 1.1, 1.1], [1.5, 1.2, 0.94, 0.86, 0.82, 0.82, 0.82, 0.82],
       [0.72, 0.67, 0.64, 0.63, 0.62, 0.62, 0.62, 0.62], [0.59, 0.53, 0.51, 0.5, 0.42, 0.42, 0.42, 0.42],
       [0.4, 0.33, 0.26, 0.24, 0.22, 0.22, 0.22, 0.22], [0.27, 0.21, 0.2, 0.18, 0.17, 0.17, 0.17, 0.17],
       [0.16, 0.15, 0.14, 0.12, 0.11, 0.11, 0.11, 0.11], [0.12, 0.11, 0.1, 0.08, 0.08, 0.08, 0.08, 0.08],
       [0.09, 0.08, 0.07, 0.06, 0.06, 0.06, 0.06, 0.05], [0.06, 0.05, 0.03, 0.02, 0.02, 0.02, 0.02, 0.02]]


def loudness(lt, diffuse):
    """Zero-based transcription: returns (rounded N, unrounded N, 240 pattern samples)."""
    ti = []
    for i in range(11):
        j = next((r for r in range(7) if lt[i] <= RAP[r] - DLL[r][i]), 7)
        ti.append(10.0 ** (0.1 * (lt[i] + DLL[j][i])))
    groups = [sum(ti[0:6]), sum(ti[6:9]), sum(ti[9:11])]
    lcb = [10 * math.log10(g) if g > 0 else 0.0 for g in groups]
    nm = []
    for i in range(20):
        le = (lcb[i] if i < 3 else lt[i + 8]) - A0[i] + (DDF[i] if diffuse else 0.0)
        n = 0.0
        if le > LTQ[i]:
            le -= DCB[i]
            n = 0.0635 * 10 ** (0.025 * LTQ[i]) * ((0.75 + 0.25 * 10 ** (0.1 * (le - LTQ[i]))) ** 0.25 - 1)
            n = max(n, 0.0)
        nm.append(n)
    nm.append(0.0)
    nm[0] *= min(1.0, 0.4 + 0.32 * nm[0] ** 0.2)

    total, z1, n1, z, j = 0.0, 0.0, 0.0, 0.1, 0
    ns = []
    for i in range(21):
        zup = ZUP[i] + 0.0001
        ig = min(i, 8) - 1          # column of USL, zero-based
        while z1 < zup:
            if n1 > nm[i]:
                n2 = max(RNS[j], nm[i])
                dz = (n1 - n2) / USL[j][ig]
                z2 = z1 + dz
                if z2 > zup:
                    z2 = zup
                    dz = z2 - z1
                    n2 = n1 - dz * USL[j][ig]
                total += dz * (n1 + n2) / 2
                while z < z2:
                    ns.append(n1 - (z - z1) * USL[j][ig])
                    z += 0.1
            else:
                if n1 < nm[i]:
                    j = next(r for r in range(18) if RNS[r] < nm[i])
                z2, n2 = zup, nm[i]
                total += n2 * (z2 - z1)
                while z < z2:
                    ns.append(n2)
                    z += 0.1
            while j < 17 and n2 <= RNS[j]:
                j += 1
            z1, n1 = z2, n2
    if total < 0:
        rounded = 0.0
    elif total <= 16:
        rounded = math.floor(1000 * total + 0.5) / 1000
    else:
        rounded = math.floor(100 * total + 0.5) / 100
    return rounded, total, ns


CENTRES = [25, 31.5, 40, 50, 63, 80, 100, 125, 160, 200, 250, 315, 400, 500, 630, 800, 1000, 1250,
           1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500]


def tone_levels(freq, level):
    """Third-octave levels of a tone in a bank of order-3 Butterworth band-pass filters with
    exact base-10 centres and band edges at fm * 10^(+-1/20)."""
    out = []
    for k in range(len(CENTRES)):
        fm = 1000 * 10 ** ((k - 16) / 10)
        b, a = signal.butter(3, [2 * math.pi * fm * 10 ** (-1 / 20), 2 * math.pi * fm * 10 ** (1 / 20)],
                             btype='bandpass', analog=True)
        _, h = signal.freqs(b, a, worN=[2 * math.pi * freq])
        out.append(level + 20 * math.log10(abs(h[0])))
    return out


def show_loudness(name, lt):
    for diffuse in (False, True):
        rounded, total, ns = loudness(lt, diffuse)
        print(f"{name} {'diffuse' if diffuse else 'free'}: N = {rounded:.3f} (unrounded {total:.12f}),"
              f" {len(ns)} samples")
        print("  NS(10:10:240) =", ", ".join(f"{v:.12g}" for v in ns[9::10]))


def main():
    rng = np.random.default_rng(45631)
    show_loudness("flat 60 dB", [60.0] * 28)
    one = [-math.inf] * 28
    one[16] = 40.0
    show_loudness("1 kHz band 40 dB", one)
    # Two random spectra: a broadband noise with a falling slope, and a low-frequency hum.
    noise = [round(float(70 - 0.8 * k + rng.uniform(-6, 6)), 1) for k in range(28)]
    print("noise spectrum:", ", ".join(f"{v:g}" for v in noise))
    show_loudness("noise", noise)
    hum = [round(float(85 - 2.5 * abs(k - 4) + rng.uniform(-3, 3)), 1) for k in range(28)]
    print("hum spectrum:", ", ".join(f"{v:g}" for v in hum))
    show_loudness("hum", hum)

    # Flat spectra on either side of 16 sone, where the rounding changes from 3 to 2 decimals.
    for target in (15.996, 16.004):
        lo, hi = 30.0, 60.0
        for _ in range(80):
            mid = (lo + hi) / 2
            if loudness([mid] * 28, False)[1] < target:
                lo = mid
            else:
                hi = mid
        level = round(lo, 6)
        rounded, total, _ = loudness([level] * 28, False)
        print(f"flat {level:.6f} dB free: N = {rounded} (unrounded {total:.9f})")

    tone = tone_levels(1000.0, 40.0)
    print("1 kHz tone at 40 dB through order-3 third-octave filters:")
    print("  levels =", ", ".join(f"{v:.3f}" for v in tone))
    rounded3 = [round(v, 3) for v in tone]
    show_loudness("filtered 1 kHz tone", rounded3)

    # ---- ISO 717-1 adaptation terms ----------------------------------------------------------
    measured = [28.1, 30.4, 32.7, 35.2, 36.9, 38.0, 39.8, 41.3, 43.9, 46.2, 48.0, 50.4, 52.7, 54.9, 56.6,
                57.9, 58.3, 57.1, 55.2, 57.8, 60.3]
    airborne_terms("measured R'", measured)
    # A partition with its coincidence dip near 2.5 kHz, weak at 4-5 kHz and at the low end: the
    # terms of the enlarged ranges differ from those of 100-3150 Hz.
    dip = [18.4, 22.9, 27.5, 31.0, 33.8, 36.1, 39.4, 41.8, 44.0, 46.9, 48.8, 50.1, 51.6, 52.2, 50.3,
           46.8, 43.5, 40.2, 42.7, 33.0, 30.0]
    airborne_terms("coincidence dip", dip)
    # ---- ISO 717-2 ----------------------------------------------------------------------------
    impact = [58.3, 61.0, 63.7, 64.2, 65.0, 64.1, 63.3, 62.9, 62.0, 61.5, 60.7, 59.8, 58.9, 57.6, 55.9,
              53.8, 51.2, 48.9, 45.3, 42.6, 40.1]
    impact_terms("bare floor", impact)
    low_heavy = [72.5, 70.1, 68.0, 66.2, 64.9, 61.3, 58.4, 55.0, 52.7, 50.2, 48.8, 47.1, 45.0, 43.6, 41.9,
                 40.0, 38.3, 36.2, 34.0, 31.8, 29.5]
    impact_terms("floor with a soft covering", low_heavy)
    # Rising to a loud 3150 Hz band (a rattling covering): only the 50-2500 Hz and 100-2500 Hz
    # sums leave it out.
    rattle = [50.0, 52.0, 54.0, 55.0, 56.0, 57.0, 57.0, 58.0, 58.0, 59.0, 59.0, 60.0, 60.0, 61.0, 62.0,
              63.0, 64.0, 66.0, 74.0, 58.0, 55.0]
    impact_terms("rattling covering", rattle)

    # ---- the ratings of the plot windows, end to end ---------------------------------------------
    # ISO 717-1's worked example (100-3150 Hz) with bands below and above it, and ISO 717-2's.
    airborne = [16.0, 17.0, 18.0] + ISO717_1_EXAMPLE + [23.0, 23.0]
    airborne_terms("ISO 717-1 example, 50-5000 Hz", airborne)
    print("  largest unfavourable deviation at R'w 30:",
          max(r - 22 - x for r, x in zip(AIR_REF, airborne[3:19])))
    shifted = [r - 2.02 for r in AIR_REF]
    print("reference - 2.02 dB: sum at 52 =", round(sum(r - x for r, x in zip(AIR_REF, shifted)), 6))
    airborne_terms("reference - 2.02 dB", [40.0] * 3 + shifted + [60.0] * 2)
    impact = [60.0, 60.0, 60.0] + ISO717_2_EXAMPLE + [70.0, 68.0]
    impact_terms("ISO 717-2 example, 50-5000 Hz", impact)
    print("  largest deviation above the curve at L'n,w 79:",
          max(x - (r - 60 + 79) for r, x in zip(IMP_REF, impact[3:19])))
    # Equal levels in both rooms, absorption area 10 m^2: R' = 10 log10(S / 10).
    print("S = max(8, 400/7.5): R' = %.4f dB" % (10 * math.log10((400 / 7.5) / 10)))


def rnd(v):
    """Rounding to the nearest integer, halves away from zero."""
    return int(math.floor(abs(v) + 0.5)) * (1 if v >= 0 else -1)


ISO717_1_EXAMPLE = [20.4, 16.3, 17.7, 22.6, 22.4, 22.7, 24.8, 26.6, 28.0, 30.5, 31.8, 32.5, 33.4, 33.0, 31.0, 25.5]
ISO717_2_EXAMPLE = [62.1, 63.2, 63.5, 66.2, 68.5, 70.0, 71.7, 73.1, 73.8, 73.5, 73.8, 73.3, 73.1, 73.0, 72.4, 71.2]
AIR_REF = [33, 36, 39, 42, 45, 48, 51, 52, 53, 54, 55, 56, 56, 56, 56, 56]
SP1 = [-40, -36, -33, -29, -26, -23, -21, -19, -17, -15, -13, -12, -11, -10, -9, -9, -9, -9, -9]
SP1_5K = [-41, -37, -34, -30, -27, -24, -22, -20, -18, -16, -14, -13, -12, -11, -10, -10, -10, -10, -10,
          -10, -10]
SP2 = [-25, -23, -21, -20, -20, -18, -16, -15, -14, -13, -12, -11, -9, -8, -9, -10, -11, -13, -15, -16, -18]


def airborne_terms(name, R):
    """Rating by its definition (the highest reference position whose unfavourable deviations
    sum to at most 32 dB) and the eight spectrum adaptation terms."""
    def dev(c):
        return sum(max(0.0, r - c - x) for r, x in zip(AIR_REF, R[3:19]))
    c = min(c for c in range(-80, 80) if dev(c) <= 32)
    Rw = 52 - c

    def term(spectrum, lo, hi):
        x = sum(10 ** ((spectrum[k] - R[k]) / 10) for k in range(lo, hi))
        v = -10 * math.log10(x) - Rw
        return v, rnd(v)
    terms = [term(SP1, 3, 19), term(SP2, 3, 19), term(SP1, 0, 19), term(SP1_5K, 0, 21), term(SP1_5K, 3, 21),
             term(SP2, 0, 19), term(SP2, 0, 21), term(SP2, 3, 21)]
    print(f"{name}: R'w = {Rw} (sums {dev(c):.2f} at the rating, {dev(c - 1):.2f} one step up)")
    print("  C, Ctr, C50-3150, C50-5000, C100-5000, Ctr50-3150, Ctr50-5000, Ctr100-5000 =",
          ", ".join(f"{r} ({v:.3f})" for v, r in terms))


IMP_REF = [62, 62, 62, 62, 62, 62, 61, 60, 59, 58, 57, 54, 51, 48, 45, 42]


def impact_terms(name, L):
    """Rating by its definition (the lowest reference position whose unfavourable deviations
    sum to at most 32 dB) and CI over 100-2500 Hz and 50-2500 Hz."""
    def dev(c):
        return sum(max(0.0, x - (r - c)) for r, x in zip(IMP_REF, L[3:19]))
    c = max(c for c in range(-80, 80) if dev(c) <= 32)
    Lw = 60 - c

    def sum_level(lo, hi):
        return 10 * math.log10(sum(10 ** (L[k] / 10) for k in range(lo, hi)))
    s1, s2 = sum_level(3, 18), sum_level(0, 18)
    print(f"{name}: L'n,w = {Lw} (sums {dev(c):.2f} at the rating, {dev(c + 1):.2f} one step up);"
          f" sums {s1:.3f}, {s2:.3f} dB: CI = {rnd(s1) - 15 - Lw}, CI50-2500 = {rnd(s2) - 15 - Lw}")


if __name__ == "__main__":
    main()
