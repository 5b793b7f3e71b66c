// Saving a measurement to files and loading it back: one normalised WAV file of several
// channels (checked with libsndfile and sox as independent readers), per-channel paths of a
// loaded WAV file, the refusals, and saves that fail or are killed leaving the old file intact.
#include <gtest/gtest.h>

#include <sndfile.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <charconv>
#include <filesystem>
#include <sstream>

#include "core/CFileNameManager.h"
#include "core/CMeasFileIO.h"
#include "core/CMeasurement.h"
#include "core/MeasFileTestSupport.h"
#include "mlib/CommaLocale.h"
#include "platform/PromptService.h"

namespace {

// Returns the same non-null, aligned address on every call, backed by static bytes rather than a
// real document object.
CTaveloDoc* fakeDocument()
{
    alignas(16) static unsigned char storage[16];
    return reinterpret_cast<CTaveloDoc*>(storage);
}

// Channel c holds (c + 1) * sin(i / 10) scaled to a peak of 1000 * (c + 1), n samples.
void fill(CMeasurement& m, int channels, int n, int bits = 16, std::vector<int> lengths = {})
{
    std::vector<std::vector<float>> data(static_cast<size_t>(channels));
    std::vector<CChannelInfo> recs(static_cast<size_t>(channels));
    std::vector<const float*> ptrs;
    for (int c = 0; c < channels; ++c) {
        // A non-empty lengths gives each channel its own sample count and must then hold one entry
        // per channel; this is how the unequal-length refusal is built.
        const int len = lengths.empty() ? n : lengths[static_cast<size_t>(c)];
        for (int i = 0; i < len; ++i)
            data[c].push_back(static_cast<float>(1000.0 * (c + 1) * std::sin(i / 10.0)));
        recs[c].SetDefaults();
        recs[c].samplingFrequency = 48000.0f;
        recs[c].inputBits = bits;
        recs[c].length = len;
        // The pointer is taken after this channel's vector is fully filled, and the outer vector
        // was sized up front, so later pushes never move it.
        ptrs.push_back(data[c].data());
    }
    // ASSERT_TRUE in a void helper returns only from the helper; the calling test goes on.
    ASSERT_TRUE(m.SetChannels(channels, ptrs.data(), recs.data(), false, GUID()));
}

CFileNameManager wavManager(const std::string& path)
{
    // Options the one-WAV tests share: the target path, all channels in one file, and
    // normalisation on.
    CFileNameManager fm;
    fm.fileName1 = path.c_str();
    fm.fileType = 2;
    fm.multiChannelWavInOneFile = true;
    fm.normaliseWav = true;
    return fm;
}

}  // namespace

TEST(MeasurementFiles, ThreeChannelsAsOneNormalisedWavReadBackEverywhere)
{
    // Collects the prompts the code under test raises, so tests can check their text and queue
    // answers instead of waiting on a user.
    QueuedPrompts prompts;
    meastest::TestContext ctx;
    const std::string dir = meastest::Folder("onewav");
    const std::string path = dir + "/three.wav";
    CMeasurement m(fakeDocument());
    fill(m, 3, 2000);
    m.GetFile(0).SetPath(path.c_str());
    CFileNameManager fm = wavManager(path);
    ASSERT_TRUE(m.Save(&fm, false));
    EXPECT_TRUE(m.IsSaved());

    SF_INFO info{};
    SNDFILE* sf = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(sf, nullptr);
    EXPECT_EQ(info.channels, 3);
    // The submask holds the sample encoding: 16-bit PCM is expected although the data are floats.
    EXPECT_EQ(info.format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_16);
    EXPECT_EQ(info.frames, 2000);
    std::vector<short> pcm(6000);
    sf_readf_short(sf, pcm.data(), 2000);
    sf_close(sf);
    short peak = 0;
    // Stepping by 3 reads only channel 0 of the interleaved frames. With one shared scale, channel
    // 0 (peak 1000 against channel 2's 3000) would reach only about 10922, so full scale shows
    // each channel is scaled on its own.
    for (size_t i = 0; i < pcm.size(); i += 3)
        peak = std::max<short>(peak, static_cast<short>(std::abs(pcm[i])));
    EXPECT_EQ(peak, 32767);   // normalised to full scale

    // sox is optional: this check runs only when the command is found.
    if (std::system("command -v sox >/dev/null 2>&1") == 0) {
        // "--i -c" prints the channel count and "--i -b" the bits per sample, one per line, hence
        // "3\n16\n".
        std::FILE* p = ::popen(("sox --i -c '" + path + "' && sox --i -b '" + path + "'").c_str(), "r");
        char out[64] = {};
        const size_t got = std::fread(out, 1, sizeof out - 1, p);
        ::pclose(p);
        EXPECT_EQ(std::string(out, got), "3\n16\n");
    }

    // Loading undoes the normalisation within one step of each channel's own peak.
    CMeasurement back(fakeDocument());
    const CString paths[] = {path.c_str()};
    // Load takes an array of paths and a count; here one file yields three channels.
    ASSERT_TRUE(back.Load(paths, 1));
    ASSERT_EQ(back.GetChannelCount(), 3);
    for (int c = 0; c < 3; ++c) {
        const double peakC = 1000.0 * (c + 1);
        for (int i = 0; i < 2000; i += 97)
            EXPECT_NEAR(back.GetData(c)(i + 1), m.GetData(c)(i + 1), peakC / 32767 + 1e-9) << c << " " << i;
    }
    // A freshly loaded file counts as saved and unmodified.
    EXPECT_TRUE(back.IsSaved());
    EXPECT_FALSE(back.IsModified());
}

