/*
 * Builds and serves the divisor spectra for FFT deconvolution. Prepare fills entry 0 with the real
 * FFT of the deconvolution reference, divided by the excitation amplitude and optionally
 * pre-padded and resampled. When system correction is used, it then replaces each channel's entry
 * with the FFT of that channel's correction response multiplied by the excitation spectrum.
 * GetSpectrum and GetSpectrumLength hand out a channel's entry and fall back to entry 0. The free
 * helpers read correction files, extending short ones with their last sample, pre-pad and resample
 * data, and shift half-complex spectra in time. DeconvolveWithCorrection combines four correction
 * files into one complex ratio.
 */
#include "engine/CExcitationSpectra.h"

#include <cmath>
#include <fstream>
#include <new>

#include "dsp/CFFTEngine.h"
#include "dsp/Resample.h"
#include "engine/CBlockAccumulator.h"
#include "engine/CEngineHost.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CMeasurementSettings.h"
#include "engine/InitMeasurement.h"
#include "mlib/Elementwise.h"
#include "mlib/Fourier.h"
#include "mlib/Ops.h"
#include "platform/PromptService.h"

namespace {

// Shared by forward's allocation failure and by DeconvolveWithCorrection's length check, so both
// show the same text.
const char* const kNoMemoryDeconvolution = "Could not allocate memory for data in performing deconvolutons";

// Shows the text in a modal error box and returns false, so a caller can report and fail in one
// statement.
bool fail(const char* text)
{
    AfxMessageBox(text, MB_OK | MB_ICONERROR);
    return false;
}

// Real FFT of x into out (resized to x's length).
bool forward(const std::vector<double>& x, std::vector<double>& out)
{
    // An allocation failure becomes a message and false rather than an exception; out is sized to
    // x so the FFT can write its n values.
    try {
        out.assign(x.size(), 0.0);
    } catch (const std::bad_alloc&) {
        return fail(kNoMemoryDeconvolution);
    }
    // The output is in the half-complex layout that AdvanceHalfComplex and HalfComplexMultiply
    // work on; only a return value of 1 counts as success.
    return CEngineHost::Current().FFT().RealFFTForward(x.data(), static_cast<int>(x.size()), out.data()) == 1;
}

}  // namespace

// Bin k holds the real part and bin n-k the imaginary part, so for each k below n/2 the pair is
// rotated by theta = 2 pi k samples / n, and the DC bin 0 is left as it is. Example: n = 8,
// samples = 2, k = 1 gives theta = pi/2, so (re, im) = (1, 0) becomes (0, 1).
void AdvanceHalfComplex(std::vector<double>& spectrum, double samples)
{
    const int n = static_cast<int>(spectrum.size());
    for (int k = 1; k < (n + 1) / 2; ++k) {
        const double theta = 2.0 * M_PI * k * samples / n;
        const double re = spectrum[static_cast<size_t>(k)];
        const double im = spectrum[static_cast<size_t>(n - k)];
        spectrum[static_cast<size_t>(k)] = re * std::cos(theta) - im * std::sin(theta);
        spectrum[static_cast<size_t>(n - k)] = re * std::sin(theta) + im * std::cos(theta);
    }
    // For even n the Nyquist bin n/2 has no imaginary partner, so only cos(pi samples) is applied:
    // 1 for samples = 2, a sign flip for samples = 1, and a scaling for fractions.
    if (n % 2 == 0 && n > 0)
        spectrum[static_cast<size_t>(n / 2)] *= std::cos(M_PI * samples);
}

// Constructed on first use and shared by every caller.
CExcitationSpectra& CExcitationSpectra::Instance()
{
    static CExcitationSpectra spectra;
    return spectra;
}

// Swapping with an empty vector frees each entry's storage, not just its elements, so GetSpectrum
// returns null until Prepare fills entry 0 again.
void CExcitationSpectra::Release()
{
    for (auto& e : entries_)
        std::vector<double>().swap(e);
}

// Channels 1..23 that have their own spectrum get it. Channel 0, negative or too large channels,
// and channels without one fall back to entry 0, which may itself be empty.
const double* CExcitationSpectra::GetSpectrum(int channel) const
{
    if (channel > 0 && channel < kChannels && !entries_[static_cast<size_t>(channel)].empty())
        return entries_[static_cast<size_t>(channel)].data();
    return entries_[0].empty() ? nullptr : entries_[0].data();
}

