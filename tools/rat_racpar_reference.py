#!/usr/bin/python3
"""Reference values for the room-acoustic parameter tests (tests/rat/racpar*Test.cpp).

Run once with Debian's python3-scipy; writes tests/data/rat/racpar_reference.txt, which is
committed. CI never runs this.

A second, separate implementation of the parameter definitions (scipy's lfilter, numpy sums and
a least-squares line by numpy.polyfit) on the same synthetic responses as the tests: exponential
decays of noise built from a fixed 64-bit linear congruential generator (the tests build the same
samples), the start given as sample 1001 and no truncation (decay option 2), so every value
follows from the definitions alone:
  * the decay curve is the backward integral from the start to the end;
  * EDT, T30 and the user range (-5 .. -25 dB) are fitted from the last sample at or above the
    upper level to the first sample below the lower level;
  * early and late energies are the windows of the response filtered on their own, each followed
    by 0.1 s of zeros; the direct-sound reference is the falling half of a 5 ms Hamming window
    scaled to 10 m;
  * the modulation transfer function is the spectrum of the squared band signal from the start,
    interpolated linearly between FFT bins; STI, STIr and RASTI follow IEC 60268-16 with no noise;
  * IACC is the largest normalised cross-correlation over +-1 ms, summed directly per lag.
Bands: the octave bank, each band a 6th-order Butterworth band-pass (scipy butter(3, ...)) between
fc/sqrt(2) and fc*sqrt(2); and broadband (no filter).

Output lines: "<case>.<name> <band> <value>" (band 1-based; 0 for a single value).
"""
import math
import os
import sys

import numpy as np
from scipy import signal

FS = 48000.0
L = 3 * 48000
N0 = 1001            # 1-based sample of the direct sound
T60 = 1.0
FLOOR_DB = -70.0
K10L = 10 / math.log(10)
ZEROPI = int(round(FS * 0.1))


class Lcg:
    """x <- 6364136223846793005 x + 1442695040888963407 (mod 2^64); u = (x >> 11) / 2^53."""

    def __init__(self, seed):
        self.x = seed & 0xFFFFFFFFFFFFFFFF

    def uniform(self):
        self.x = (self.x * 6364136223846793005 + 1442695040888963407) & 0xFFFFFFFFFFFFFFFF
        return (self.x >> 11) * (1.0 / 9007199254740992.0)

    def unit(self):
        """Zero mean, unit variance: uniform on [-sqrt 3, sqrt 3]."""
        return (2.0 * self.uniform() - 1.0) * math.sqrt(3.0)


def exp_decay(seed, t60=T60, length=L, n0=N0, floor_db=FLOOR_DB, direct=1.0):
    """Decaying noise (60 dB in t60) after a direct impulse at n0, plus a noise floor."""
    g = Lcg(seed)
    kp = 3.0 * math.log(10.0) / t60          # pressure falls 60 dB (1000 times) in t60
    b = 10.0 ** (floor_db / 20.0)
    h = np.zeros(length)
    for n in range(1, length + 1):
        v = g.unit()
        s = 0.0
        if n == n0:
            s = direct
        elif n > n0:
            s = v * math.exp(-kp * (n - n0) / FS)
        h[n - 1] = s + b * g.unit()
    return h


def octave_bank(fs):
    fcs = [62.5, 125, 250, 500, 1000, 2000, 4000, 8000, 16000]
    bank = []
    for fc in fcs:
        if fc >= (fs / 2) / math.sqrt(2):
            continue
        b, a = signal.butter(3, [fc / math.sqrt(2) / (fs / 2), fc * math.sqrt(2) / (fs / 2)], btype='bandpass')
        bank.append((fc, b, a))
    return bank


def round_half_away(x):
    return math.floor(abs(x) + 0.5) * (1 if x >= 0 else -1)


def filt(ba, x):
    if ba is None:
        return np.array(x, dtype=float)
    b, a = ba
    return signal.lfilter(b, a, x)


def seg_energy(ba, x):
    """Energy of the window x filtered from rest, followed by 0.1 s of zeros."""
    y = filt(ba, np.concatenate([x, np.zeros(ZEROPI)]))
    return float(np.sum(y * y))


def fallfind(d, c):
    if c >= d[0]:
        i = 1
    else:
        i = None
    if c <= d[-1]:
        i = len(d)
    if i is None:
        i = int(np.nonzero(d >= c)[0][-1]) + 1
    return i


def dectime(d, upper, lower):
    if math.isinf(lower):
        lower = max(d[-1], -35.0)
    if lower < d[-1]:
        lower = d[-1]
    start = fallfind(d, upper)
    stop = min(fallfind(d, lower) + 1, len(d))
    t = np.arange(start - 1, stop, dtype=float)
    y = d[start - 1:stop]
    slope = np.polyfit(t, y, 1)[0]
    rho = np.corrcoef(t, y)[0, 1]
    return -60.0 / (FS * slope), rho


def findsnr(e):
    n = round_half_away(0.1 * len(e))
    total = np.sum(e) / len(e)
    noise = np.sum(e[len(e) - n:]) / n
    return (total - noise) / noise


