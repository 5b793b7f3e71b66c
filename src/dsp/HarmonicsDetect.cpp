/*
 * Measures the frequencies and levels of a fundamental and its harmonics in a magnitude spectrum.
 * HarmonicsDetect takes the largest bin as the fundamental and searches a window around each
 * multiple of its index. It refines each window's peak with DetFreqSpline, which fits a spline
 * through the 11 bins around the peak at 1/1000-bin steps; a peak too near an end of the spectrum
 * keeps its bin frequency.
 */
#include "dsp/HarmonicsDetect.h"

#include <cmath>
#include <vector>

#include "mlib/mlib.h"

using namespace mlib;

namespace {

constexpr int kWidth = 5;   // bins on each side of a peak that the spline reads

M<double> row(const std::vector<double>& v) { return M<double>::fromData(1, static_cast<int>(v.size()), v); }

}  // namespace

M<double> DetFreqSpline(const M<double>& Fs, const M<double>& N_fft, const M<double>& f, const M<double>& k_max,
                        M<double>& yi_max, M<double>& freq_res)
{
    MLIB_FUNCTION("DetFreqSpline");
    const int width = kWidth;
    const double int_samp = 1000;
    const double part = 1.0 / int_samp;
    const M<double> x = colon(-width, width);
    const M<double> xi = colon(-width, part, width);
    const int k = static_cast<int>(k_max.scalar());
    const M<double> y = f(Idx::range(k - width, k + width));
    const M<double> yi = spline(x, y, xi);
    M<double> yi_maxind;
    const M<double> peak = max(yi, nop_M, yi_maxind);
    // xi has 10001 points, so index 5001 is xi = 0, the bin k itself; a maximum at index 5251
    // moves the peak 0.25 bins up.
    const double yi_ind_ymax = std::ceil(xi.numel() / 2.0);
    const double splines_no = yi_maxind.scalar() - yi_ind_ymax;
    const double delta_k = part * splines_no;
    const double k_max_new2 = k_max.scalar() + delta_k;
    const double fs = Fs.scalar();
    const double nfft = N_fft.scalar();
    freq_res = M<double>(fs * part / nfft);
    yi_max = peak;
    // Bin 1 is 0 Hz: with fs 48000 and nfft 4800, bin 101.25 gives 1002.5 Hz, and freq_res is 0.01
    // Hz.
    return M<double>((k_max_new2 - 1.0) * fs / nfft);
}

M<double> DetFreqSpline(const M<double>& Fs, const M<double>& N_fft, const M<double>& f, const M<double>& k_max,
                        M<double>& yi_max)
{
    M<double> freq_res;
    return DetFreqSpline(Fs, N_fft, f, k_max, yi_max, freq_res);
}

M<double> HarmonicsDetect(const M<double>& f_plan, const M<double>& N_fft, const M<double>& Fs,
                          const M<double>& max_harmonics, const M<double>& SearchRange, M<double>& y_max)
{
    MLIB_FUNCTION("HarmonicsDetect");
    const int len = f_plan.numel();
    M<double> approx_f1_int;
    const double peak = max(f_plan, nop_M, approx_f1_int).scalar();
    const double x1 = approx_f1_int.scalar();
    const double range = SearchRange.scalar();
    const double fs = Fs.scalar();
    const double nfft = N_fft.scalar();
    const int partials = static_cast<int>(max_harmonics.scalar());

    std::vector<double> f_measured;
    std::vector<double> levels{peak};
    for (int m = 1; m <= partials; ++m) {
        // With x1 101 and range 0.1, m = 2 searches bins 191 to 212.
        int lower_limit = static_cast<int>(std::trunc(m * x1 - range * x1));
        const int upper_limit = static_cast<int>(std::trunc(m * x1 + range * x1));
        if (lower_limit < 1)
            lower_limit = 1;
        // The windows only move up as m grows, so the first one that reaches the end of the
        // spectrum ends the search.
        if (upper_limit >= len)
            break;
        // The largest bin of the window, also when it holds only one or two bins.
        M<double> x_temp;
        max(f_plan(Idx::range(lower_limit, upper_limit)), nop_M, x_temp);
        const int x_max = lower_limit + static_cast<int>(x_temp.scalar()) - 1;
        double freq = 0.0, level = 0.0;
        // The spline reads five bins on each side: a peak nearer an end keeps its bin.
        if (upper_limit - lower_limit > 1 && x_max - kWidth >= 1 && x_max + kWidth <= len) {
            M<double> yi;
            freq = DetFreqSpline(Fs, N_fft, f_plan, x_max, yi).scalar();
            level = yi.scalar();
        } else {
            freq = (x_max - 1) * fs / nfft;
            level = f_plan(x_max);
        }
        f_measured.push_back(freq);
        // Only m = 1 overwrites the starting global peak, and each later harmonic appends, so
        // y_max holds that peak alone when no harmonic is measured.
        if (static_cast<size_t>(m) <= levels.size())
            levels[static_cast<size_t>(m - 1)] = level;
        else
            levels.push_back(level);
    }
    y_max = row(levels);
    return f_measured.empty() ? M<double>() : row(f_measured);
}
