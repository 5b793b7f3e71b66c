/*
 * Tests the reading of frequency/magnitude text files and the compensation of a response by
 * microphone and tune-EQ files, then level normalisation. Each test writes its input into the
 * scratch directory with WriteFile. It then reads that input back through ReadFreqMagFile,
 * MicrophoneCompensation or NormalizeLevel. A QueuedPrompts object kept in scope records every
 * message, so the tests can check exactly which texts were shown. Every compensation call works on
 * Grid's eleven bins at a 48 kHz sampling rate.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "mlib/mlib.h"
#include "platform/PromptService.h"
#include "plot/MicrophoneCompensation.h"

using namespace mlib;

namespace {

// Creates the scratch directory on every call, so any test can run first. A file with the same
// name is overwritten, which lets the loop in FilesWithoutAPairAreEmpty reuse nopair.txt.
std::string WriteFile(const std::string& name, const std::string& text)
{
    std::filesystem::create_directories(TAVELO_TEST_SCRATCH);
    const std::string path = std::string(TAVELO_TEST_SCRATCH) + "/" + name;
    // Binary mode keeps "\r\n" exactly as written, so the CRLF layout reaches the reader
    // unchanged. The temporary stream is closed at the end of the statement, so the file is
    // complete before its path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Eleven frequencies from 0 to 1000 Hz in steps of 100, as one row that includes the 0 Hz bin.
M<double> Grid()
{
    std::vector<double> f;
    for (int k = 0; k <= 10; ++k)
        f.push_back(100.0 * k);
    return M<double>::fromRow(f);
}

}  // namespace

TEST(ReadFreqMagFile, LayoutsThatReadAlike)
{
    // Each layout must give exactly the pairs (100, -1.5) and (1000, 2). The layouts cover a
    // header, commas, one value per line, a single line, CRLF with tabs and extra spaces. In the
    // last two, numbers after a text line are not read, and a lone trailing number is dropped.
    const char* texts[] = {
        "100 -1.5\n1000 2\n",
        "Microphone XY-1 serial 17\nFreq Mag\n100 , -1.5\n1000 , 2\n",
        "100\n-1.5\n1000\n2\n",
        "100 -1.5 1000 2",
        "header\r\n100\t-1.5\r\n1000 2\r\n",
        "  100   ,   -1.5\n1000 ,2\n",
        "100 -1.5\n1000 2\nend of data\n3000 7\n",
        "100 -1.5\n1000 2\n5000\n",
    };
    int i = 0;
    for (const char* text : texts) {
        // The i++ gives each layout its own file, alike0.txt to alike7.txt.
        const std::string path = WriteFile("alike" + std::to_string(i++) + ".txt", text);
        M<double> F, Mag;
        ReadFreqMagFile(path.c_str(), F, Mag);
        ASSERT_EQ(F.numel(), 2) << text;
        ASSERT_EQ(Mag.numel(), 2) << text;
        // M indexing starts at 1, so F(1) is the first frequency read.
        EXPECT_EQ(F(1), 100.0);
        EXPECT_EQ(F(2), 1000.0);
        EXPECT_EQ(Mag(1), -1.5);
        EXPECT_EQ(Mag(2), 2.0);
    }
}

TEST(ReadFreqMagFile, FilesWithoutAPairAreEmpty)
{
    // None of these has a complete frequency/magnitude pair: empty, words only, a single number, a
    // title only.
    for (const char* text : {"", "no numbers\nat all\n", "100\n", "Title only"}) {
        const std::string path = WriteFile("nopair.txt", text);
        // F and Mag start with one element each, so the checks show that the reader empties them.
        M<double> F(1.0), Mag(1.0);
        ReadFreqMagFile(path.c_str(), F, Mag);
        EXPECT_TRUE(F.isempty()) << text;
        EXPECT_TRUE(Mag.isempty()) << text;
    }
    M<double> F, Mag;
    // A file that does not exist also gives empty results.
    ReadFreqMagFile((std::string(TAVELO_TEST_SCRATCH) + "/missing.txt").c_str(), F, Mag);
    EXPECT_TRUE(F.isempty());
}

TEST(MicrophoneCompensation, FlatFilesScaleTheResponse)
{
    QueuedPrompts prompts;
    // +6.0206 dB is a factor 2: the microphone file halves the response, tune-EQ doubles it.
    // A file starting at 0 Hz must not repeat that frequency.
    const std::string flat = WriteFile("flat6.txt", "0 6.0206\n1000 6.0206\n20000 6.0206\n");
    const std::string single = WriteFile("single.txt", "Cal\n500 6.0206\n");
    // factor is the expected multiplier on the linear response. In the last case the microphone
    // file halves it and the tune file doubles it, so the result is 1.0.
    struct Case { const char* mic; bool micOn; const char* tune; bool tuneOn; double factor; };
    const Case cases[] = {
        {flat.c_str(), true, "", false, 0.5},
        {flat.c_str(), false, flat.c_str(), true, 2.0},
        {single.c_str(), true, "", false, 0.5},
        {flat.c_str(), true, single.c_str(), true, 1.0},
    };
    for (const Case& c : cases) {
        // One value of 2.0 per Grid bin.
        M<double> H(1, 11, 2.0);
        // norm starts at 99, so the expected 0 shows that the call writes it. Output kind 1 keeps
        // H linear, so the factors compare directly.
        double norm = 99;
        ASSERT_TRUE(MicrophoneCompensation(H, norm, 1, Grid(), M<double>(48000.0), c.mic, c.micOn, c.tune, c.tuneOn,
                                           0, 0, 0, 0, 0, 0, 0));
        EXPECT_EQ(norm, 0.0);
        ASSERT_EQ(H.numel(), 11);
        for (int k = 1; k <= 11; ++k)
            ASSERT_NEAR(H(k), 2.0 * c.factor, 1e-5) << k;
    }
    // A successful compensation shows no prompt.
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
}

TEST(MicrophoneCompensation, UnusableFilesReportAndFail)
{
    // 100 Hz appears twice, so the frequencies are not increasing. The test expects the warning
    // about this first, then the general failure message.
    const std::string repeated = WriteFile("repeated.txt", "100 1\n100 2\n1000 3\n");
    // This file holds no number pair, so only the general failure message is expected, without the
    // warning about increasing values.
    const std::string words = WriteFile("words.txt", "this file\nholds no curve\n");
    const char* increasing =
        "The microphone correction file does not contain increasing values.  Please use a valid correction file.";
    {
        QueuedPrompts prompts;
        M<double> H(1, 11, 1.0);
        double norm = 0;
        EXPECT_FALSE(MicrophoneCompensation(H, norm, 0, Grid(), M<double>(48000.0), repeated.c_str(), true, "", false,
                                            0, 0, 0, 0, 0, 0, 0));
        ASSERT_EQ(prompts.asked().size(), 2u) << prompts.askedTexts();
        EXPECT_EQ(prompts.asked()[0].text, increasing);
        // Masking with MB_ICONMASK compares only the icon bits, so button flags in the type do not
        // matter.
        EXPECT_EQ(prompts.asked()[0].type & MB_ICONMASK, static_cast<unsigned>(MB_ICONWARNING));
        EXPECT_EQ(prompts.asked()[1].text, "Microphone compensation could not be performed.");
    }
    {
        QueuedPrompts prompts;
        M<double> H(1, 11, 1.0);
        double norm = 0;
        EXPECT_FALSE(MicrophoneCompensation(H, norm, 0, Grid(), M<double>(48000.0), words.c_str(), true, "", false,
                                            0, 0, 0, 0, 0, 0, 0));
        ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
        EXPECT_EQ(prompts.asked()[0].text, "Microphone compensation could not be performed.");
    }
    {
        QueuedPrompts prompts;
        M<double> H(1, 11, 1.0);
        double norm = 0;
        // Here the microphone file is off and the tune-EQ file is unusable, which gives the
        // message specific to tuning EQ.
        EXPECT_FALSE(MicrophoneCompensation(H, norm, 0, Grid(), M<double>(48000.0), "", false, words.c_str(), true,
                                            0, 0, 0, 0, 0, 0, 0));
        ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
        EXPECT_EQ(prompts.asked()[0].text, "Compensation for tuning EQ could not be performed.");

        // Clearing makes the next size check count only the prompts of the following call.
        prompts.clear();
        // A null microphone path gives the internal-error prompt.
        EXPECT_FALSE(MicrophoneCompensation(H, norm, 0, Grid(), M<double>(48000.0), nullptr, false, "", false, 0, 0,
                                            0, 0, 0, 0, 0));
        ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
        EXPECT_EQ(prompts.asked()[0].text, "Internal Tavelo error.");
        // Output kind 3 is refused; the prompts of this call are not checked.
        EXPECT_FALSE(MicrophoneCompensation(H, norm, 3, Grid(), M<double>(48000.0), "", false, "", false, 0, 0, 0, 0,
                                            0, 0, 0));
    }
}

TEST(MicrophoneCompensation, LevelsOutputsAndNormalisation)
{
    QueuedPrompts prompts;
    // Zero magnitude is -400 dB, not minus infinity.
    M<double> H = M<double>::fromRow({0, 1, 10, 1, 1, 1, 1, 1, 1, 1, 1});
    double norm = 0;
    ASSERT_TRUE(MicrophoneCompensation(H, norm, 0, Grid(), M<double>(48000.0), "", false, "", false, 0, 0, 0, 0, 0,
                                       0, 0));
    // 20 log10(10) is 20 dB for the third bin.
    EXPECT_EQ(H(1), -400.0);
    EXPECT_NEAR(H(3), 20.0, 1e-12);

    // Squared output, and mode 3 with linear output: shift by 6.0206 dB (x2), then subtract 0.5.
    H = M<double>(1, 11, 3.0);
    ASSERT_TRUE(MicrophoneCompensation(H, norm, 2, Grid(), M<double>(48000.0), "", false, "", false, 0, 0, 0, 0, 0,
                                       0, 0));
    EXPECT_NEAR(H(5), 9.0, 1e-12);
    H = M<double>(1, 11, 1.0);
    // With normalisation mode 3, norm is the negated shift, -6.0206.
    ASSERT_TRUE(MicrophoneCompensation(H, norm, 1, Grid(), M<double>(48000.0), "", false, "", false, 0, 0, 3, 0, 0,
                                       6.0206f, 0.5));
    EXPECT_NEAR(norm, -6.0206, 1e-5);
    EXPECT_NEAR(H(5), 1.5, 1e-5);
}

TEST(NormalizeLevel, ModesOnALine)
{
    // L rises 1 dB per 100 Hz: 0 .. 10 dB on 0 .. 1000 Hz.
    struct Case { int mode; float lo, hi, fixFreq, fixLevel, shift; double norm; };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, 0.0},
        {1, 150, 650, 0, 0, 0, 6.0},      // max over 200 .. 600 Hz
        {1, 5000, 6000, 0, 0, 0, 10.0},   // lo above every frequency: the last bin alone
        {4, 150, 650, 0, 0, 0, 4.0},      // mean over 200 .. 600 Hz
        {2, 0, 0, 250, 1, 0, 1.5},        // 2.5 dB at 250 Hz, to be shown as 1 dB
        {2, 0, 0, 30000, 1, 0, -1.0},     // above fs / 2: 0 - level
        {3, 0, 0, 0, 0, 3, -3.0},
        {7, 0, 0, 0, 0, 0, 0.0},          // no such mode: nothing subtracted
    };
    for (const Case& c : cases) {
        M<double> L(1, 11);
        for (int k = 1; k <= 11; ++k)
            L(k) = k - 1;
        // norm starts at 9, so each case, including the unknown mode 7, shows that the call
        // overwrites it.
        double norm = 9.0;
        // Arguments after norm, in order: lo, hi, mode, fixFreq, fixLevel, shift.
        NormalizeLevel(Grid(), M<double>(48000.0), L, norm, c.lo, c.hi, c.mode, c.fixFreq, c.fixLevel, c.shift);
        EXPECT_NEAR(norm, c.norm, 1e-9) << c.mode;
        // L(4) is the 300 Hz bin at 3 dB. Its new value shows that norm is subtracted from every
        // level.
        EXPECT_NEAR(L(4), 3.0 - c.norm, 1e-9) << c.mode;
    }
}
