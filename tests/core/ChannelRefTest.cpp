// Channel references (names, order) and the information lines of a channel's record.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/CChannelRef.h"
#include "core/CMeasurement.h"
#include "core/MeasFileTestSupport.h"
#include "core/MeasurementInfoLines.h"

namespace {

CTaveloDoc* fakeDocument()
{
    // A static 16-byte aligned buffer gives CMeasurement a non-null document pointer without
    // building a document; every call returns the same address.
    alignas(16) static unsigned char storage[16];
    return reinterpret_cast<CTaveloDoc*>(storage);
}

// A measurement of count channels whose records are all r.
void fill(CMeasurement& m, int count, CChannelInfo r)
{
    // All channels point at one zero-filled buffer of r.length samples. ASSERT_TRUE can be used
    // here because the helper returns void.
    std::vector<CChannelInfo> records(static_cast<size_t>(count), r);
    std::vector<float> samples(static_cast<size_t>(r.length), 0.0f);
    std::vector<const float*> pointers(static_cast<size_t>(count), samples.data());
    ASSERT_TRUE(m.SetChannels(count, pointers.data(), records.data(), false, GUID{}));
}

CChannelInfo sweepRecord()
{
    CChannelInfo r;
    r.SetDefaults();
    CChannelInfo::SetText(r.name, "Hall");
    CChannelInfo::SetText(r.comment, "front row");
    CChannelInfo::SetText(r.dateTime, "13:05:09, 12Dec2026");
    // Chosen so that the expected lines work out: 96000 / 48000 = 2.00 s, order 16 gives 2^16 =
    // 65536 samples or 1.37 s, and a 1.5 s sweep is 72000 samples.
    r.samplingFrequency = 48000.0f;
    r.length = 96000;
    r.maxRecordingLevel = -3.25f;
    r.mixerControlled = true;
    CChannelInfo::SetText(r.inputDevice, "USB In");
    r.inputBits = 24;
    r.outputBits = 16;
    r.mixerInputVolume = 40000;
    r.mixerInputCalibrated = true;
    r.mixerInputGain = -1.5f;
    r.inputCalibrated = true;
    CChannelInfo::SetText(r.inputUnit, "Pa");
    r.inputConversion = 93.979f;
    CChannelInfo::SetText(r.outputDevice, "USB Out");
    r.mixerOutputVolume = 30000;
    r.mixerOutputMasterVolume = 65535;
    r.speedOfSound = 343.0f;
    CChannelInfo::SetText(r.measurementMode, "Sine Sweep");
    r.preEmphasis = true;
    CChannelInfo::SetText(r.emphasisText, "pink");
    r.sequenceOrder = 16;
    r.averages = 1;
    r.preSends = 1;
    r.sweepDuration = 1.5;
    r.sweepStart = 20.0;
    r.sweepEnd = 20000.0;
    r.highPassNoiseFilter = true;
    return r;
}

}  // namespace

TEST(ChannelRef, NamesAndOrder)
{
    meastest::TestContext ctx;
    // A reference with no measurement is named "<Unavailable>".
    EXPECT_EQ(CChannelRef().GetName(), "<Unavailable>");

    CMeasurement m(fakeDocument());
    CChannelInfo r;
    r.SetDefaults();
    r.length = 1;
    fill(m, 2, r);
    EXPECT_EQ(CChannelRef(&m, 1).GetName(), m.GetChannelTitle(1));

    const CChannelRef a(&m, 0), b(&m, 1);
    // References order by channel within one measurement, and equal references compare equal.
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_FALSE(a < a);
    EXPECT_EQ(a, CChannelRef(&m, 0));
    EXPECT_NE(a, b);
    CMeasurement other(fakeDocument());
    // The two identical references to the other measurement collapse in the set, which leaves
    // three entries.
    const std::set<CChannelRef> refs{b, a, CChannelRef(&other, 0), CChannelRef(&other, 0)};
    EXPECT_EQ(refs.size(), 3u);
}

