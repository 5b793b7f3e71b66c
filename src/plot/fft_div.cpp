#include "plot/fft_div.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "mlib/mlib.h"

using namespace mlib;

void CrossfadeBins(int Nfft, double Fs, double start_cr_fq, double stop_cr_fq, int& m, int& n)
{
    auto bin = [&](double f) {
        const double k = std::round(Nfft * f / (Fs - 1.0) + 1.0);
        // Frequencies below 0 or near fs would put the band outside the spectrum.
        if (!(k >= 1.0))
            return 1;
        return k > Nfft ? Nfft : static_cast<int>(k);
    };
    m = bin(start_cr_fq);
    n = bin(stop_cr_fq);
}

void fft_div_inplace(M<double>& H1, const M<double>& H2, double Fs, double start_cr_fq, double stop_cr_fq,
                     int cr_fd_type, int& errorCode)
{
    MLIB_FUNCTION("fft_div");
    errorCode = 0;
    if (H1.numel() != H2.numel()) {
        errorCode = 1;
        std::printf("length is not the same of input frequency vectors\n");
        return;
    }
    const int Nfft = H1.numel();
    if (Nfft == 0)
        return;
    int m = 1, n = 1;
    CrossfadeBins(Nfft, Fs, start_cr_fq, stop_cr_fq, m, n);
    const int Ntot = n - m;

    if (!H1.iscomplex())
        H1.makeComplex();
    double* r1 = H1.re();
    double* i1 = H1.im();
    const double* r2 = H2.re();
    const double* i2 = H2.im();   // null for a real H2
    auto mix = [&](int bin, double a) {   // bin 1-based
        const int k = bin - 1;
        const double b = 1.0 - a;
        r1[k] = r1[k] * a + r2[k] * b;
        i1[k] = i1[k] * a + (i2 ? i2[k] : 0.0) * b;
    };
    for (int i = 1; i <= Ntot - 1; ++i) {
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
        mix(m + i, a);
    }
    for (int bin = std::max(n, 1); bin <= Nfft; ++bin) {
        r1[bin - 1] = r2[bin - 1];
        i1[bin - 1] = i2 ? i2[bin - 1] : 0.0;
    }
}

M<double> fft_div(const M<double>& H1, const M<double>& H2, double Fs, double start_cr_fq, double stop_cr_fq,
                  int cr_fd_type, int& errorCode)
{
    M<double> result = H1;
    fft_div_inplace(result, H2, Fs, start_cr_fq, stop_cr_fq, cr_fd_type, errorCode);
    return result;
}
