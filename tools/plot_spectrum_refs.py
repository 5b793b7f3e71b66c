#!/usr/bin/python3
"""Makes the reference spectra of tests/plot (windowed spectrum and short-window response without
short window or reference) with numpy, from the window formulas and the scaling table written out
here independently of the program's code. Run once from the repository root:

    /usr/bin/python3 tools/plot_spectrum_refs.py

Writes tests/data/plot/spectrum_x.txt (the seeded samples) and tests/data/plot/spectrum_refs.txt
(lines "case bin real imaginary", bins from 1).
"""
import numpy as np

OUT = "tests/data/plot/"


def window(shape, n):
    k = np.arange(n)
    if shape == 0:
        return np.ones(n)
    a = 2 * np.pi * k / (n - 1)
    if shape == 1:
        return 0.35875 - 0.48829 * np.cos(a) + 0.14128 * np.cos(2 * a) - 0.01168 * np.cos(3 * a)
    if shape == 2:
        return 0.5 - 0.5 * np.cos(a)
    if shape == 3:
        return 0.54 - 0.46 * np.cos(a)
    if shape == 4:
        return np.kaiser(n, 6.0)
    raise ValueError(shape)


def fft_window(shape, n, half):
    # The half window is the falling half of the window twice as long.
    return window(shape, 2 * n)[n:] if half else window(shape, n)


def windowed_spectrum(x, nfft, start, end, w, scaling):
    L = end - start + 1
    seg = x[start:end + 1] * w
    if nfft > L:
        seg = np.concatenate([seg, np.full(nfft - L, seg[-1])])
    if scaling == 1:
        seg = seg / np.mean(w) * np.sqrt(2) / L
    elif scaling == 3:
        seg = seg / np.mean(w) / np.sqrt(L)
    elif scaling == 4:
        seg = seg * np.sqrt(L)
    return np.fft.fft(seg)


def main():
    rng = np.random.default_rng(17)
    x = rng.standard_normal(200) + 0.3   # an offset, so DC removal shows
    np.savetxt(OUT + "spectrum_x.txt", x, fmt="%.17g")
    lines = []
    start, end, nfft = 23, 72, 64        # L = 50, extended to 64
    cases = [("ws_t%d_h%d_s0" % (t, h), t, h, 0) for t in range(5) for h in (0, 1)]
    cases += [("ws_t2_h0_s%d" % s, 2, 0, s) for s in (1, 2, 3, 4)]
    cases += [("ws_t4_h1_s1", 4, 1, 1)]
    for name, t, h, s in cases:
        H = windowed_spectrum(x, nfft, start, end, fft_window(t, end - start + 1, h), s)
        lines += ["%s %d %.17g %.17g" % (name, k + 1, z.real, z.imag) for k, z in enumerate(H)]
    # Short-window response without short window or reference: DC removal (mean of the first
    # half for rectangular and half windows, of all samples otherwise), level type 1, positive
    # half of nfft bins.
    for name, t, h in (("sw_t0_h0", 0, 0), ("sw_t3_h0", 3, 0), ("sw_t2_h1", 2, 1)):
        xd = x - (np.mean(x[:len(x) // 2]) if (h or t == 0) else np.mean(x))
        H = windowed_spectrum(xd, nfft, start, end, fft_window(t, end - start + 1, h), 1)[:nfft // 2 + 1]
        lines += ["%s %d %.17g %.17g" % (name, k + 1, z.real, z.imag) for k, z in enumerate(H)]
    with open(OUT + "spectrum_refs.txt", "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