// Makes the same choice as GetSpectrum, so pointer and length always describe one entry; the
// result is 0 when entry 0 is empty.
int CExcitationSpectra::GetSpectrumLength(int channel) const
{
    if (channel > 0 && channel < kChannels && !entries_[static_cast<size_t>(channel)].empty())
        return static_cast<int>(entries_[static_cast<size_t>(channel)].size());
    return static_cast<int>(entries_[0].size());
}

bool CExcitationSpectra::Prepare()
{
    CEngineHost& host = CEngineHost::Current();
    const CMeasurementEngine& engine = CMeasurementEngine::Instance();
    const CMeasurementSettings& settings = CMeasurementSettings::Current();
    // The host shows its preparing state for the whole call, and the destructor hides it again on
    // every return path, including each early false.
    struct Progress {
        CEngineHost& host;
        explicit Progress(CEngineHost& h) : host(h) { host.ShowPreparing(true); }
        ~Progress() { host.ShowPreparing(false); }
    } progress(host);

    const std::vector<int>& reference = GetDeconvolutionReference();
    const int n = engine.sequenceLength;
    std::vector<double> x;
    try {
        // std::max keeps a negative sequence length from reaching assign; n < 1 is still rejected
        // after the release.
        x.assign(static_cast<size_t>(std::max(n, 0)), 0.0);
    } catch (const std::bad_alloc&) {
        return fail("Could not allocate memory for data in measurement pre-calculation ");
    }
    // The release comes only after the work buffer has been allocated, so an out-of-memory failure
    // keeps the previous spectra. Any later failure leaves the entries empty or partly rebuilt.
    Release();
    if (static_cast<int>(reference.size()) < n || n < 1)
        return fail("Could not get Excitation Signal");

    // The spectra are divided into data at the rate the data have when they are divided: the
    // resampled rate only when the averages are resampled before the division at the end.
    const bool resampled = engine.resamplingOn && engine.resamplingFactor > 1 && engine.deconvolveAtEnd;
    // With a loopback reference entry 0 stays empty here, so the correction spectra below are
    // stored without the excitation product.
    if (!engine.loopbackReference) {
        // A zero amplitude would divide by zero and is treated as 1. Example: a reference sample
        // of 16384 with an amplitude of 32768 becomes 0.5.
        const double amplitude = engine.excitationAmplitude != 0.0 ? engine.excitationAmplitude : 1.0;
        for (int i = 0; i < n; ++i)
            x[static_cast<size_t>(i)] = reference[static_cast<size_t>(i)] / amplitude;
        if (resampled && !ResampleWithPrePad(x, engine.resamplingFactor))
            return false;
        if (!forward(x, entries_[0]))
            return false;
    }

    if (IsSystemCorrectionUsed()) {
        // Every correction file is the one the start looked up: the file of the full rate.
        const int rate = static_cast<int>(std::trunc(settings.samplingRate));
        // A copy is needed because the loop overwrites entries_[0] with channel 0's product while
        // later channels still need the bare excitation spectrum.
        const std::vector<double> excitationSpectrum = entries_[0];
        for (int i = 0; i < engine.channelCount && i < kChannels; ++i) {
            std::vector<double> c(static_cast<size_t>(n), 0.0);
            if (!ReadSystemCorrectionResponse(c.data(), n, rate, i, 0))
                return false;
            if (resampled && !ResampleWithPrePad(c, engine.resamplingFactor))
                return false;
            std::vector<double>& entry = entries_[static_cast<size_t>(i)];
            std::vector<double> spectrum;
            if (!forward(c, spectrum))
                return false;
            // The pre-pad delays data and excitation alike, so it cancels between them; in the
            // correction it would advance every response, so it is taken out again.
            if (resampled)
                AdvanceHalfComplex(spectrum, 1000.0 / engine.resamplingFactor);
            // The product is element-wise over the half-complex layout, so both spectra must have
            // the same length.
            if (!excitationSpectrum.empty()) {
                if (excitationSpectrum.size() != spectrum.size())
                    return fail("The correction spectrum does not match the excitation spectrum.");
                // The output aliases the first input, so the correction spectrum turns into
                // correction times excitation in place.
                CFFTEngine::HalfComplexMultiply(spectrum.data(), excitationSpectrum.data(), spectrum.data(),
                                                static_cast<int>(spectrum.size()));
            }
            entry = std::move(spectrum);
        }
    }
    return true;
}

