// The calibrated strength's octave-band corrections from reference measurements: the questions
// by the number of files, the corrections against reference energies made with Octave, the
// scaling to 10 m and to 20 uPa, and every stop leaving the corrections as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "mlib/NumberRows.h"
#include "platform/PromptService.h"
#include "plot/StrengthCalibrationRun.h"

namespace {

using Run = StrengthCalibrationRun;
constexpr double kFs = 48000;

// The loudspeaker response of tests/data/rat/strength_eref.txt: a unit peak at sample 481, then
// noise from a small linear congruential generator decaying with a 50 ms time constant.
std::vector<double> loudspeakerResponse()
{
    const int n = 24000, first = 481;
    std::vector<double> r(n, 0.0);
    r[first - 1] = 1;
    double x = 1;
    for (int m = 1; m <= n - first; ++m) {
        x = std::fmod(75 * x + 74, 65537);
        r[first - 1 + m] = (x / 65537 - 0.5) * std::exp(-m / (0.05 * kFs));
    }
    return r;
}

// Files by name; a name not in the map cannot be read.
struct Files {
    std::map<std::string, Run::Reference> byName;
    Run::Reader reader()
    {
        return [this](const CString& path, Run::Reference& r) {
            auto it = byName.find(path.c_str());
            if (it == byName.end())
                return false;
            r = it->second;
            return true;
        };
    }
};

Run::Reference reference(std::vector<double> samples, double factor = 1, const char* unit = "uncal.")
{
    Run::Reference r;
    r.samples = std::move(samples);
    r.fs = kFs;
    r.factor = factor;
    r.unit = unit;
    return r;
}

StrengthCalibration atDistance(double metres)
{
    StrengthCalibration c;
    c.sourceDistanceMode = 1;
    c.sourceDistance = metres;
    c.windowType = 0;
    return c;
}

std::vector<CString> names(int count, const char* name = "a")
{
    return std::vector<CString>(static_cast<size_t>(count), CString(name));
}

}  // namespace

TEST(StrengthCalibrationRun, TheNumberOfFilesDecidesTheQuestion)
{
    Files files;
    files.byName["a"] = reference(loudspeakerResponse());
    const CalculationOptions start;
    const struct {
        int count;
        const char* question;   // the start of the question, or nothing for none
    } cases[] = {{29, nullptr},
                 {28, "Warning! In order to compute the correction according to the standard, 29 measurements"},
                 {30, "Warning! In order to compute the correction according to the standard, 29 measurements"},
                 {1, "Warning! In order to compute the correction according to the standard,\n29 measurements"}};
    for (const auto& c : cases) {
        QueuedPrompts prompts;
        prompts.queue(IDNO);
        StrengthCalibration cal = atDistance(5);
        const bool accepted = Run::Run(names(c.count), cal, start, files.reader());
        ASSERT_FALSE(prompts.asked().empty()) << c.count;
        const CString first = prompts.asked()[0].text;
        if (c.question) {
            EXPECT_FALSE(accepted);
            EXPECT_EQ(first.Left(static_cast<int>(std::string(c.question).size())), c.question) << c.count;
            EXPECT_EQ(first.Find(CString::Formatted("the %d measurement(s)", c.count)) >= 0, true) << first.str();
            EXPECT_EQ(first.Find("<SHIFT>") >= 0, c.count == 1) << c.count;
            EXPECT_EQ(cal.octCorr[4], 0.0);
        } else {
            // No question: straight to the result, which the No (not OK) turns down.
            EXPECT_EQ(first.Left(36), "Calibration computation is finished.");
        }
    }
    QueuedPrompts none;
    StrengthCalibration cal = atDistance(5);
    EXPECT_FALSE(Run::Run({}, cal, start, files.reader()));
    ASSERT_EQ(none.asked().size(), 1u) << none.askedTexts();
    EXPECT_EQ(none.asked()[0].text.Left(41), "You have not selected any measurements. T");
}

