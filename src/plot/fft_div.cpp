/*
 * Crossfades two complex spectra of one length: bins below a frequency band keep H1, bins from the
 * band's top on take H2, and bins in between blend with a weight that falls from 1 toward 0.
 * CrossfadeBins turns the band edges into 1-based bins, CrossfadeSpectra blends in place, and
 * fft_div runs it on copies of two matrices.
 */
#include "plot/fft_div.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "mlib/mlib.h"

using namespace mlib;

void CrossfadeBins(int Nfft, double Fs, double start_cr_fq, double stop_cr_fq, int& m, int& n)
{
    auto bin = [&](double f) {
        // Example: Nfft 1024, Fs 48000 and f 1000 Hz give round(21.33 + 1) = 22; a NaN fails the
        // test below and maps to 1.
        const double k = std::round(Nfft * f / (Fs - 1.0) + 1.0);
        // Frequencies below 0 or near fs would put the band outside the spectrum.
        if (!(k >= 1.0))
            return 1;
        return k > Nfft ? Nfft : static_cast<int>(k);
    };
    m = bin(start_cr_fq);
    n = bin(stop_cr_fq);
}

void CrossfadeSpectra(std::complex<double>* H1, const std::complex<double>* H2, int count, int Nfft, double Fs,
                      double start_cr_fq, double stop_cr_fq, int cr_fd_type, int& errorCode)
{
    errorCode = 0;
    if (Nfft < 1 || count < 1)
        return;
    int m = 1, n = 1;
    CrossfadeBins(Nfft, Fs, start_cr_fq, stop_cr_fq, m, n);
    // With m 22 and n 32, Ntot is 10: indices 22 to 30 get linear weights 0.9 to 0.1, index 21
    // keeps H1, and index 31 on takes H2.
    const int Ntot = n - m;
    for (int i = 1; i <= Ntot - 1 && m + i <= count; ++i) {
        double a;
        switch (cr_fd_type) {
        case 1: a = double(Ntot - i) / Ntot; break;
        case 2: a = std::log(double(Ntot - i)) / std::log(double(Ntot)); break;
        // e^(Ntot - i) / e^Ntot overflows for long bands; e^-i is the same weight.
        case 3: a = std::exp(-double(i)); break;
        case 4: a = std::sin(M_PI / 2 - (M_PI / 2) * i / Ntot); break;
        default:
            errorCode = 2;
            std::printf("Warning! Unknown method. Using linear\n");
            a = double(Ntot - i) / Ntot;
            break;
        }
        const int k = m + i - 1;
        H1[k] = H1[k] * a + H2[k] * (1.0 - a);
    }
    for (int k = n - 1; k < count; ++k)
        H1[k] = H2[k];
}

M<double> fft_div(const M<double>& H1, const M<double>& H2, double Fs, double start_cr_fq, double stop_cr_fq,
                  int cr_fd_type, int& errorCode)
{
    MLIB_FUNCTION("fft_div");
    errorCode = 0;
    if (H1.numel() != H2.numel()) {
        errorCode = 1;
        std::printf("length is not the same of input frequency vectors\n");
        return H1;
    }
    const int N = H1.numel();
    std::vector<std::complex<double>> a(N), b(N);
    for (int k = 0; k < N; ++k) {
        a[k] = H1.c(k + 1);
        b[k] = H2.c(k + 1);
    }
    // count and Nfft are both N, so the whole two-sided spectrum is processed.
    CrossfadeSpectra(a.data(), b.data(), N, N, Fs, start_cr_fq, stop_cr_fq, cr_fd_type, errorCode);
    M<double> result(H1.rows(), H1.cols());
    result.makeComplex();
    for (int k = 0; k < N; ++k) {
        result.re()[k] = a[k].real();
        result.im()[k] = a[k].imag();
    }
    return result;
}