def calcmti(mtf):
    m = np.asarray(mtf, dtype=float)
    with np.errstate(divide='ignore'):
        snr = 10 * np.log10(m / (1 - m))
    snr = np.clip(snr, -15, 15)
    return (np.mean(snr, axis=-1) + 15) / 30


WSTI = [0.13, 0.14, 0.11, 0.12, 0.19, 0.17, 0.14]
ALFAM = [0.085, 0.127, 0.230, 0.233, 0.309, 0.224, 0.173]
BETAM = [0.085, 0.078, 0.065, 0.011, 0.047, 0.095]
ALFAF = [0.117, 0.223, 0.216, 0.328, 0.250, 0.194]
BETAF = [0.099, 0.066, 0.062, 0.025, 0.076]
FM = [0.63, 0.8, 1, 1.25, 1.6, 2, 2.5, 3.15, 4, 5, 6.3, 8, 10, 12.5]
FMR2 = [0.7, 1.4, 2.8, 5.6, 11.2]


def mtf_row(e, fms, nfft):
    """|X(f)| / |X(0)| of the envelope e, linear between the bins around f."""
    X = np.abs(np.fft.rfft(e, nfft))
    dfm = FS / nfft
    row = []
    for f in fms:
        k = int(math.floor(f / dfm))      # 0-based bin at or below f
        while (k + 1) * dfm <= f:
            k += 1
        while k * dfm > f:
            k -= 1
        frac = (f - k * dfm) / dfm
        row.append(((X[k + 1] - X[k]) * frac + X[k]) / X[0])
    return row