TEST(MeasurementInfo, LinesOfASweepChannelWithTheMixer)
{
    meastest::TestContext ctx;
    CMeasurement m(fakeDocument());
    fill(m, 3, sweepRecord());
    std::vector<CString> lines;
    // Channel index 1 appears as "2" in the Channel line, followed by the total of 3.
    BuildMeasurementInfoLines(CChannelRef(&m, 1), lines);
    // Formatted by an independent printf (tools/make_info_lines_reference.py).
    const std::vector<CString> expected = {
        "Title:         Hall",
        "Comment: front row",
        "Date and Time:                                13:05:09, 12Dec2026",
        "Channel:                                          2, total # of channels: 3",
        "Sampling Frequency:                       48000.00",
        "Length [seconds]:                            2.00,    [samples]: 96000",
        "Maximum Recording Level [dB]:       -3.25",
        "Loop-back used:                               no",
        "Tavelo mixer used:                         yes",
        "Input audio device:                          USB In",
        "Bits per Sample:                                Input: 24, Output: 16",
        "Mixer input volume index:                 40000",
        "Mixer input calibrated:                      yes",
        "Calibrated mixer input volume:         -1.50",
        "Hardware input calibrated:               yes",
        "Input unit label:                                 Pa",
        "Input Conversion Factor in dB:         93.979",
        "Output audio device:                        USB Out",
        "Mixer output volume index:               30000",
        "Mixer output calibrated:                    no",
        "Mixer output master volume index:   65535",
        "Hardware output calibrated:             no",
        "Speed of Sound [m/s]:                      343.0",
        "Measurement Mode:                         Sine Sweep",
        "Measurement System Correction:     no",
        "Pre-Emphasis:                                    yes",
        "De-Emphasis:                                     no",
        "Emphasis Type:                                  pink",
        "Cycle duration [seconds]:                  1.37,    [samples]: 65536",
        "No. of meas. cycles (averages):        1",
        "No. of pre-sends cycles:                    1",
        "Sweep duration [seconds]:                1.50000,    [samples]: 72000",
        "Sweep start frequency [Hz]:             20.00",
        "Sweep end frequency [Hz]:               20000.00",
        "HighPass filtering to remove noise:               yes",
    };
    EXPECT_EQ(lines, expected);
}

TEST(MeasurementInfo, CyclesMlsTypeAndMissingParts)
{
    meastest::TestContext ctx;
    std::vector<CString> lines;
    // A null reference yields no lines. A measurement without channels yields only an empty "Name:
    // " line.
    BuildMeasurementInfoLines(CChannelRef(), lines);
    EXPECT_TRUE(lines.empty());

    CMeasurement empty(fakeDocument());
    // The result holds just this call's lines, so the function replaces the vector's contents
    // rather than adding to them.
    BuildMeasurementInfoLines(CChannelRef(&empty, 0), lines);
    EXPECT_EQ(lines, std::vector<CString>{"Name: "});

    CChannelInfo r = sweepRecord();
    r.mixerControlled = false;
    r.preEmphasis = false;
    CChannelInfo::SetText(r.measurementMode, "MLS");
    CChannelInfo::SetText(r.mlsType, "B");
    CMeasurement m(fakeDocument());
    fill(m, 1, r);
    BuildMeasurementInfoLines(CChannelRef(&m, 0), lines);
    // Without the mixer and emphasis their lines are left out, which leaves 21. An MLS record ends
    // with its MLS type.
    ASSERT_EQ(lines.size(), 21u);   // no mixer and no emphasis lines
    EXPECT_EQ(lines[17], "Cycle duration [seconds]:                  1.37,    [samples]: 65536");
    EXPECT_EQ(lines.back(), "Type of MLS:                                    B");

    // Order 16 was shown as 65536 samples. An order of 100000 is shown as 100000 samples, or
    // 100000 / 48000 = 2.08 s.
    r.sequenceOrder = 100000;
    CChannelInfo::SetText(r.measurementMode, "External");
    // Filling the same measurement again replaces its single channel with the new record.
    fill(m, 1, r);
    BuildMeasurementInfoLines(CChannelRef(&m, 0), lines);
    // For "External" no MLS type line follows, so the pre-sends line comes last.
    EXPECT_EQ(lines.back(), "No. of pre-sends cycles:                    1");
    EXPECT_EQ(lines[lines.size() - 3], "Cycle duration [seconds]:                  2.08,    [samples]: 100000");
}
