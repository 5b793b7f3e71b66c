/*
 * Builds and applies the emphasis filter. GetEmphasisFilter picks the coefficient source from the
 * settings' emphasis type; ComputeFilteredMLS uses it to pre-filter the engine's excitation in
 * place, and FilterWithEmphasis filters any sample buffer. Both filtering paths, and the optional
 * band filter of BandRmsLevel, go through FilterPrePostPad, which treats its input as one period.
 * Failures are reported by message box and returned as false, with allocation and matrix
 * exceptions caught where each function returns.
 */
#include "engine/Emphasis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <new>
#include <vector>

#include "engine/CMeasurementEngine.h"
#include "engine/CMeasurementSettings.h"
#include "dsp/FilterBank.h"
#include "engine/GenerateExcitation.h"
#include "mlib/File.h"
#include "mlib/Filter.h"
#include "mlib/MatrixError.h"
#include "mlib/Ops.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"

namespace {

const char* const kCoefficientCountText =
    "The number of coeffs. in is larger than the stimulus signal./nDecrease the filter length or increase the "
    "sequence order.";

// A filter is refused when either coefficient vector is longer than length, the period; a vector
// of exactly that length still passes.
bool tooManyCoefficients(const mlib::M<double>& A, const mlib::M<double>& B, int length)
{
    if (A.numel() <= length && B.numel() <= length)
        return false;
    MessageBoxWithCaption(kCoefficientCountText, "Tavelo", MB_OK | MB_ICONERROR);
    return true;
}

// One column of a loaded matrix, or the empty matrix when it has no such column.
mlib::M<double> columnOf(const mlib::M<double>& m, int column)
{
    if (m.cols() < column || m.rows() == 0)
        return mlib::M<double>();
    // column is 1-based and the data are column-major, so column c is re()[(c-1)*rows, c*rows);
    // e.g. in a 3x2 table column 2 is elements 3 to 5.
    std::vector<double> v(m.re() + static_cast<size_t>(column - 1) * m.rows(),
                          m.re() + static_cast<size_t>(column) * m.rows());
    return mlib::M<double>::fromCol(std::move(v));
}

}  // namespace

bool GetEmphasisFilter(mlib::M<double>& A, mlib::M<double>& B)
{
    MLIB_FUNCTION("GetEmphasisFilter");
    const CMeasurementSettings& settings = CMeasurementSettings::Current();
    const double fs = GetMeasSamplingRate();
    switch (settings.emphasisType) {
    case 0:
    case 1:
    case 2:
        // Types 0-2 share the settings' speech-filter callback, which gets the type itself; an
        // unset callback gives false.
        return settings.speechFilter && settings.speechFilter(settings.emphasisType, fs, A, B);
    case 3:
        return GetPinkFilterCoefficients(A, B);
    case 4:
        // The user-defined filter comes from a settings callback as well; when none is set the
        // result is false.
        return settings.userFilter && settings.userFilter(fs, A, B);
    case 5:
        return ReadEmphasisFile(A, B);
    default:
        return false;
    }
}

bool ReadEmphasisFile(mlib::M<double>& A, mlib::M<double>& B)
{
    MLIB_FUNCTION("ReadEmphasisFile");
    const CString& path = CMeasurementSettings::Current().emphasisFilePath;
    const std::string native = StoredPath::Resolve(path.str());
    // The file is opened only to check that it can be read, so an unreadable path gets its own
    // message before mlib::load is tried; an empty path counts as unreadable.
    std::FILE* probe = path.IsEmpty() ? nullptr : std::fopen(native.c_str(), "rb");
    if (!probe) {
        MessageBoxWithCaption(CString::Formatted("Could not read the emphasis file %s", path.c_str()), "Tavelo Error",
                              MB_OK | MB_ICONERROR);
        return false;
    }
    std::fclose(probe);

    mlib::M<double> table;
    try {
        table = mlib::load(std::string_view(native));
    } catch (const mlib::MatrixError&) {
        table = mlib::M<double>();   // not a table of numbers: nothing can be read
    }
    // A table without rows or with fewer than two columns gives an empty column and so the "No
    // elements" message; columns past the second are ignored.
    mlib::M<double> a = columnOf(table, 1);
    mlib::M<double> b = columnOf(table, 2);
    if (a.isempty() || b.isempty()) {
        MessageBoxWithCaption(CString::Formatted("No elements can be read from the emphasis file %s", path.c_str()),
                              "Tavelo Error", MB_OK | MB_ICONERROR);
        return false;
    }
    // A and B are only written here, so on every false return they keep what they held before.
    A = std::move(a);
    B = std::move(b);
    return true;
}

