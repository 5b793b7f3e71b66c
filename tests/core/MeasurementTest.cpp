// The measurement object: filling it, identifiers, channel lookup, titles and dates, file names,
// and the averaging operations that must leave a measurement untouched when they refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <vector>

#include "core/CMeasurement.h"
#include "core/MeasFileTestSupport.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"

namespace {

// Stands in for the owning document: the measurement only keeps the pointer.
CTaveloDoc* fakeDocument()
{
    alignas(16) static unsigned char storage[16];
    return reinterpret_cast<CTaveloDoc*>(storage);
}

// Builds the parallel arrays SetChannels takes: one record, one sample vector and one pointer per
// added channel, kept in step by index.
struct Channels {
    std::vector<CChannelInfo> records;
    std::vector<std::vector<float>> samples;
    std::vector<const float*> pointers;

    void add(std::vector<float> s, float fs = 48000.0f, int order = 16)
    {
        CChannelInfo r;
        r.SetDefaults();
        r.length = static_cast<int>(s.size());
        r.samplingFrequency = fs;
        r.sequenceOrder = order;
        // channelIndex follows the order of adding, so the first channel is 0.
        r.channelIndex = static_cast<int>(records.size());
        records.push_back(r);
        samples.push_back(std::move(s));
        // The pointer list is rebuilt from samples, so it always has one entry per channel in the
        // same order.
        pointers.clear();
        for (const auto& v : samples)
            pointers.push_back(v.data());
    }
    bool fill(CMeasurement& m, const GUID& id = GUID{}, bool takeComments = false)
    {
        // The same Channels can fill several measurements, or one again. Edits to records after
        // adding apply to the next fill.
        return m.SetChannels(static_cast<int>(records.size()), pointers.data(), records.data(), takeComments, id);
    }
};

std::vector<double> column(const CMeasurement& m, int ch)
{
    const mlib::M<double>& d = m.GetData(ch);
    // Copies the real part of a channel's data, so the tests can compare it with plain vectors.
    return std::vector<double>(d.re(), d.re() + d.numel());
}

}  // namespace

TEST(Measurement, SetChannelsCopiesRecordsAndSamples)
{
    meastest::TestContext ctx;
    CMeasurement m(fakeDocument());
    EXPECT_EQ(m.GetChannelCount(), 0);
    EXPECT_EQ(m.curveSlot, -1);

    Channels ch;
    ch.add({1.0f, -2.5f, 0.25f});
    ch.add({4.0f, 5.0f, 6.0f});
    // takeComments is true, so each comment comes from the context: "comment 1" for channel 1.
    ASSERT_TRUE(ch.fill(m, GUID{}, true));
    EXPECT_EQ(m.GetChannelCount(), 2);
    EXPECT_TRUE(m.HasData());
    EXPECT_TRUE(m.IsModified());
    EXPECT_FALSE(m.IsSaved());
    // Two channels not saved separately give mode 3; the cases below give 2 and 1.
    EXPECT_EQ(m.GetChannelMode(), 3);
    EXPECT_TRUE(m.GetChannelInfo(0).HasMagic());
    EXPECT_EQ(column(m, 0), (std::vector<double>{1.0, -2.5, 0.25}));
    // Each channel is stored as one column: 3 rows by 1 column.
    EXPECT_EQ(m.GetData(1).rows(), 3);
    EXPECT_EQ(m.GetData(1).cols(), 1);
    EXPECT_EQ(m.GetChannelInfo(1).GetComment(), "comment 1");

    // Channel modes: one channel 1; two channels saved separately 2.
    ctx.twoSeparate = true;
    ASSERT_TRUE(ch.fill(m));
    EXPECT_EQ(m.GetChannelMode(), 2);
    Channels one;
    one.add({1.0f});
    ASSERT_TRUE(one.fill(m));
    EXPECT_EQ(m.GetChannelMode(), 1);

    // An index past the last channel gives the last one.
    ASSERT_TRUE(ch.fill(m));
    // Index 30 gives a reference to the same record as index 1, the last of two channels.
    EXPECT_EQ(&m.GetChannelInfo(30), &m.GetChannelInfo(1));

    // ClearData reports whether there was data to clear: true the first time, false the second.
    EXPECT_TRUE(m.ClearData());
    EXPECT_FALSE(m.HasData());
    // After clearing, the data holds one element rather than none.
    EXPECT_EQ(m.GetData(0).numel(), 1);
    EXPECT_FALSE(m.ClearData());
}