// g is the channel at the given position, l is channel 1 at that position, h is the channel at
// position 1 and m is channel 1 at position 1. The rate argument 0 matters only when position is
// 0.
bool CExcitationSpectra::DeconvolveWithCorrection(mlib::M<double>& result, int length, int position, int channel)
{
    // A length below 1 fails with the shared message before any file is read.
    if (length < 1)
        return fail(kNoMemoryDeconvolution);
    std::vector<double> g(static_cast<size_t>(length)), l(g.size()), h(g.size()), m(g.size());
    if (!ReadSystemCorrectionResponse(g.data(), length, 0, channel, position) ||
        !ReadSystemCorrectionResponse(l.data(), length, 0, 1, position) ||
        !ReadSystemCorrectionResponse(h.data(), length, 0, channel, 1) ||
        !ReadSystemCorrectionResponse(m.data(), length, 0, 1, 1))
        return false;
    const mlib::M<double> N(length);
    const auto F = mlib::fft(mlib::M<double>::fromCol(m), N);
    const auto E = mlib::fft(mlib::M<double>::fromCol(l), N);
    const auto D = mlib::fft(mlib::M<double>::fromCol(h), N);
    const auto G = mlib::fft(mlib::M<double>::fromCol(g), N);
    // Each bin becomes the complex square root of (F E) / (D G), computed element by element.
    result = mlib::sqrt(mlib::rdivide(mlib::times(F, E), mlib::times(D, G)));
    return true;
}

// The name is built from the channel and position plus a fixed label, number and extension. The
// file is probed by opening it; a missing file shows the message and gives an empty name, which
// ReadSystemCorrectionResponse then treats as a silent failure.
CString GetMicPositionCorrectionFileName(int channel, int position)
{
    const CString name = CEngineHost::Current().GetSetupsFolder() + "Measurement System Correction/" +
                         CString::Formatted("%s_ch%iPos%i_Fs%i.%s", "Mic1", channel, position, 48000, "tvx");
    std::ifstream probe(name.str(), std::ios::binary);
    if (!probe) {
        MessageBoxWithCaption(
            CString::Formatted(
                "Could not find the correction measurement file: '%s'.\nYou should perform a new correction "
                "measurement. \n\nAlternatively you can try to select a correction file in "
                "'Measurement->Settings...' (in step 7).\n\nHowever, this will not help if you have not performed "
                "the measurement system correction for the sampling frequency you are currently using.",
                name.c_str()),
            "", MB_OK | MB_ICONERROR);
        return "";
    }
    return name;
}

bool ReadSystemCorrectionResponse(double* out, int count, int rate, int channel, int position)
{
    CEngineHost& host = CEngineHost::Current();
    // Position files come from here; otherwise the host's per-rate file is used, with the 0-based
    // channel passed as channel + 1.
    const CString name = position > 0 ? GetMicPositionCorrectionFileName(channel, position)
                                      : host.GetSystemCorrectionFileName(channel + 1, rate);
    if (name.IsEmpty())
        return false;
    std::vector<double> samples;
    // A file without samples has no last sample to continue with: it is as unusable as a
    // missing one.
    if (!host.ReadMeasurementSamples(name, samples) || samples.empty()) {
        AfxMessageBox(CString::Formatted("Could not open the correction measurement file: '%s'.\nPlease select a "
                                         "valid correction file in 'Measurement->Settings...' (in step 7).",
                                         name.c_str()),
                      MB_OK | MB_ICONERROR);
        return false;
    }
    const size_t have = samples.size();
    // Example: a file holding [a, b, c] read with count 5 gives [a, b, c, c, c]; a longer file is
    // cut to count values.
    for (int i = 0; i < count; ++i)
        out[i] = static_cast<size_t>(i) < have ? samples[static_cast<size_t>(i)] : samples.back();
    return true;
}

bool ResampleWithPrePad(std::vector<double>& data, int factor)
{
    // The data move 1000 samples later within the same length, so their last 1000 samples are
    // dropped, and an input of 1000 samples or fewer becomes all zeros.
    const int n = static_cast<int>(data.size());
    std::vector<double> y(data.size(), 0.0);
    for (int i = 1000; i < n; ++i)
        y[static_cast<size_t>(i)] = data[static_cast<size_t>(i - 1000)];
    try {
        // Only the real part of the result is kept. A thrown exception shows its text and returns
        // false, and data keeps its pre-padded contents unchanged because the assignment never
        // happens.
        const mlib::M<double> r = resample(mlib::M<double>::fromCol(std::move(y)), 1, factor, 10);
        data = r.reVec();
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    return true;
}