mlib::M<double> FilterPrePostPad(const mlib::M<double>& b, const mlib::M<double>& a, const mlib::M<double>& x,
                                 int PadLen)
{
    MLIB_FUNCTION("FilterPrePostPad");
    if (x.isempty())
        return x;
    if (!x.isvector())
        mlib::error("FilterPrePostPad: the signal must be a vector");
    const size_t nx = static_cast<size_t>(x.numel());
    const size_t pad = PadLen > 0 ? static_cast<size_t>(PadLen) : 0;
    const size_t total = nx + 2 * pad;
    const bool row = x.rows() == 1;

    // [x(end-Pad+1:end); x; x(1:Pad)], indices taken modulo nx so that a period shorter than
    // the padding is repeated as often as needed.
    const auto padded = [&](const double* src) {
        std::vector<double> v(total);
        // Example: nx = 5, pad = 7 gives pad % nx = 2 and start = 3, so v runs x3 x4 x0 x1 x2 x3
        // x4 and the copy of x then begins exactly at x0; pad a multiple of nx gives start 0.
        const size_t start = (nx - pad % nx) % nx;   // the sample that precedes x(1) by pad
        for (size_t i = 0, k = start; i < total; ++i) {
            v[i] = src[k];
            if (++k == nx)
                k = 0;
        }
        return v;
    };
    std::vector<double> re = padded(x.re());
    std::vector<double> im = x.iscomplex() ? padded(x.im()) : std::vector<double>();
    mlib::M<double> xa = row ? mlib::M<double>::fromData(1, static_cast<int>(total), std::move(re), std::move(im))
                             : mlib::M<double>::fromData(static_cast<int>(total), 1, std::move(re), std::move(im));
    // The padded signal is filtered from rest; outputs pad to pad + nx - 1 are kept, so the first
    // pad outputs, which carry the start-up transient, are dropped.
    const mlib::M<double> ya = mlib::filter(b, a, xa);

    std::vector<double> yr(ya.re() + pad, ya.re() + pad + nx);
    std::vector<double> yi;
    if (ya.iscomplex())
        yi.assign(ya.im() + pad, ya.im() + pad + nx);
    return row ? mlib::M<double>::fromData(1, static_cast<int>(nx), std::move(yr), std::move(yi))
               : mlib::M<double>::fromData(static_cast<int>(nx), 1, std::move(yr), std::move(yi));
}