TEST(Measurement, RefusedFillsLeaveItEmpty)
{
    meastest::TestContext ctx;
    Channels ch;
    // 25 channels, one more than the largest count the loading test accepts.
    for (int i = 0; i < 25; ++i)
        ch.add({1.0f, 2.0f});
    CMeasurement m(fakeDocument());
    Channels two;
    two.add({1.0f});
    two.add({2.0f});
    ASSERT_TRUE(two.fill(m));

    // The refused fill also drops the two channels the measurement held before.
    EXPECT_FALSE(ch.fill(m));
    EXPECT_EQ(m.GetChannelCount(), 0);
    EXPECT_EQ(m.GetChannelMode(), 0);
    EXPECT_FALSE(m.HasData());

    // A measurement without a document refuses this fill and stays empty.
    CMeasurement orphan(nullptr);
    EXPECT_FALSE(two.fill(orphan));
    EXPECT_EQ(orphan.GetChannelCount(), 0);

    // A length that no column can have: the out-of-memory message, and nothing kept.
    QueuedPrompts prompts;
    two.records[1].length = -5;
    EXPECT_FALSE(two.fill(m));
    EXPECT_EQ(m.GetChannelCount(), 0);
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, "Out of memory or undefined error.");
    EXPECT_EQ(prompts.asked()[0].caption, "Tavelo error");
}

TEST(Measurement, IdentifierIsMadeWhenZeroAndKeptOtherwise)
{
    meastest::TestContext ctx;
    Channels ch;
    ch.add({1.0f});
    ch.add({2.0f});
    CMeasurement a(fakeDocument());
    CMeasurement b(fakeDocument());
    ASSERT_TRUE(ch.fill(a));
    ASSERT_TRUE(ch.fill(b));
    // A null GUID makes a fresh identifier, different for each measurement and stored only on
    // channel 0.
    EXPECT_FALSE(a.GetChannelInfo(0).measurementId.IsNull());
    EXPECT_NE(a.GetChannelInfo(0).measurementId, b.GetChannelInfo(0).measurementId);
    // Channel 1 keeps a null identifier.
    EXPECT_TRUE(a.GetChannelInfo(1).measurementId.IsNull());

    GUID given;
    ASSERT_TRUE(GUID::FromString("{01234567-89AB-CDEF-0123-456789ABCDEF}", &given));
    // A non-null GUID is kept exactly as given.
    ASSERT_TRUE(ch.fill(a, given));
    EXPECT_EQ(a.GetChannelInfo(0).measurementId, given);
}

TEST(Measurement, ChannelTitles)
{
    meastest::TestContext ctx;
    Channels ch;
    ch.add({1.0f});
    ch.add({2.0f});
    CMeasurement m(fakeDocument());
    // Before any fill the title is empty.
    EXPECT_EQ(m.GetChannelTitle(0), "");

    // Sequence numbers count every successful fill of the program.
    ASSERT_TRUE(ch.fill(m));
    // The counter is shared by the whole program, so its first value depends on earlier tests;
    // only the step of one per fill is checked.
    const int first = m.GetSequenceNumber();
    ASSERT_TRUE(ch.fill(m));
    EXPECT_EQ(m.GetSequenceNumber(), first + 1);
    while (m.GetSequenceNumber() < 7)
        ASSERT_TRUE(ch.fill(m));
    // The exact text is checked only when the counter lands on 7; earlier tests may already have
    // taken it past.
    if (m.GetSequenceNumber() == 7) {
        EXPECT_EQ(m.GetChannelTitle(1), "Meas7, ch. 2");
    }
    // An unsaved measurement is titled by its sequence number and the channel counted from 1.
    EXPECT_EQ(m.GetChannelTitle(1), CString::Formatted("Meas%d, ch. 2", m.GetSequenceNumber()));
    // With both flags false, the channel part is left out.
    EXPECT_EQ(m.GetChannelTitleEx(1, false, false), CString::Formatted("Meas%d", m.GetSequenceNumber()));

    // A saved measurement is named by its files: one folder by default, else as the view says.
    m.GetFile(1).SetPath("/data/hall/left/meas2.tvx");
    m.SetSaved(true);
    // Saved with no view: one folder level and the extension are shown, with "..." for the rest of
    // the path.
    EXPECT_EQ(m.GetChannelTitle(1), ".../left/meas2.tvx");
    ctx.hasView = true;
    ctx.viewFolderDepth = 2;
    ctx.viewWithExtension = false;
    // The view now asks for two folder levels and no extension.
    EXPECT_EQ(m.GetChannelTitle(1), ".../hall/left/meas2");
    // This form ignores the view's settings: it keeps one folder and the extension.
    EXPECT_EQ(m.GetChannelTitleEx(1, true, true), ".../left/meas2.tvx");
}