def params(case, h, bank, out, strength_ref=1):
    first = N0
    dc = float(np.mean(h[(L + 1) // 2 - 1:L]))
    x = h - dc
    fsu = FS / 1000.0
    etmi, etmi2, etsi = round(50 * fsu), round(80 * fsu), round(50 * fsu)
    dtsti, etsti, ltsti = round(10 * fsu), round(20 * fsu), round(100 * fsu)
    srdist = (first - 1) * 343.4 / FS
    dirswi = int(round_half_away(fsu * 5))
    w = np.array([0.54 - 0.46 * math.cos(math.pi * (dirswi + k) / dirswi) for k in range(dirswi + 1)])
    rdir = srdist / 10 * x[first - 1:first + dirswi] * w
    out.append((case + '.r', 0, srdist))
    nfft = 1 << int(math.ceil(math.log2(max(L, FS))))
    mtf = {}
    for i, (fc, ba) in enumerate(bank, start=1):
        rf = filt(ba, x) ** 2
        out.append((case + '.snr', i, 10 * math.log10(findsnr(rf))))
        seg = rf[first - 1:]
        cum = np.cumsum(seg[::-1])[::-1]
        etot = cum[0]
        d = K10L * np.log(cum) - K10L * np.log(cum[0])
        edt, _ = dectime(d, 0.0, -10.0)
        t30, c30 = dectime(d, -5.0, -math.inf)
        tu, cu = dectime(d, -5.0, -25.0)
        out += [(case + '.EDT', i, edt), (case + '.T30', i, t30), (case + '.corr30', i, c30),
                (case + '.T20', i, tu), (case + '.corr20', i, cu)]
        early50 = seg_energy(ba, x[first - 1:first + etmi])
        early80 = seg_energy(ba, x[first - 1:first + etmi2])
        earlyd = seg_energy(ba, x[first - 1:first + etsi])
        late50 = seg_energy(ba, x[first + etmi:L])
        late80 = seg_energy(ba, x[first + etmi2:L])
        tc = float(np.sum(np.arange(len(seg)) * seg))
        out += [(case + '.Tc', i, 1000 * (tc / FS) / etot),
                (case + '.C50', i, 10 * math.log10(early50 / late50)),
                (case + '.C80', i, 10 * math.log10(early80 / late80)),
                (case + '.D50', i, 100 * earlyd / etot)]
        edir = seg_energy(ba, rdir)
        out.append((case + '.G', i, 10 * math.log10(etot) - (10 * math.log10(edir) if strength_ref == 1 else 0)))
        edirst = seg_energy(ba, x[first - 1:first + dtsti])
        eearlyst = seg_energy(ba, x[first + etsti - 1:first + ltsti])
        out.append((case + '.ST1', i, 10 * math.log10(eearlyst / edirst)))
        mtf[fc] = (mtf_row(seg, FM, nfft), mtf_row(seg, FMR2, nfft))
    if all(f in mtf for f in [125, 250, 500, 1000, 2000, 4000, 8000]):
        M = np.array([mtf[f][0] for f in [125, 250, 500, 1000, 2000, 4000, 8000]])
        mti = calcmti(M)
        sti = float(np.dot(WSTI, mti))
        stim = float(np.dot(ALFAM, mti) - sum(BETAM[k] * math.sqrt(mti[k] * mti[k + 1]) for k in range(6)))
        stif = float(np.dot(ALFAF, mti[1:]) - sum(BETAF[k - 1] * math.sqrt(mti[k] * mti[k + 1]) for k in range(1, 6)))
        rasti_m = [M[2][FM.index(f)] for f in [1, 2, 4, 8]] + list(mtf[2000][1])
        rasti = float(calcmti(np.array(rasti_m)))
        out += [(case + '.STI', 0, sti), (case + '.STIrMal', 0, stim), (case + '.STIrFem', 0, stif),
                (case + '.RASTI', 0, rasti), (case + '.ALcons', 0, 170.5405 * math.exp(-5.419 * sti))]
        for k in range(7):
            out.append((case + '.MTI', k + 1, float(mti[k])))
            out.append((case + '.MTF2', k + 1, float(M[k][5])))    # at 2 Hz
        for k in range(9):
            out.append((case + '.RASTIMTF', k + 1, float(rasti_m[k])))


def lateral(case, h1, h8, bank, out):
    first = N0
    dc = float(np.mean(h1[(L + 1) // 2 - 1:L]))
    x1, x8 = h1 - dc, h8 - dc
    fsu = FS / 1000.0
    stlfi, etlfi, ltlgi = round(5 * fsu), round(80 * fsu), round(80 * fsu)
    srdist = (first - 1) * 343.4 / FS
    dirswi = int(round_half_away(fsu * 5))
    w = np.array([0.54 - 0.46 * math.cos(math.pi * (dirswi + k) / dirswi) for k in range(dirswi + 1)])
    rdir = srdist / 10 * x1[first - 1:first + dirswi] * w
    for i, (fc, ba) in enumerate(bank, start=1):
        y1 = filt(ba, np.concatenate([x1[first + stlfi - 1:first + etlfi], np.zeros(ZEROPI)]))
        y8 = filt(ba, np.concatenate([x8[first + stlfi - 1:first + etlfi], np.zeros(ZEROPI)]))
        eomni = seg_energy(ba, x1[first - 1:first + etlfi])
        elate8 = seg_energy(ba, x8[first + ltlgi:L])
        edir = seg_energy(ba, rdir)
        out += [(case + '.LF', i, float(np.sum(y8 * y8)) / eomni),
                (case + '.LFC', i, float(np.sum(np.abs(y1 * y8))) / eomni),
                (case + '.LG', i, 10 * math.log10(elate8) - 10 * math.log10(edir))]


def iacc_of(ba, left, right, ntau):
    pad = np.zeros(ntau)
    yl = filt(ba, np.concatenate([pad, left, np.zeros(ZEROPI)]))
    yr = filt(ba, np.concatenate([pad, right, np.zeros(ZEROPI)]))
    n = len(yl)
    el = np.sum(yl[ntau:n - ntau] ** 2)
    er = np.sum(yr[ntau:n - ntau] ** 2)
    # c(m) = sum over n of yl(n + m) yr(n), for the lags -ntau .. ntau only
    c = [np.dot(yl[max(0, m):n + min(0, m)], yr[max(0, -m):n - max(0, m)]) for m in range(-ntau, ntau + 1)]
    return float(np.max(np.abs(c)) / math.sqrt(el * er))


def binaural(case, hl, hr, bank, out):
    first = first2 = N0
    dc = float(np.mean(hl[(L + 1) // 2 - 1:L]))
    xl, xr = hl - dc, hr - dc
    ntau = int(round(0.001 * FS))
    etiacci, ltiacci = round(80 * FS / 1000), round(80 * FS / 1000)
    iacclimit = L - first
    for i, (fc, ba) in enumerate(bank, start=1):
        out += [(case + '.IACCE', i, iacc_of(ba, xl[first - 1:first + etiacci], xr[first2 - 1:first2 + etiacci], ntau)),
                (case + '.IACCL', i, iacc_of(ba, xl[first + ltiacci:first + iacclimit],
                                             xr[first2 + ltiacci:first2 + iacclimit], ntau)),
                (case + '.IACCA', i, iacc_of(ba, xl[first - 1:first + iacclimit],
                                             xr[first2 - 1:first2 + iacclimit], ntau))]


def main():
    out = []
    h = exp_decay(1)
    octs = [(fc, (b, a)) for fc, b, a in octave_bank(FS)]
    params('oct', h, octs, out)
    params('bb', h, [(0, None)], out)
    h8 = 0.5 * exp_decay(2, direct=0.0)
    lateral('oct', h, h8, octs, out)
    lateral('bb', h, h8, [(0, None)], out)
    hr = exp_decay(3)
    hmix = 0.6 * h + 0.8 * hr
    binaural('oct', h, hmix, octs, out)
    binaural('bb', h, hmix, [(0, None)], out)

    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'data', 'rat',
                        'racpar_reference.txt')
    with open(path, 'w') as f:
        f.write('# racpar references from tools/rat_racpar_reference.py: case.name band value\n')
        for name, band, value in out:
            f.write('%s %d %.17g\n' % (name, band, value))
    print('wrote %d values to %s' % (len(out), os.path.normpath(path)), file=sys.stderr)


if __name__ == '__main__':
    main()
