/*
 * Turns frequency–magnitude correction files into linear inverse-gain factors on a curve's
 * frequency grid, then applies a microphone file by multiplication and a tuning-EQ file by
 * division. The corrected response is converted to dB with a floor, shifted by the chosen
 * normalisation, and converted to the requested output unit. Reading goes from ReadWholeFile,
 * which loads the file in binary mode with a size cap, through PairScanner, which skips header
 * lines until a line starts with a number, then alternates frequency and magnitude tokens.
 * InverseMagnitudeFromFile checks that the frequencies rise, adds a flat point at DC, and
 * spline-interpolates in dB. Callers treat a result with no positive factor as a failed
 * correction.
 */
#include "plot/MicrophoneCompensation.h"

#include <cmath>
#include <complex>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dsp/Log10Array.h"
#include "mlib/mlib.h"
#include "platform/AfxNumbers.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"
#include "plot/FrequencyAxis.h"

using namespace mlib;

namespace {

// A correction file is a short list of pairs; anything far larger is not one.
constexpr std::streamoff kMaxCorrectionFileBytes = 64LL << 20;

// Tests the six ASCII whitespace characters directly, without depending on the locale.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

class PairScanner {
public:
    explicit PairScanner(std::string text) : text_(std::move(text)) {}

    // A number at the current place (blanks and line breaks skipped). The scan sees a short
    // window of the text, so a long file is read in linear time.
    bool Number(double& v)
    {
        // Each call scans at most 512 characters rather than the rest of the text, which keeps the
        // whole read linear.
        while (pos_ < static_cast<int>(text_.size()) && IsBlank(text_[pos_]))
            ++pos_;
        const std::string window = text_.substr(static_cast<size_t>(pos_), 512);
        int used = 0;
        if (!AfxScanDouble(window.c_str(), used, v))
            return false;
        // used is the number of characters the scan consumed.
        pos_ += used;
        return true;
    }

    // Header lines: until a number starts a line, drop the rest of the line. False at the end.
    bool FirstNumber(double& v)
    {
        // If no number is found, the rest of the line is dropped. For example, "Freq Mag\n20 0.5"
        // skips the first line and reads 20; text with no further newline ends the scan.
        while (!Number(v)) {
            const size_t eol = text_.find('\n', static_cast<size_t>(pos_));
            if (eol == std::string::npos)
                return false;
            pos_ = static_cast<int>(eol) + 1;
        }
        return true;
    }

    // The magnitude: the next token, or the number after a lone ",". A token glued to a leading
    // comma (",-1.5") reads as the number after it.
    bool Magnitude(double& v)
    {
        while (pos_ < static_cast<int>(text_.size()) && IsBlank(text_[pos_]))
            ++pos_;
        int end = pos_;
        // For "1000,-1.5" the token ",-1.5" reads as −1.5, and for "1000 , -1.5" the lone "," is
        // followed by Number.
        while (end < static_cast<int>(text_.size()) && !IsBlank(text_[end]) && text_[end] != '\0')
            ++end;
        std::string token = text_.substr(pos_, end - pos_);
        if (token.empty())
            return false;
        pos_ = end;
        if (token == ",")
            return Number(v);
        if (token[0] == ',')
            token.erase(0, 1);
        return AfxParseDouble(token.c_str(), v);
    }

private:
    std::string text_;
    int pos_ = 0;
};

bool ReadWholeFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // The size is found by seeking to the end; a negative tellg means the seek failed.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxCorrectionFileBytes)
        return false;
    in.seekg(0, std::ios::beg);
    // Binary mode keeps each '\r', which IsBlank then skips.
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// H .* g or H ./ g element by element; g is a column on H's grid, H may be a row.
void ApplyCorrection(M<double>& H, const M<double>& g, bool divide)
{
    // A length mismatch goes to error before H is touched.
    if (g.numel() != H.numel())
        error("MicrophoneCompensation: the correction and the response differ in length");
    const M<double> shaped = reshape(g, H.rows(), H.cols());
    H = divide ? rdivide(H, shaped) : times(H, shaped);
}

}  // namespace