TEST(MeasurementFiles, AStereoWavLoadsAsTwoChannelPathsAndTwentyFourPathsAreRefused)
{
    QueuedPrompts prompts;
    meastest::TestContext ctx;
    const std::string dir = meastest::Folder("stereoload");
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* sf = sf_open((dir + "/a.wav").c_str(), SFM_WRITE, &info);
    // Interleaved frames: channel 1 gets 1..4 and channel 2 gets -1..-4.
    const short pcm[8] = {1, -1, 2, -2, 3, -3, 4, -4};
    sf_writef_short(sf, pcm, 4);
    sf_close(sf);

    CMeasurement m(fakeDocument());
    const CString one[] = {(dir + "/a.wav").c_str()};
    ASSERT_TRUE(m.Load(one, 1));
    ASSERT_EQ(m.GetChannelCount(), 2);
    // Each channel of the stereo file gets its own path, with _ch1 or _ch2 before the extension.
    EXPECT_EQ(m.GetFile(0).GetPath(), (dir + "/a_ch1.wav").c_str());
    EXPECT_EQ(m.GetFile(1).GetPath(), (dir + "/a_ch2.wav").c_str());
    // The fourth sample of the second channel comes back as exactly -4, so the raw sample values
    // are loaded unscaled.
    EXPECT_EQ(m.GetData(1)(4), -4.0);

    std::vector<CString> many(24, CString((dir + "/a.wav").c_str()));
    CMeasurement refused(fakeDocument());
    // 24 stereo paths would make 48 channels; the load fails and nothing is kept.
    EXPECT_FALSE(refused.Load(many.data(), 24));
    EXPECT_EQ(refused.GetChannelCount(), 0);
    // Twelve stereo files would make 24 channels: allowed; thirteen make 26: refused whole.
    EXPECT_TRUE(refused.Load(many.data(), 12));
    EXPECT_EQ(refused.GetChannelCount(), 24);
    EXPECT_FALSE(refused.Load(many.data(), 13));
    // The refused load leaves the 24 channels of the earlier load in place rather than clearing
    // them.
    EXPECT_EQ(refused.GetChannelCount(), 24);
    ASSERT_FALSE(prompts.asked().empty());
    // The refusal is reported with the file's path in the message.
    EXPECT_EQ(prompts.asked().back().text, CString::Formatted("Could not read the measurement file: '%s'.", many[0].c_str()));
}