bool ComputeFilteredMLS(CWnd* /*owner*/)
{
    MLIB_FUNCTION("ComputeFilteredMLS");
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    const CMeasurementSettings& settings = CMeasurementSettings::Current();
    // The period: the sequence length clamped to the buffer size, with a negative length treated
    // as 0.
    const int n = static_cast<int>(std::min<size_t>(engine.excitation.size(),
                                                    static_cast<size_t>(std::max(engine.sequenceLength, 0))));
    try {
        std::vector<double> samples(engine.excitation.begin(), engine.excitation.begin() + n);
        const mlib::M<double> x = mlib::M<double>::fromData(n, 1, std::move(samples));

        // The deconvolution reference of a filtered excitation without de-emphasis is the
        // excitation as generated (an MLS is deconvolved against the sequence itself).
        if (engine.excitationType != 1 && !settings.deEmphasisOn)
            engine.unfilteredExcitation.assign(engine.excitation.begin(), engine.excitation.begin() + n);

        mlib::M<double> A, B;
        if (!GetEmphasisFilter(A, B))
            return false;
        if (tooManyCoefficients(A, B, n))
            return false;

        // 1000 samples of periodic padding on each side.
        mlib::M<double> y = FilterPrePostPad(B, A, x, 1000);
        // An unstable filter gives values that are not finite: as too high an amplitude.
        double peak = 0.0;
        for (double& v : y.reVec()) {
            // Rounded before the peak test so the check sees the same integers that are stored
            // below; once a value is not finite the peak stays HUGE_VAL, because max with it keeps
            // it.
            v = std::round(v);
            peak = std::isfinite(v) ? std::max(peak, std::fabs(v)) : HUGE_VAL;
        }
        const int fullScale = CMeasurementEngine::FullScale(engine.playbackFormat.bitsPerSample);
        // Example: with a full scale of 32767 and a peak of 45000 the message asks for at least 20
        // log10(45000/32767) = 2.8 dB less.
        if (peak > fullScale) {
            CString text;
            text.Format("Measurement will not be performed because the output signal has too high amplitude. To to "
                        "'Measurement->Settings...' and select the Levels tab. Decrease the level with at least "
                        "%4.1f dB.",
                        20.0 * std::log10(peak / fullScale));
            AfxMessageBox(text);
            return false;
        }
        const double* v = y.re();
        // The excitation is written only after all checks pass, so a false return leaves it as
        // generated.
        for (int i = 0; i < n; ++i)
            engine.excitation[static_cast<size_t>(i)] = static_cast<int>(v[i]);
        return true;
    } catch (const std::bad_alloc&) {
        MessageBoxWithCaption("Could not allocate memory for output signal", "Error message", MB_OK | MB_ICONERROR);
        return false;
    } catch (const mlib::MatrixError& e) {
        MessageBoxWithCaption(e.what(), "Error in ComputeFilteredMLS()", MB_OK | MB_ICONERROR);
        return false;
    }
}

bool FilterWithEmphasis(double* data, int count, const mlib::M<double>& A, const mlib::M<double>& B)
{
    MLIB_FUNCTION("FilterWithEmphasis");
    // The coefficient check comes before the empty-buffer test, so a filter too long for the run's
    // period is refused even when there is nothing to filter.
    if (tooManyCoefficients(A, B, CMeasurementEngine::Instance().sequenceLength))
        return false;
    if (!data || count <= 0)
        return true;
    try {
        const mlib::M<double> x = mlib::M<double>::fromData(count, 1, std::vector<double>(data, data + count));
        const mlib::M<double> y = FilterPrePostPad(B, A, x, 1000);
        std::copy(y.re(), y.re() + count, data);
        return true;
    } catch (const std::bad_alloc&) {
        MessageBoxWithCaption("Could not allocate memory for data in performing deconvolutons", "Error message",
                              MB_OK | MB_ICONERROR);
        return false;
    } catch (const mlib::MatrixError& e) {
        MessageBoxWithCaption(e.what(), "Error in FilterWithEmphasis()", MB_OK | MB_ICONERROR);
        return false;
    }
}

double BandRmsLevel(mlib::M<double> x, double fs, double fc, double frac, int order, int skip)
{
    MLIB_FUNCTION("BandRmsLevel");
    if (frac > 0) {
        mlib::M<double> a;
        const mlib::M<double> b = desoctfb(mlib::M<double>(fs), mlib::M<double>(fc), mlib::M<double>(frac), mlib::M<double>(order), a);
        // x is transposed before filtering and keeps that orientation; the RMS below reads only
        // numel and re, so orientation does not matter.
        x = FilterPrePostPad(b, a, mlib::transpose(x), 1000);
    }
    skip = std::max(skip, 1);
    const int n = x.numel();
    const int first = skip, last = n - skip;   // 1-based, inclusive
    // Example: n = 100, skip = 10 averages the squares of samples 10 to 90, 81 values; skip = 1
    // keeps 1 to 99. NaN as soon as n < 2 skip, e.g. n = 19, skip = 10.
    if (last < first)
        return std::numeric_limits<double>::quiet_NaN();
    const double* p = x.re();
    double sum = 0.0;
    for (int k = first; k <= last; ++k)
        sum += p[k - 1] * p[k - 1];
    return std::sqrt(sum / (last - first + 1));
}