void ReadFreqMagFile(const char* name, M<double>& freq, M<double>& Hmag)
{
    // Both outputs are cleared first, so every early return leaves them empty.
    freq = M<double>();
    Hmag = M<double>();
    std::string text;
    if (!name || !ReadWholeFile(StoredPath::Resolve(name), text))
        return;
    PairScanner scan(std::move(text));
    std::vector<double> f, m;
    double num1 = 0, num2 = 0;
    if (!scan.FirstNumber(num1))
        return;
    // The frequency for each pair is read before the magnitude. For example, "20 1.0\n1000
    // 0.0\n5000" gives two pairs, and the lone 5000 is dropped.
    while (scan.Magnitude(num2)) {
        f.push_back(num1);
        m.push_back(num2);
        if (!scan.Number(num1))
            break;
    }
    // Without one complete pair the file has no curve.
    if (f.empty())
        return;
    freq = M<double>::fromRow(std::move(f));
    Hmag = M<double>::fromRow(std::move(m));
}

M<double> InverseMagnitudeFromFile(const char* name, const M<double>& f, const M<double>& /*fs*/)
{
    MLIB_FUNCTION("InverseMagnitudeFromFile");
    M<double> F, Mag;
    ReadFreqMagFile(name, F, Mag);
    const int n = F.numel();
    // An empty or unreadable file gives the scalar 0, which callers reject.
    if (n == 0)
        return M<double>(0.0);
    for (int i = 1; i < n; ++i) {
        // The frequencies must rise strictly: a repeated frequency fails here, and so does NaN,
        // since the comparison is negated.
        if (!(F(i) < F(i + 1))) {
            AfxMessageBox("The microphone correction file does not contain increasing values.  Please use a valid "
                          "correction file.",
                          MB_ICONWARNING);
            return M<double>(0.0);
        }
    }
    // Flat down to DC: a point at 0 Hz with the first magnitude, unless the file starts there.
    std::vector<double> x, y;
    // For example, F = [100 1000] with Mag = [2 0] gives x = [0 100 1000] and y = [2 2 0].
    if (F(1) > 0) {
        x.push_back(0.0);
        y.push_back(Mag(1));
    }
    for (int i = 1; i <= n; ++i) {
        x.push_back(F(i));
        y.push_back(Mag(i));
    }
    M<double> dB;
    // A single point arises only from a file with one pair at or below 0 Hz; the whole grid then
    // gets that one level.
    if (x.size() == 1)
        dB = M<double>(f.rows(), f.cols(), y[0]);
    else
        dB = spline(M<double>::fromRow(x), M<double>::fromRow(y), f);
    M<double> g(dB.numel(), 1);
    // The factor is 10^(−dB/20): a file entry of 6 dB gives about 0.501, so multiplying by it
    // takes that gain out. The result is always a column.
    for (int k = 0; k < dB.numel(); ++k)
        g.re()[k] = std::pow(10.0, -dB.re()[k] / 20.0);
    return g;
}

void NormalizeLevel(const M<double>& f, const M<double>& fs, M<double>& L, double& norm, float lo, float hi, int mode,
                    float fixFreq, float fixLevel, float shiftDB)
{
    MLIB_FUNCTION("NormalizeLevel");
    // Mode 1 uses the band maximum and mode 4 the band mean over lo..hi. Mode 2 lowers the curve
    // so it passes through fixLevel at fixFreq: a level of 85 there with fixLevel 80 gives norm 5.
    // Mode 3 raises the curve by shiftDB.
    switch (mode) {
    case 1:
    case 4: {
        int i1 = 1, i2 = 1;
        FreqIndexRange(i1, i2, f, lo, hi);
        const M<double> band = L.get(Idx::range(i1, i2));
        norm = (mode == 1 ? max(band) : mean(band)).scalar();
        break;
    }
    case 2: norm = ValueAtFrequency(f, L, M<double>(double(fixFreq)), fs).scalar() - fixLevel; break;
    case 3: norm = -shiftDB; break;
    default: norm = 0.0; break;   // mode 0, and modes no settings dialog offers
    }
    // A zero norm leaves L unchanged.
    if (norm != 0.0) {
        double* p = L.re();
        for (int k = 0; k < L.numel(); ++k)
            p[k] -= norm;
    }
}