TEST(MeasurementFiles, OneWavSaveChecksLengthsFirstAndAcceptsDeepChannels)
{
    QueuedPrompts prompts;
    meastest::TestContext ctx;
    const std::string dir = meastest::Folder("wavrefuse");
    const std::string path = dir + "/x.wav";
    {
        CMeasurement m(fakeDocument());
        // Channels of 100, 100 and 50 samples cannot share one WAV frame count.
        fill(m, 3, 0, 16, {100, 100, 50});
        m.GetFile(0).SetPath(path.c_str());
        CFileNameManager fm = wavManager(path);
        EXPECT_FALSE(m.Save(&fm, false));
        // The refusal comes before anything is written, and exactly one message is shown.
        EXPECT_FALSE(std::filesystem::exists(path));
        ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
        EXPECT_NE(prompts.asked()[0].text.Find("cannot be saved as one single WAV file"), -1);
    }
    {
        // 24-bit recordings are saved as one 16-bit file.
        CMeasurement m(fakeDocument());
        fill(m, 4, 300, 24);
        m.GetFile(0).SetPath(path.c_str());
        CFileNameManager fm = wavManager(path);
        ASSERT_TRUE(m.Save(&fm, false));
        SF_INFO info{};
        SNDFILE* sf = sf_open(path.c_str(), SFM_READ, &info);
        ASSERT_NE(sf, nullptr);
        // The header is read into info when the file opens, so it can be closed before the checks.
        sf_close(sf);
        EXPECT_EQ(info.channels, 4);
        EXPECT_EQ(info.format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_16);
    }
}

TEST(MeasurementFiles, RefusalsAndTheOverwriteQuestions)
{
    QueuedPrompts prompts;
    meastest::TestContext ctx;
    const std::string dir = meastest::Folder("refusals");
    CFileNameManager fm;
    fm.fileName1 = (dir + "/a.tvx").c_str();
    CMeasurement empty(fakeDocument());
    // A null options pointer and an empty measurement are each refused with one message, in this
    // order.
    EXPECT_FALSE(empty.Save(nullptr, false));
    EXPECT_FALSE(empty.Save(&fm, false));
    ASSERT_EQ(prompts.asked().size(), 2u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, "No save options set.");
    EXPECT_EQ(prompts.asked()[1].text, "There is no measurement to save.");

    // Two channels on one path: refused before anything is written.
    ctx.twoSeparate = true;
    CMeasurement two(fakeDocument());
    fill(two, 2, 10);
    two.GetFile(0).SetPath((dir + "/same.tvx").c_str());
    two.GetFile(1).SetPath((dir + "/same.tvx").c_str());
    prompts.clear();
    // With equal paths the save stops before writing, so no file appears.
    EXPECT_FALSE(two.Save(&fm, true));
    EXPECT_FALSE(std::filesystem::exists(dir + "/same.tvx"));
    EXPECT_EQ(prompts.asked().at(0).text,
              "The filenames of the impulse response of the two channels are equal.\nChange one of the names.");

    // Separate files; then saving again asks about both, and No keeps them.
    two.GetFile(1).SetPath((dir + "/other.tvx").c_str());
    prompts.clear();
    // Neither file exists yet, so this save asks nothing.
    ASSERT_TRUE(two.Save(&fm, true));
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    // Both files now exist; the queued No answers the overwrite question and the save returns
    // false.
    prompts.queue(IDNO);
    EXPECT_FALSE(two.Save(&fm, true));
    // One question names both files.
    EXPECT_EQ(prompts.asked().at(0).text,
              CString::Formatted("%s and \n%s already exist,\nDo you want to overwrite?", (dir + "/same.tvx").c_str(),
                                 (dir + "/other.tvx").c_str()));

    // The processed-data copy writes the files but the measurement stays unsaved; the written
    // copy still counts as success for the caller (an automatic series goes on).
    fm.saveProcessedCopy = true;
    // Marked unsaved first, so the check below shows the copy does not set the saved flag.
    two.SetSaved(false);
    EXPECT_TRUE(two.Save(&fm, false));
    EXPECT_FALSE(two.IsSaved());
}