TEST(Measurement, DateTimeOfTheRecordText)
{
    meastest::TestContext ctx;
    Channels ch;
    ch.add({1.0f});
    CChannelInfo::SetText(ch.records[0].dateTime, "Unknown");
    ch.add({1.0f});
    CChannelInfo::SetText(ch.records[1].dateTime, "13:05:09, 12Dec2026");
    CMeasurement m(fakeDocument());
    ASSERT_TRUE(ch.fill(m));
    // "Unknown" cannot be parsed, so the time is 0.
    EXPECT_EQ(m.GetDateTime(0), 0);

    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 12;
    t.tm_hour = 13;
    t.tm_min = 5;
    t.tm_sec = 9;
    // tm_isdst -1 lets mktime decide on daylight saving, matching a local-time parse; tm_mon
    // counts from 0.
    t.tm_isdst = -1;
    EXPECT_EQ(m.GetDateTime(1), std::mktime(&t));
    EXPECT_EQ(m.GetDateTimeText(1), "13:05:09, 12Dec2026");

    m.GetChannelInfo(1);
    // An unknown month name makes the parse fail and gives 0. Editing the record through
    // GetChannelInfo changes what GetDateTime reads.
    CChannelInfo::SetText(m.GetChannelInfo(1).dateTime, "13:05:09, 12Xyz2026");
    EXPECT_EQ(m.GetDateTime(1), 0);
}

TEST(Measurement, ValueFromComment)
{
    meastest::TestContext ctx;
    Channels ch;
    ch.add({1.0f});
    CChannelInfo::SetText(ch.records[0].comment, "pos 3, d= 1.25 m");
    CMeasurement m(fakeDocument());
    ASSERT_TRUE(ch.fill(m));
    double v = 0;
    // The number after the key is read past the space, so "d= 1.25 m" gives 1.25.
    EXPECT_TRUE(m.GetValueFromComment(0, "d=", v));
    EXPECT_DOUBLE_EQ(v, 1.25);
    EXPECT_FALSE(m.GetValueFromComment(0, "h=", v));
    // Index 1 is past the only channel and gives false.
    EXPECT_FALSE(m.GetValueFromComment(1, "d=", v));
    EXPECT_FALSE(m.GetValueFromComment(0, "m", v));   // "m" is followed by no number
}

TEST(Measurement, FileNames)
{
    meastest::TestContext ctx;
    Channels ch;
    // Rates are rounded to whole hertz in the names: 44100.4 gives Fs44100 and 47999.6 gives
    // Fs48000.
    ch.add({1.0f}, 44100.4f);
    ch.add({1.0f}, 47999.6f);
    CMeasurement m(fakeDocument());
    ASSERT_TRUE(ch.fill(m));

    m.SetSystemCorrectionPaths("mic");
    const CString root = StoredPath::SetupsRoot();
    // Channels are numbered from 1 in the file name.
    EXPECT_EQ(m.GetFile(0).GetPath(), root + "Measurement System Correction/mic_ch1_Fs44100.tvx");
    EXPECT_EQ(m.GetFile(1).GetPath(), root + "Measurement System Correction/mic_ch2_Fs48000.tvx");
    // Unused channels take the last used channel's rate.
    EXPECT_EQ(m.GetFile(23).GetPath(), root + "Measurement System Correction/mic_ch24_Fs48000.tvx");

    const int seq = m.GetSequenceNumber();
    // Unsaved measurements get names in the context's saving folder, built from the sequence
    // number.
    EXPECT_EQ(m.GetRoomAcFileName(1), CString::Formatted("/data/saved/RoomAcMeasFromMem%d", seq));
    EXPECT_EQ(m.GetPlotTextFileName(), CString::Formatted("/data/saved/PlotMeasFromMem%d.txt", seq));
    m.GetFile(0).SetPath("/x/a.tvx");
    m.SetSaved(true);
    // Once saved, GetRoomAcFileName gives the channel's own path, and the plot text takes channel
    // 0's path with ".txt".
    EXPECT_EQ(m.GetRoomAcFileName(1), m.GetFile(1).GetPath());
    EXPECT_EQ(m.GetPlotTextFileName(), "/x/a.txt");
}