TEST(StrengthCalibrationRun, CorrectionsFollowTheReferenceEnergies)
{
    // Octave's energies of the response scaled to 10 m from 5 m (whole response); the
    // correction is 10 log10 of the energy truncated to 0.1 dB. From 250 Hz up the filtering
    // agrees to 1e-5.
    const std::vector<std::vector<double>> ref = readNumberRows("rat/strength_eref.txt");
    ASSERT_FALSE(ref.empty());
    ASSERT_EQ(ref[0][0], 0);
    ASSERT_EQ(ref[0][2], 5);
    Files files;
    files.byName["a"] = reference(loudspeakerResponse());
    files.byName["pa"] = reference(loudspeakerResponse(), 1, "Pres. [Pa]");
    const CalculationOptions start;

    auto corrections = [&](std::vector<CString> paths, double metres, int answers) {
        QueuedPrompts prompts;
        for (int k = 0; k < answers; ++k)
            prompts.queue(IDYES);
        prompts.queue(IDOK);
        StrengthCalibration cal = atDistance(metres);
        EXPECT_TRUE(Run::Run(paths, cal, start, files.reader()));
        return std::vector<double>(cal.octCorr, cal.octCorr + 9);
    };

    const std::vector<double> five = corrections(names(29), 5, 0);
    for (int band = 2; band < 9; ++band) {
        const double expected = std::trunc(100 * std::log10(ref[0][3 + band])) * 0.1;
        EXPECT_NEAR(five[band], expected, 1e-9) << "band " << band;
    }
    // 3 m instead of 5 m: (3/5)^2 in energy (-4.44 dB); a calibrated pressure channel is taken
    // relative to 20 uPa: (1/2e-5)^2 in energy (+93.98 dB). Each truncated to 0.1 dB.
    const std::vector<double> three = corrections(names(29), 3, 0);
    const std::vector<double> pascal = corrections(names(29, "pa"), 5, 0);
    for (int band = 2; band < 9; ++band) {
        const double e = ref[0][3 + band];
        EXPECT_NEAR(three[band], std::trunc(100 * std::log10(e * 0.36)) * 0.1, 1e-9) << band;
        EXPECT_NEAR(pascal[band], std::trunc(100 * std::log10(e / 4e-10)) * 0.1, 1e-9) << band;
    }
    // An unreadable file in the middle of three is left out of the mean: one file's result.
    const std::vector<double> skipped = corrections({"a", "missing", "a"}, 5, 1);
    for (int band = 2; band < 9; ++band)
        EXPECT_NEAR(skipped[band], five[band], 1e-9) << band;
}

TEST(StrengthCalibrationRun, StopsLeaveTheCorrectionsAsTheyWere)
{
    Files files;
    files.byName["a"] = reference(loudspeakerResponse());
    std::vector<double> shorter = loudspeakerResponse();
    shorter.resize(20000);
    files.byName["short"] = reference(shorter);
    Run::Reference other = reference(loudspeakerResponse());
    other.fs = 44100;
    files.byName["44k"] = other;
    files.byName["silent"] = reference(std::vector<double>(24000, 0.0));
    const CalculationOptions start;

    const struct {
        std::vector<CString> paths;
        const char* message;
    } cases[] = {
        {{"missing", "a"}, "Could not read the first file."},
        {{"a", "short"}, "The measurements must have the same length"},
        {{"a", "44k"}, "The measurements must have the same sampling frequency"},
        {{"silent", "silent"}, "The reference energy is zero in the 63 Hz band. No corrections were computed."},
    };
    for (const auto& c : cases) {
        QueuedPrompts prompts;
        prompts.queue(IDYES);
        StrengthCalibration cal = atDistance(5);
        cal.octCorr[3] = 1.5;
        bool finished = true;
        EXPECT_FALSE(Run::Run(c.paths, cal, start, files.reader(), &finished));
        EXPECT_FALSE(finished) << "a stop is no finished run: " << c.message;
        EXPECT_EQ(cal.octCorr[3], 1.5);
        ASSERT_EQ(prompts.asked().size(), 2u) << c.message << prompts.askedTexts();
        EXPECT_EQ(prompts.asked()[1].text, c.message);
    }

    // A window type outside the list (from an edited setup) computes over the whole response.
    {
        QueuedPrompts prompts;
        for (int answer : {IDYES, IDOK, IDYES, IDOK})
            prompts.queue(answer);
        StrengthCalibration edited = atDistance(5);
        edited.windowType = 3;
        StrengthCalibration whole = atDistance(5);
        EXPECT_TRUE(Run::Run({"a"}, whole, start, files.reader()));
        EXPECT_TRUE(Run::Run({"a"}, edited, start, files.reader()));
        EXPECT_EQ(edited.windowType, 0);
        EXPECT_EQ(edited.octCorr[4], whole.octCorr[4]);
    }

    // Cancel to the result keeps the old corrections.
    QueuedPrompts prompts;
    prompts.queue(IDYES);
    prompts.queue(IDCANCEL);
    StrengthCalibration cal = atDistance(5);
    cal.octCorr[3] = 1.5;
    bool finished = false;
    EXPECT_FALSE(Run::Run({"a"}, cal, start, files.reader(), &finished));
    EXPECT_TRUE(finished) << "the corrections were computed, then turned down";
    EXPECT_EQ(cal.octCorr[3], 1.5);
    EXPECT_EQ(prompts.asked().back().text.Find("500 Hz : ") >= 0, true);

    // No to the question of the number of files stops before anything is computed.
    QueuedPrompts no;
    no.queue(IDNO);
    finished = true;
    EXPECT_FALSE(Run::Run({"a"}, cal, start, files.reader(), &finished));
    EXPECT_FALSE(finished);
}