TEST(MeasurementFiles, AFailedOrKilledSaveLeavesThePreviousFile)
{
    QueuedPrompts prompts;
    meastest::TestContext ctx;
    const std::string dir = meastest::Folder("failedsave");
    const std::string path = dir + "/keep.tvx";
    CMeasurement m(fakeDocument());
    fill(m, 1, 100);
    m.GetFile(0).SetPath(path.c_str());
    CFileNameManager fm;
    fm.fileName1 = path.c_str();
    ASSERT_TRUE(m.Save(&fm, false));
    // The bytes of this small save are what every later attempt must leave unchanged.
    const std::string before = meastest::ReadBytes(path);

    CMeasurement big(fakeDocument());
    // 2^20 samples make a file far beyond the 64 KiB size limit set in the child.
    fill(big, 1, 1 << 20);
    big.GetFile(0).SetPath(path.c_str());
    // The false case runs first, so the leftover check comes before a killed attempt may leave its
    // partial temporary.
    for (bool kill : {false, true}) {
        // Each attempt runs in a forked child, so the size limit and the kill stay out of the test
        // process.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // With SIGXFSZ at its default action, writing past RLIMIT_FSIZE ends the child by
            // signal. _exit(3) is reached only if that fails to happen, and WIFSIGNALED then
            // fails.
            if (kill) {
                // Killed midway: the file-size signal ends the process during the write.
                rlimit lim{64 * 1024, 64 * 1024};
                ::setrlimit(RLIMIT_FSIZE, &lim);
                big.Save(&fm, false);
                ::_exit(3);
            }
            // Ignoring SIGXFSZ turns the oversize write into a failed write, which the save must
            // report rather than crash on.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit lim{64 * 1024, 64 * 1024};
            ::setrlimit(RLIMIT_FSIZE, &lim);
            QueuedPrompts childPrompts;
            const bool saved = big.Save(&fm, false);
            const bool reported = !childPrompts.asked().empty();
            ::_exit(!saved && reported ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (kill)
            EXPECT_TRUE(WIFSIGNALED(status));
        else
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // In both cases the target still holds the earlier save's bytes exactly.
        EXPECT_EQ(meastest::ReadBytes(path), before) << kill;
        // The reported failure leaves no temporary beside the file (a killed process may leave
        // its partial temporary, never a partial target).
        if (!kill) {
            int others = 0;
            for (const auto& e : std::filesystem::directory_iterator(dir))
                others += e.path().filename() != "keep.tvx" ? 1 : 0;
            EXPECT_EQ(others, 0);
        }
    }
}

TEST(MeasurementFiles, TextFileSavedUnderAGermanLocaleReadsInTheCLocale)
{
    // Holds a German locale, whose decimal separator is a comma, and reports through active()
    // whether one could be set.
    CommaLocale german;
    if (!german.active())
        GTEST_SKIP() << "no German locale on this machine";
    QueuedPrompts prompts;
    meastest::TestContext ctx;
    const std::string path = meastest::Folder("germantvt") + "/m.tvt";
    CMeasurement m(fakeDocument());
    fill(m, 1, 50);
    m.GetFile(0).SetPath(path.c_str());
    CFileNameManager fm;
    fm.fileName1 = path.c_str();
    fm.fileType = 1;
    ASSERT_TRUE(m.Save(&fm, false));

    // A spreadsheet-style reader: one number per line after the header, C locale, whole line.
    std::istringstream in(meastest::ReadBytes(path));
    std::string line;
    bool data = false;
    std::vector<double> values;
    while (std::getline(in, line)) {
        if (!data) {
            // Header lines are skipped up to the end marker; no non-comment header line may hold a
            // comma.
            data = line == "#End of header#";
            if (!data && !line.empty() && line[0] != '#') {
                EXPECT_EQ(line.find(','), std::string::npos) << line;
            }
            continue;
        }
        double v = 0;
        // from_chars parses in the C locale whatever the current locale, and the whole line must
        // be consumed, so "0,5" fails here.
        const auto r = std::from_chars(line.data(), line.data() + line.size(), v);
        ASSERT_TRUE(r.ec == std::errc() && r.ptr == line.data() + line.size()) << line;
        values.push_back(v);
    }
    ASSERT_EQ(values.size(), 50u);
    for (int i = 0; i < 50; i += 7)
        EXPECT_NEAR(values[i], m.GetData(0)(i + 1), 1e-3 * std::max(1.0, std::fabs(values[i])));
}