TEST(Measurement, AverageWithRefusesAnyMismatchAndLeavesBothUnchanged)
{
    meastest::TestContext ctx;
    Channels a;
    a.add({1.0f, 2.0f, 3.0f});
    a.add({10.0f, 20.0f, 30.0f});
    Channels b;
    b.add({3.0f, 4.0f, 5.0f});
    b.add({30.0f, 40.0f, 50.0f, 60.0f});   // second channel longer
    CMeasurement ma(fakeDocument());
    CMeasurement mb(fakeDocument());
    ASSERT_TRUE(a.fill(ma));
    ASSERT_TRUE(b.fill(mb));
    // The second channels differ in length, so both directions refuse and neither measurement
    // changes.
    EXPECT_FALSE(ma.AverageWith(&mb));
    EXPECT_FALSE(mb.AverageWith(&ma));
    EXPECT_EQ(column(ma, 0), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(column(mb, 0), (std::vector<double>{3, 4, 5}));
    EXPECT_EQ(column(mb, 1), (std::vector<double>{30, 40, 50, 60}));
    EXPECT_FALSE(ma.AverageWith(nullptr));

    // Equal lengths keep records compatible whatever their rates and sequence values.
    Channels c;
    c.add({3.0f, 4.0f, 5.0f}, 44100.0f, 12);
    c.add({30.0f, 40.0f, 50.0f}, 44100.0f, 12);
    // The length stays 3. The rate and sequence order differ from a, yet averaging is accepted.
    c.records[0].length = 3;
    CMeasurement mc(fakeDocument());
    ASSERT_TRUE(c.fill(mc));
    EXPECT_TRUE(ma.AverageWith(&mc));
    // Sample-wise mean: (1+3)/2 = 2, (2+4)/2 = 3, and (10+30)/2 = 20 in channel 1.
    EXPECT_EQ(column(ma, 0), (std::vector<double>{2, 3, 4}));
    EXPECT_EQ(column(ma, 1), (std::vector<double>{20, 30, 40}));

    Channels one;
    one.add({1.0f, 2.0f, 3.0f});
    CMeasurement m1(fakeDocument());
    ASSERT_TRUE(one.fill(m1));
    // Channel counts of 2 against 1 are refused.
    EXPECT_FALSE(ma.AverageWith(&m1));
}

TEST(Measurement, AveragePeriods)
{
    meastest::TestContext ctx;
    struct Case {
        std::vector<float> samples;
        int period;
        int periods;
        bool answer;
        std::vector<double> after;
    };
    // Case one: period 2 starting at 0, 2 and 4 averages to (1+3+5)/3 = 3 and (2+4+6)/3 = 4,
    // written over the first period only. Case two: only two periods fit, so (1+3)/2 and (2+4)/2
    // are still written, but the call returns false.
    const Case cases[] = {
        {{1, 2, 3, 4, 5, 6, 7}, 2, 3, true, {3, 4, 3, 4, 5, 6, 7}},
        {{1, 2, 3, 4, 5}, 2, 3, false, {2, 3, 3, 4, 5}},   // only two periods fit
        {{1, 2, 3}, 4, 2, false, {1, 2, 3}},                // not even one
    };
    for (const Case& c : cases) {
        Channels ch;
        ch.add(c.samples);
        CMeasurement m(fakeDocument());
        ASSERT_TRUE(ch.fill(m));
        EXPECT_EQ(m.AveragePeriods(c.period, c.periods), c.answer);
        EXPECT_EQ(column(m, 0), c.after);
    }

    // A later channel too short for one period: no channel is averaged.
    Channels ch;
    ch.add({1, 2, 3, 4});
    ch.add({5});
    CMeasurement m(fakeDocument());
    ASSERT_TRUE(ch.fill(m));
    // Channel 1 has one sample, less than a period of 2, so the call fails before channel 0 is
    // changed.
    EXPECT_FALSE(m.AveragePeriods(2, 2));
    EXPECT_EQ(column(m, 0), (std::vector<double>{1, 2, 3, 4}));
}

TEST(Measurement, SetLengthPadsOrCutsAndScaleFollowsMultipleSweeps)
{
    meastest::TestContext ctx;
    Channels ch;
    ch.add({1, 2, 3});
    ch.add({4, 5, 6});
    CMeasurement m(fakeDocument());
    ASSERT_TRUE(ch.fill(m));
    // Lengthening pads with zeros and updates every channel's record length.
    m.SetLength(5);
    EXPECT_EQ(column(m, 0), (std::vector<double>{1, 2, 3, 0, 0}));
    EXPECT_EQ(m.GetChannelInfo(1).length, 5);
    // Shortening cuts from the end.
    m.SetLength(2);
    EXPECT_EQ(column(m, 1), (std::vector<double>{4, 5}));
    EXPECT_EQ(m.GetChannelInfo(0).length, 2);

    ctx.sweepCount = 4.0;
    // Without multipleSweeps the scale stays 1, whatever the sweep count.
    EXPECT_DOUBLE_EQ(m.GetChannelScale(0), 1.0);
    m.GetChannelInfo(0).multipleSweeps = true;
    EXPECT_DOUBLE_EQ(m.GetChannelScale(0), 1.0);   // version 3 or less: no division
    m.GetChannelInfo(0).version = 4;
    // From version 4 the scale divides by the context's sweep count: 1 / 4 = 0.25.
    EXPECT_DOUBLE_EQ(m.GetChannelScale(0), 0.25);
}