bool MicrophoneCompensation(M<double>& H, double& norm, int outputType, const M<double>& f, const M<double>& fs,
                            const char* microphoneFile, bool microphoneOn, const char* tuneEqFile, bool tuneEqOn,
                            float lo, float hi, int mode, float fixFreq, float fixLevel, float shiftDB,
                            double linearSubtract)
{
    MLIB_FUNCTION("MicrophoneCompensation");
    // A null microphone path is rejected even when microphone compensation is off.
    if (!microphoneFile) {
        AfxMessageBox("Internal Tavelo error.");
        return false;
    }
    auto usable = [](const M<double>& g) {
        for (int k = 0; k < g.numel(); ++k)
            if (g.re()[k] > 0)
                return true;
        return false;
    };
    if (microphoneOn) {
        const M<double> g = InverseMagnitudeFromFile(microphoneFile, f, fs);
        if (!usable(g)) {
            AfxMessageBox("Microphone compensation could not be performed.", MB_ICONWARNING);
            return false;
        }
        // The microphone factors multiply H and the tuning factors divide it.
        ApplyCorrection(H, g, false);
    }
    if (tuneEqOn) {
        const M<double> g = tuneEqFile ? InverseMagnitudeFromFile(tuneEqFile, f, fs) : M<double>(0.0);
        if (!usable(g)) {
            AfxMessageBox("Compensation for tuning EQ could not be performed.", MB_ICONWARNING);
            return false;
        }
        ApplyCorrection(H, g, true);
    }
    // When this returns false, H has already been corrected.
    if (outputType < 0 || outputType > 2)
        return false;
    // A real H turns into its levels in its own storage.
    const int n = H.numel();
    M<double> L;
    // The magnitude is taken in H's own storage when H is real; a complex H gets a new array.
    if (H.isreal()) {
        L = std::move(H);
        for (int k = 0; k < n; ++k)
            L.re()[k] = std::fabs(L.re()[k]);
    } else {
        L = M<double>(H.rows(), H.cols());
        const double* re = H.re();
        const double* im = H.im();
        for (int k = 0; k < n; ++k)
            L.re()[k] = std::abs(std::complex<double>(re[k], im[k]));
    }
    double* level = L.re();
    Log10Array(level, level, static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        const double v = 20.0 * level[k];
        // Zero magnitude gives −inf, which is stored as −400 dB; a magnitude of 0.1 gives −20 dB.
        level[k] = std::isinf(v) ? -400.0 : v;
    }
    // Normalisation works in dB before any unit conversion, so the shift is in dB for every output
    // type.
    NormalizeLevel(f, fs, L, norm, lo, hi, mode, fixFreq, fixLevel, shiftDB);
    switch (outputType) {
    case 0: H = std::move(L); break;
    case 1:
        // Linear amplitude is 10^(L/20): 6 dB gives ≈ 1.995. linearSubtract is applied only with
        // mode 3, after conversion.
        for (int k = 0; k < L.numel(); ++k)
            L.re()[k] = std::pow(10.0, L.re()[k] / 20.0);
        if (linearSubtract != 0 && mode == 3)
            L = L - linearSubtract;
        H = std::move(L);
        break;
    case 2:
        for (int k = 0; k < L.numel(); ++k)
            L.re()[k] = std::pow(10.0, L.re()[k] / 10.0);
        H = std::move(L);
        break;
    }
    return true;
}
