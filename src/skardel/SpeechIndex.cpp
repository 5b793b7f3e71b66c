#include "skardel/SpeechIndex.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "mlib/Elementwise.h"
#include "mlib/Fourier.h"
#include "mlib/MatrixError.h"
#include "mlib/Shape.h"
#include "skardel/LevelBisection.h"

namespace skardel {

using mlib::M;

namespace {

constexpr double FM[14] = {0.63, 0.8, 1, 1.25, 1.6, 2, 2.5, 3.15, 4, 5, 6.3, 8, 10, 12.5};
constexpr double DFM_MIN = 1.0;   // coarsest bin spacing of the envelope spectrum, Hz
constexpr double FCSTI_LOW = 125.0, FCSTI_HIGH = 8000.0;
constexpr double WSTI[7] = {0.13, 0.14, 0.11, 0.12, 0.19, 0.17, 0.14};
constexpr double SNR_LIMIT = 15.0;

long riseIndex(const double* x, long len, double c)
{
    return lastReached(x, len, [c](double v) { return c >= v; });
}

}  // namespace

M<double> risefind(const M<double>& dec, const M<double>& c)
{
    MLIB_FUNCTION("RoomAC_DLL/Skardel/racpar");
    if (dec.isempty())
        mlib::error("risefind: the vector is empty");
    return M<double>(static_cast<double>(riseIndex(dec.re(), dec.numel(), c.scalar())));
}

SpeechIndex::SpeechIndex(const M<double>& FC, long length, double fs)
{
    MLIB_FUNCTION("RoomAC_DLL/Skardel/racpar");
    const int nb = FC.numel();
    active_ = FC(1) <= FCSTI_LOW && FC(nb) >= FCSTI_HIGH;
    if (!active_)
        return;
    for (int k = 1; k <= nb; ++k)
        if (FC(k) <= FCSTI_LOW)
            firstBand_ = k;
    for (int k = nb; k >= 1; --k)
        if (FC(k) >= FCSTI_HIGH)
            lastBand_ = k;
    if (lastBand_ - firstBand_ + 1 != 7)
        mlib::error("The speech index needs the seven octave bands from 125 Hz to 8 kHz.");

    // At most 1 Hz between bins, and room for the whole response.
    const double need = std::max(static_cast<double>(length), fs / DFM_MIN);
    const double p = mlib::nextpow2(M<double>(need)).scalar();
    if (!(p <= 30))
        mlib::error("The response is too long for the speech index.");
    nfft_ = 1L << static_cast<int>(p);
    const double DFM = fs / static_cast<double>(nfft_);
    f_ = mlib::colon(0.0, DFM, FM[13] + DFM);
    fmin_.resize(14);
    for (int i = 0; i < 14; ++i)
        fmin_[i] = static_cast<int>(riseIndex(f_.re(), f_.numel(), FM[i]));
    mtf_ = M<double>(7, 14, mlib::NaN);
}

bool SpeechIndex::usesBand(int band) const
{
    return active_ && band >= firstBand_ && band <= lastBand_;
}

void SpeechIndex::addBand(int band, const M<double>& e)
{
    setRow(band, bandRow(band, e));
}

M<double> SpeechIndex::bandRow(int band, const M<double>& e) const
{
    return bandRow(band, e.re(), e.numel());
}

M<double> SpeechIndex::bandRow(int band, const double* e, long len) const
{
    MLIB_FUNCTION("RoomAC_DLL/Skardel/racpar");
    if (!usesBand(band))
        return M<double>();
    // The envelope's spectrum by one in-place real transform: only its lowest bins are read,
    // so neither the full complex spectrum nor a padded copy of the envelope is made. A band
    // in flight holds this one buffer.
    const size_t n = static_cast<size_t>(nfft_);
    // Not value-initialised: the envelope and the zeros behind it are each written once.
    std::unique_ptr<double[]> work(new double[n + 2 + 8]);
    double* buf = work.get();
    if (const size_t misalign = reinterpret_cast<uintptr_t>(buf) % 64)
        buf += (64 - misalign) / sizeof(double);
    const size_t used = std::min(n, static_cast<size_t>(std::max(len, 0L)));
    std::copy(e, e + used, buf);
    std::fill(buf + used, buf + n + 2, 0.0);
    mlib::fftRealInPlace(buf, static_cast<int>(nfft_));
    // Bin k (1-based, as in the frequency vector) is the pair at 2 (k - 1).
    auto magnitude = [buf](int k) { return std::abs(mlib::cplx(buf[2 * (k - 1)], buf[2 * (k - 1) + 1])); };
    const double m0 = magnitude(1);
    M<double> row(1, 14);
    for (int i = 0; i < 14; ++i) {
        // Linear interpolation of the magnitude between the bins around the modulation
        // frequency, relative to the envelope's total energy (the magnitude at 0 Hz).
        const int k = fmin_[i];
        const double f1 = f_(k), f2 = f_(k + 1);
        const double m1 = magnitude(k), m2 = magnitude(k + 1);
        row(i + 1) = ((m2 - m1) * (FM[i] - f1) / (f2 - f1) + m1) / m0;
    }
    return row;
}

void SpeechIndex::setRow(int band, const M<double>& row)
{
    if (!usesBand(band) || row.numel() != 14)
        return;
    for (int i = 1; i <= 14; ++i)
        mtf_(band - firstBand_ + 1, i) = row(i);
}

double SpeechIndex::index() const
{
    if (!active_)
        return mlib::NaN;
    double sti = 0.0;
    for (int row = 1; row <= 7; ++row) {
        double snr = 0.0;
        for (int i = 1; i <= 14; ++i) {
            const double m = mtf_(row, i);
            double s;
            if (std::isnan(m))
                s = m;
            else if (m >= 1.0)
                s = SNR_LIMIT;   // no reverberation at all (or rounding just above 1)
            else
                s = std::clamp(-10.0 * std::log10(1.0 / m - 1.0), -SNR_LIMIT, SNR_LIMIT);
            snr += s;
        }
        sti += WSTI[row - 1] * (snr / 14.0);
    }
    return (sti + SNR_LIMIT) / 30.0;
}

}  // namespace skardel
