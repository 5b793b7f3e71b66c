// The FFT engine: real transforms in the half-complex layout, spectral products and quotients,
// deconvolution, the wisdom file and the tuning worker.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "ReferenceFiles.h"
#include "dsp/CFFTEngine.h"
#include "mlib/Fourier.h"
#include "platform/AppFolders.h"
#include "platform/PromptService.h"

namespace fs = std::filesystem;
using cplx = std::complex<double>;

namespace {

// A scratch folder of its own for each test, so tests may run side by side.
std::string scratchPath(const std::string& file)
{
    // The folder is named "suite.test" under TAVELO_TEST_SCRATCH and is created if missing. Only
    // that folder is created; a subfolder inside the file argument, such as "sub/.fpla", is not.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path dir = fs::path(TAVELO_TEST_SCRATCH) / (std::string(info->test_suite_name()) + "." + info->name());
    fs::create_directories(dir);
    return (dir / file).string();
}

std::string readBytes(const std::string& path)
{
    // Reads the whole file as raw bytes. A file that cannot be opened yields an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes)
{
    // trunc replaces any earlier content, so a longer old file leaves no tail behind.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string currentWisdom()
{
    // Exports the process-wide FFTW wisdom. A null result is read as empty text, and the buffer is
    // released with fftw_free as FFTW requires.
    char* w = fftw_export_wisdom_to_string();
    std::string text(w ? w : "");
    fftw_free(w);
    return text;
}

// A case-insensitive search for "fftw" within the first limit characters. With a limit of 12, it
// tells whether a file header reads as plain wisdom text.
bool containsFftw(const std::string& s, size_t limit)
{
    std::string head = s.substr(0, std::min(limit, s.size()));
    for (char& c : head)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return head.find("fftw") != std::string::npos;
}

// Bin k of a half-complex spectrum of n values.
cplx bin(const std::vector<double>& h, int k)
{
    // In the half-complex layout, bin k has its real part at h[k] and its imaginary part at
    // h[n-k]. Bin 0, and bin n/2 for even n, are purely real. For example, with n = 8 and k = 3,
    // the bin is (h[3], h[5]).
    const int n = static_cast<int>(h.size());
    if (k == 0 || (n % 2 == 0 && k == n / 2))
        return h[static_cast<size_t>(k)];
    return {h[static_cast<size_t>(k)], h[static_cast<size_t>(n - k)]};
}

std::vector<double> testSignal(int n)
{
    std::vector<double> x(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        x[static_cast<size_t>(i)] = std::sin(0.37 * i) + 0.5 * std::cos(0.011 * i * i) + (i % 7 == 0 ? 1.0 : 0.0);
    return x;
}

// The opening of the tuning warning. Tests match it as a prefix using rfind(..., 0) == 0.
const char kWarningStart[] = "Warning! Tavelo may operate slow for up to 30 minutes.";

bool waitUntilTuned(double seconds)
{
    // Polls every 20 ms until tuning ends or the deadline passes. It returns true only if tuning
    // has ended.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (CFFTEngine::IsTuning() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return !CFFTEngine::IsTuning();
}

}  // namespace

// ---- transforms ------------------------------------------------------------------------------------

TEST(CFFTEngineTransforms, ForwardGivesHalfComplexLayoutAndInverseRoundTrips)
{
    // Each engine gets its wisdom path in the test's own scratch folder.
    CFFTEngine engine(scratchPath(".fpla"));
    struct Case {
        std::vector<double> input, expected;
    };
    // Expected spectra are in the half-complex layout. For n = 8, 36 is the sum and -4 the real
    // parts; for n = 7 there is no real-only Nyquist bin.
    const std::vector<Case> cases = {
        {{1, 2, 3, 4, 5, 6, 7, 8}, {36, -4, -4, -4, -4, 1.656854, 4, 9.656854}},
        {{1, 2, 3, 4, 5, 6, 7}, {28, -3.5, -3.5, -3.5, 0.798852, 2.791157, 7.267825}},
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.input.size());
        std::vector<double> in = c.input, spectrum(c.input.size()), back(c.input.size());
        // RealFFTForward returns 1 on success.
        ASSERT_EQ(engine.RealFFTForward(in.data(), n, spectrum.data()), 1);
        EXPECT_EQ(in, c.input) << "the forward transform keeps its input";
        for (int k = 0; k < n; ++k)
            EXPECT_NEAR(spectrum[static_cast<size_t>(k)], c.expected[static_cast<size_t>(k)], 1e-6) << "n " << n << " k " << k;
        ASSERT_EQ(engine.RealFFTInverse(back.data(), n, spectrum.data()), 1);
        for (int k = 0; k < n; ++k)
            EXPECT_NEAR(back[static_cast<size_t>(k)], c.input[static_cast<size_t>(k)], 1e-12);
    }
}

// A length's first transform runs on a cheap plan while the worker measures the real one; the
// measured plan then takes its place and gives the same numbers. The reference is analytic: a
// cosine of f cycles has n/2 in bin f and nothing elsewhere. (Whether FFTW keeps the measured
// plan as wisdom depends on the planner's time limit on a loaded machine: not asserted.)
TEST(CFFTEngineTransforms, NewLengthRunsOnACheapPlanUntilItsMeasuredPlanTakesOverWithTheSameNumbers)
{
    const int n = 6000;
    const int f = 7;
    const auto hasWisdomFor = [n] {
        std::vector<double> a(static_cast<size_t>(n)), b(a.size());
        // FFTW_WISDOM_ONLY yields a null plan unless wisdom for this size already exists, so the
        // plan's presence shows whether the length has been planned before.
        fftw_plan p = fftw_plan_r2r_1d(n, a.data(), b.data(), FFTW_R2HC, FFTW_MEASURE | FFTW_WISDOM_ONLY);
        if (p)
            fftw_destroy_plan(p);
        return p != nullptr;
    };
    ASSERT_FALSE(hasWisdomFor()) << "the length must be new to this process";

    CFFTEngine engine(scratchPath(".fpla"));
    std::vector<double> x(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        x[static_cast<size_t>(k)] = std::cos(2.0 * M_PI * f * k / n);
    const auto spectrum = [&] {
        std::vector<double> out(x.size());
        EXPECT_EQ(engine.RealFFTForward(x.data(), n, out.data()), 1);
        return out;
    };
    const std::vector<double> first = spectrum();
    engine.WaitForMeasuredPlans();
    const std::vector<double> later = spectrum();
    for (int k = 0; k < n; ++k) {
        const double expected = k == f ? n / 2.0 : 0.0;
        EXPECT_NEAR(first[static_cast<size_t>(k)], expected, 1e-9) << "k " << k;
        // The tolerance grows with n because the bin values scale with n; for example, bin 7 holds
        // 3000.
        EXPECT_NEAR(later[static_cast<size_t>(k)], first[static_cast<size_t>(k)], 1e-12 * n) << "k " << k;
    }
    std::vector<double> work = later, back(x.size());
    ASSERT_EQ(engine.RealFFTInverse(back.data(), n, work.data()), 1);
    for (int k = 0; k < n; ++k)
        EXPECT_NEAR(back[static_cast<size_t>(k)], x[static_cast<size_t>(k)], 1e-12);
}

TEST(CFFTEngineTransforms, OddLengthMatchesOctaveForAnyArrayAlignmentAndInPlace)
{
    CFFTEngine engine(scratchPath(".fpla"));
    const std::vector<double> x = dspref::read("rfft_input_1001");
    const std::vector<double> X = dspref::read("rfft_output_1001");
    const int n = static_cast<int>(x.size());
    ASSERT_EQ(n, 1001);
    // The same transform into arrays at every offset of a double from an aligned start, and in place.
    for (int offset = 0; offset < 4; ++offset) {
        std::vector<double> in(x.size() + 4), out(x.size() + 4);
        std::copy(x.begin(), x.end(), in.begin() + offset);
        ASSERT_EQ(engine.RealFFTForward(in.data() + offset, n, out.data() + 3 - offset % 4), 1);
        for (int k = 0; k < n; ++k)
            ASSERT_NEAR(out[static_cast<size_t>(3 - offset % 4 + k)], X[static_cast<size_t>(k)], 1e-9) << "offset " << offset;
    }
    std::vector<double> inPlace = x;
    ASSERT_EQ(engine.RealFFTForward(inPlace.data(), n, inPlace.data()), 1);
    for (int k = 0; k < n; ++k)
        ASSERT_NEAR(inPlace[static_cast<size_t>(k)], X[static_cast<size_t>(k)], 1e-9);
    ASSERT_EQ(engine.RealFFTInverse(inPlace.data(), n, inPlace.data()), 1);
    for (int k = 0; k < n; ++k)
        ASSERT_NEAR(inPlace[static_cast<size_t>(k)], x[static_cast<size_t>(k)], 1e-12);
    // A length of 0 is refused with 0.
    std::vector<double> none(1);
    EXPECT_EQ(engine.RealFFTForward(none.data(), 0, none.data()), 0);
}

TEST(CFFTEngineSpectra, ProductAndQuotientAreBinByBinComplexArithmetic)
{
    // Length 8 has a real Nyquist bin; length 9 has none.
    for (int n : {8, 9}) {
        std::vector<double> a(static_cast<size_t>(n)), b(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k) {
            a[static_cast<size_t>(k)] = 0.5 + k * 0.75 - (k % 3);
            b[static_cast<size_t>(k)] = 1.25 - 0.3 * k + (k % 2);
        }
        std::vector<double> prod(a.size()), quot(a.size());
        CFFTEngine::HalfComplexMultiply(a.data(), b.data(), prod.data(), n);
        CFFTEngine::HalfComplexDivide(a.data(), b.data(), quot.data(), n);
        for (int k = 0; k <= n / 2; ++k) {
            const cplx p = bin(prod, k), q = bin(quot, k);
            EXPECT_NEAR(std::abs(p - bin(a, k) * bin(b, k)), 0.0, 1e-12) << "n " << n << " bin " << k;
            EXPECT_NEAR(std::abs(q - bin(a, k) / bin(b, k)), 0.0, 1e-12) << "n " << n << " bin " << k;
        }
        // The output may be one of the inputs.
        std::vector<double> inPlace = a;
        // Dividing in place must give the same bits as dividing into a separate buffer.
        CFFTEngine::HalfComplexDivide(inPlace.data(), b.data(), inPlace.data(), n);
        EXPECT_EQ(inPlace, quot);
    }
}

TEST(CFFTEngineSpectra, ZeroDivisorGivesZeroInEveryBin)
{
    // Bin 0, an inner bin and the Nyquist bin of an even length, and an inner bin of an odd one.
    for (int n : {8, 7}) {
        // The output is prefilled with -1 so that a bin left unwritten would show. Bin 2 is zeroed
        // through both its real index 2 and its imaginary index n-2.
        std::vector<double> num(static_cast<size_t>(n), 3.0), den(static_cast<size_t>(n), 2.0), out(static_cast<size_t>(n), -1.0);
        den[0] = 0.0;
        den[2] = den[static_cast<size_t>(n - 2)] = 0.0;   // bin 2
        if (n % 2 == 0)
            den[static_cast<size_t>(n / 2)] = 0.0;
        CFFTEngine::HalfComplexDivide(num.data(), den.data(), out.data(), n);
        for (double v : out)
            EXPECT_TRUE(std::isfinite(v));
        EXPECT_EQ(bin(out, 0), cplx(0.0));
        EXPECT_EQ(bin(out, 2), cplx(0.0));
        if (n % 2 == 0) {
            EXPECT_EQ(bin(out, n / 2), cplx(0.0));
        }
        // Bin 1 keeps its ordinary quotient: (3+3i) / (2+2i) = 1.5.
        EXPECT_NEAR(std::abs(bin(out, 1) - cplx(3, 3) / cplx(2, 2)), 0.0, 1e-15);
    }
}

TEST(CFFTEngineDeconvolve, CircularShiftGivesUnitImpulseAtTheShift)
{
    CFFTEngine engine(scratchPath(".fpla"));
    // One power-of-two length and one odd length.
    for (int n : {4096, 1001}) {
        const std::vector<double> x = testSignal(n);
        std::vector<double> y(x.size()), h(x.size());
        for (int i = 0; i < n; ++i)
            y[static_cast<size_t>((i + 5) % n)] = x[static_cast<size_t>(i)];
        const std::vector<double> xCopy = x;
        // Deconvolve returns 1 on success and must leave x unchanged.
        ASSERT_EQ(engine.Deconvolve(x.data(), y.data(), h.data(), n), 1);
        EXPECT_EQ(x, xCopy);
        for (int i = 0; i < n; ++i)
            ASSERT_NEAR(h[static_cast<size_t>(i)], i == 5 ? 1.0 : 0.0, 1e-10) << "n " << n << " sample " << i;
    }
    // y = x gives the impulse at 0.
    const std::vector<double> x = testSignal(512);
    std::vector<double> y = x, h(x.size());
    ASSERT_EQ(engine.Deconvolve(x.data(), y.data(), h.data(), 512), 1);
    EXPECT_NEAR(h[0], 1.0, 1e-10);
}

TEST(CFFTEngineDeconvolve, ExcitationWithSpectralZerosGivesFiniteResponse)
{
    // x = d(0) + d(n/2) has X(k) = 1 + (-1)^k: zero in every odd bin. The response to a shift
    // by 3 keeps the even bins only: h = (d(3) + d(3 + n/2)) / 2.
    CFFTEngine engine(scratchPath(".fpla"));
    const int n = 64;
    std::vector<double> x(n, 0.0), X(n), y(n, 0.0), h(n);
    // x and y are each two impulses half a period apart.
    x[0] = x[n / 2] = 1.0;
    y[3] = y[3 + n / 2] = 1.0;
    engine.RealFFTForward(x.data(), n, X.data());
    // The odd bins of X must be exactly zero; otherwise the test would not exercise the
    // zero-divisor path.
    for (int k = 1; k < n / 2; k += 2)
        ASSERT_EQ(bin(X, k), cplx(0.0)) << "the excitation must have exact zeros for this check";
    ASSERT_EQ(engine.Deconvolve(x.data(), y.data(), h.data(), n), 1);
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(h[static_cast<size_t>(i)], (i == 3 || i == 3 + n / 2) ? 0.5 : 0.0, 1e-12) << "sample " << i;
}

// ---- wisdom file -------------------------------------------------------------------------------------

TEST(CFFTEngineWisdom, DefaultFileIsDotFplaInTheDataFolder)
{
    // Its exit writes the file: keep it in the scratch folder also outside ctest.
    ::setenv("TAVELO_HOME", fs::path(scratchPath("home")).string().c_str(), 1);
    CFFTEngine engine;
    EXPECT_EQ(engine.GetWisdomPath().str(), AppFolders::dataDir() + "/.fpla");
}

TEST(CFFTEngineWisdom, ScrambledFormRoundTripsAnyText)
{
    // The text contains bytes above 127, which are negative as char. Per the check below, they
    // enter the words as signed values.
    std::string withHighBytes = "(fftw-3.3.10 fftw_wisdom\n  (x)\n)";
    withHighBytes += static_cast<char>(0xE9);
    withHighBytes += static_cast<char>(0x80);
    std::string longText;
    for (int i = 0; i < 70000; ++i)   // longer than a 16-bit word can count
        longText += static_cast<char>(32 + (i * 7) % 90);
    for (const std::string& text : {std::string(), std::string("F"), std::string("FFTW"), withHighBytes, longText}) {
        // Each character becomes one 2-byte word, so the output is exactly twice the input length.
        const std::string bytes = ScrambleWisdomText(text);
        ASSERT_EQ(bytes.size(), 2 * text.size());
        EXPECT_EQ(UnscrambleWisdomText(bytes), text) << "length " << text.size();
        EXPECT_FALSE(containsFftw(bytes, 12)) << "a scrambled file must never pass for a plain one";
    }
    // Word i is n + c - i + K (c the signed character), little-endian.
    const std::string text = std::string("AB") + static_cast<char>(0xFF);
    const std::string bytes = ScrambleWisdomText(text);
    const int n = 3;
    const int c[] = {'A', 'B', -1};
    for (int i = 0; i < n; ++i) {
        // Rebuilds word i from its two bytes, low byte first.
        const unsigned word = static_cast<unsigned char>(bytes[2 * i]) | (static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
        EXPECT_EQ(word, static_cast<unsigned>((n + c[i] - i + kWisdomScrambleOffset) & 0xFFFF));
    }
}

TEST(CFFTEngineWisdom, SavedFileIsScrambledAndReadsBackAsFftwText)
{
    // Only the test folder exists beforehand; "sub" must be created by SaveWisdom.
    const std::string path = scratchPath("sub/.fpla");   // the folder is made when saving
    {
        CFFTEngine engine(path);
        std::vector<double> x = testSignal(300), X(300);
        engine.RealFFTForward(x.data(), 300, X.data());
        engine.WaitForMeasuredPlans();   // the measured plan leaves wisdom
        const std::string wisdom = currentWisdom();
        ASSERT_TRUE(containsFftw(wisdom, 12));
        EXPECT_EQ(engine.SaveWisdom(), 1);
        const std::string bytes = readBytes(path);
        EXPECT_FALSE(containsFftw(bytes, 12));
        EXPECT_EQ(UnscrambleWisdomText(bytes), wisdom);
        // ReadWisdomFile must accept the scrambled file that was just written.
        EXPECT_TRUE(ReadWisdomFile(path.c_str()));
        EXPECT_TRUE(fs::exists(path));
    }
}

TEST(CFFTEngineWisdom, PlainFileIsImportedAndRewrittenScrambledAtExit)
{
    // Prompts raised while it lives are queued instead of shown, and are checked through asked().
    QueuedPrompts prompts;
    const std::string path = scratchPath(".fpla");
    std::string plain;
    {
        CFFTEngine engine(path);
        std::vector<double> x = testSignal(256), X(256);
        engine.RealFFTForward(x.data(), 256, X.data());
        engine.WaitForMeasuredPlans();
        plain = currentWisdom();
    }
    // Plain FFTW wisdom text is written over the file. The in-memory wisdom is then forgotten, so
    // the next engine can only get it from the file.
    writeBytes(path, plain);
    ASSERT_TRUE(containsFftw(readBytes(path), 12));
    fftw_forget_wisdom();
    {
        CFFTEngine engine(path);
        // A readable file is imported. StartTuning still returns 1 but starts no worker and asks
        // nothing.
        EXPECT_EQ(engine.StartTuning(), 1);
        EXPECT_FALSE(CFFTEngine::IsTuning());
        EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
        EXPECT_TRUE(containsFftw(currentWisdom(), currentWisdom().size()));
    }
    // The file is rewritten in scrambled form at exit, and it unscrambles to text containing FFTW
    // wisdom.
    const std::string bytes = readBytes(path);
    EXPECT_FALSE(containsFftw(bytes, 12));
    EXPECT_TRUE(containsFftw(UnscrambleWisdomText(bytes), bytes.size()));
}

TEST(CFFTEngineWisdom, EmptyOrDamagedFileIsDeletedAndTuningStartsWithTheWarning)
{
    // Both an empty file and text that is not wisdom are treated as damaged.
    for (const std::string& content : {std::string(), std::string("no wisdom here, just text")}) {
        QueuedPrompts prompts;
        const std::string path = scratchPath(".fpla");
        writeBytes(path, content);
        int cursorCalls = 0;
        // Counts how many times the wait-cursor hook is called while tuning starts.
        CFFTEngine::SetWaitCursorHook([&] { ++cursorCalls; });
        {
            CFFTEngine engine(path);
            engine.SetTuningExponents(10, 21);   // long enough to be still running below
            EXPECT_EQ(engine.StartTuning(), 1);
            EXPECT_TRUE(CFFTEngine::IsTuning());
            // The damaged file is deleted as soon as tuning starts.
            EXPECT_FALSE(fs::exists(path));
            ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
            EXPECT_EQ(prompts.asked()[0].text.str().rfind(kWarningStart, 0), 0u);
            // The warning is a plain message box with only an OK button.
            EXPECT_EQ(prompts.asked()[0].type & MB_TYPEMASK, static_cast<unsigned>(MB_OK));
            EXPECT_EQ(cursorCalls, 1);
        }
        // The hook is cleared because its lambda holds a reference to cursorCalls, which goes out
        // of scope at the end of each loop pass.
        CFFTEngine::SetWaitCursorHook(nullptr);
        EXPECT_FALSE(CFFTEngine::IsTuning());
        EXPECT_FALSE(fs::exists(path)) << "the exit during tuning does not save";
    }
}

TEST(CFFTEngineWisdom, MissingFileTunesOnceAndTheNextStartImportsIt)
{
    QueuedPrompts prompts;
    const std::string path = scratchPath(".fpla");
    fs::remove(path);
    {
        CFFTEngine engine(path);
        // A short exponent range, so the tuning can finish within the 120-second wait below.
        engine.SetTuningExponents(10, 12);
        engine.StartTuning();
        // The first StartTuning result is ignored. The second, made while tuning runs, must still
        // return 1.
        EXPECT_EQ(engine.StartTuning(), 1);   // a second start while tuning starts no second worker
        ASSERT_TRUE(waitUntilTuned(120.0));
        ASSERT_TRUE(fs::exists(path));
        const std::string text = UnscrambleWisdomText(readBytes(path));
        EXPECT_NE(text.find("fftw_wisdom"), std::string::npos);
    }
    // A full tuning run raises two prompts; the damaged-file run above, stopped early by the exit,
    // raises one.
    EXPECT_EQ(prompts.asked().size(), 2u) << prompts.askedTexts();
    prompts.clear();
    {
        CFFTEngine engine(path);
        // The second start finds the saved file, so it neither tunes nor prompts.
        engine.StartTuning();
        EXPECT_FALSE(CFFTEngine::IsTuning());
        EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    }
}

TEST(CFFTEngineWisdom, TransformDuringTuningCompletesAndExitDoesNotSave)
{
    QueuedPrompts prompts;
    const std::string path = scratchPath(".fpla");
    fs::remove(path);
    const std::vector<double> x = dspref::read("rfft_input_1001");
    const std::vector<double> X = dspref::read("rfft_output_1001");
    {
        CFFTEngine engine(path);
        engine.SetTuningExponents(10, 21);
        engine.StartTuning();
        // Every check below runs while the worker is still tuning.
        ASSERT_TRUE(CFFTEngine::IsTuning());
        std::vector<double> out(x.size());
        ASSERT_EQ(engine.RealFFTForward(x.data(), 1001, out.data()), 1);
        for (size_t k = 0; k < x.size(); ++k)
            ASSERT_NEAR(out[k], X[k], 1e-9);
        std::vector<double> y = testSignal(4096), h(4096);
        std::vector<double> shifted(4096);
        for (int i = 0; i < 4096; ++i)
            shifted[static_cast<size_t>((i + 5) % 4096)] = y[static_cast<size_t>(i)];
        ASSERT_EQ(engine.Deconvolve(y.data(), shifted.data(), h.data(), 4096), 1);
        EXPECT_NEAR(h[5], 1.0, 1e-10);
        // The matrix runtime's transforms (the loopback card's, the curves') plan a new length
        // during the tuning too, without waiting for its end: a cosine of 7 periods in 3000
        // points is 1500 in bin 7.
        mlib::M<double> c(3000, 1);
        // The matrix indices are 1-based, so entry i holds sample i - 1, and C.c(8) is bin 7.
        for (int i = 1; i <= 3000; ++i)
            c(i) = std::cos(2.0 * M_PI * 7.0 * (i - 1) / 3000.0);
        const mlib::M<double> C = mlib::fft(c);
        EXPECT_NEAR(std::abs(C.c(8)), 1500.0, 1e-9);
        EXPECT_TRUE(CFFTEngine::IsTuning());
    }
    // The engine's exit ends the tuning, and no file is saved.
    EXPECT_FALSE(CFFTEngine::IsTuning());
    EXPECT_FALSE(fs::exists(path));
}
