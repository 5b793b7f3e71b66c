// Window titles, plot-type titles and the texts written into a chart.
#include <gtest/gtest.h>

#include "view/PlotTexts.h"
#include "view/PlotTypeTitle.h"
#include "view/PlotWindowTitle.h"

TEST(PlotWindowTitle, SetupPlotTypeAndMeasurementParts)
{
    // The modified flag adds " *" after the setup name, and channel mode 1 names the measurement
    // by its sequence number.
    PlotWindowTitleInput in;
    in.setupName = "Default";
    in.setupModified = true;
    in.plotTypeName = "Frequency Response - Spectrum";
    in.hasMeasurement = true;
    in.channelMode = 1;
    in.sequenceNumber = 3;
    EXPECT_EQ(PlotWindowTitle::Build(in), "Default * - Plot: Frequency Response - Spectrum, Measurement3");

    in.setupModified = false;
    // Mode 2 appends " , channel" and the routed channel counted from 1, so routedChannel 1 shows
    // as 2.
    in.channelMode = 2;
    in.sequenceNumber = 5;
    in.routedChannel = 1;
    EXPECT_EQ(PlotWindowTitle::Build(in), "Default - Plot: Frequency Response - Spectrum, Measurement5 , channel2");

    // A saved measurement replaces the sequence name with both file names joined by " - ".
    in.saved = true;
    in.name1 = "...\\meas\\a.wav";
    in.name2 = "...\\meas\\b.wav";
    EXPECT_EQ(PlotWindowTitle::Build(in), "Default - Plot: Frequency Response - Spectrum, ...\\meas\\a.wav - ...\\meas\\b.wav");
    // Mode 3 keeps the first name and shows the channel count instead of the second.
    in.channelMode = 3;
    in.channelCount = 4;
    EXPECT_EQ(PlotWindowTitle::Build(in), "Default - Plot: Frequency Response - Spectrum, ...\\meas\\a.wav - (4 channels)");

    in.hasMeasurement = false;
    EXPECT_EQ(PlotWindowTitle::Build(in), "Default - Plot: Frequency Response - Spectrum");
    in.hasMeasurement = true;
    // Channel mode 7 yields "Untitled", while nameOnly returns just the setup name even then.
    in.channelMode = 7;
    EXPECT_EQ(PlotWindowTitle::Build(in), "Untitled");
    in.nameOnly = true;
    EXPECT_EQ(PlotWindowTitle::Build(in), "Default");
}

TEST(PlotTypeTitle, FrequencyResponseWordsByChannelAndSettings)
{
    // Smoothing prefixes "Smoothed", yScaling 1 adds "Square Root of", and a unit starting with
    // "Pres." adds "SPL"; the "uncal." unit drops it.
    PlotTypeTitleInput in;
    in.plotType = 4;
    in.levelCalibration = true;
    in.levelType = 2;
    in.transient = true;
    in.scopeModeTransfer = true;
    in.unitText = "Pres. [Pa]";
    in.smoothing = true;
    in.yScaling = 1;
    EXPECT_EQ(PlotTypeTitle::Build(in), "Smoothed Square Root of SPL Frequency Response Magnitude");
    in.unitText = "uncal. Pres. [Pa]";
    EXPECT_EQ(PlotTypeTitle::Build(in), "Smoothed Square Root of Frequency Response Magnitude");

    struct Case {
        int level;
        bool calibrated;
        const char* text;
    };
    in.smoothing = false;
    in.yScaling = 0;
    in.scopeModeTransfer = false;
    // Calibrated level types 1 to 4 name a spectrum, type 0 gives an empty title, and without
    // calibration the magnitude title comes back.
    for (const Case c : {Case{1, true, "Power Spectrum"}, Case{2, true, "Energy Spectrum"}, Case{3, true, "PSD"},
                         Case{4, true, "ESD (Energy Spectrum Density)"}, Case{0, true, ""},
                         Case{2, false, "Frequency Response Magnitude"}}) {
        in.levelType = c.level;
        in.levelCalibration = c.calibrated;
        EXPECT_EQ(PlotTypeTitle::Build(in), c.text) << c.level;
    }

    // With plotFundamental and placement 1 the distortion title gives way to the magnitude title.
    in.harmonicDistortion = true;
    EXPECT_EQ(PlotTypeTitle::Build(in), "Harmonic Distortion");
    in.plotFundamental = true;
    in.distortionPlacement = 1;   // the first frequency plot shows the fundamental
    EXPECT_EQ(PlotTypeTitle::Build(in), "Frequency Response Magnitude");

    // Display type 4 appends the third-octave suffix to the level title; type 7 takes
    // airborneLabel as the whole title.
    in.displayType = 4;
    in.levelType = 1;
    EXPECT_EQ(PlotTypeTitle::Build(in), "Power Spectrum 1/3-Oct. Integrated");
    in.displayType = 7;
    in.airborneLabel = "R'w [dB]";
    EXPECT_EQ(PlotTypeTitle::Build(in), "R'w [dB]");
    in.displayType = 11;   // a setting out of the table's range
    EXPECT_EQ(PlotTypeTitle::Build(in), "");
}

TEST(PlotTypeTitle, OtherTypes)
{
    PlotTypeTitleInput in;
    // Without plot info the title is "(empty)" whatever the other fields hold.
    in.hasPlotInfo = false;
    EXPECT_EQ(PlotTypeTitle::Build(in), "(empty)");
    in.hasPlotInfo = true;
    // Plot type 9 with room parameter 3 writes the two user limits into the title; parameter 21
    // falls outside and gives an empty title.
    in.plotType = 9;
    in.roomParameter = 3;
    in.userLimit1 = "5";
    in.userLimit2 = "35";
    EXPECT_EQ(PlotTypeTitle::Build(in), "RT-60 User defined reverb time (T30)");
    in.roomParameter = 7;
    in.strengthMode = 2;
    EXPECT_EQ(PlotTypeTitle::Build(in), "Calibrated Strenght (G)");
    in.roomParameter = 21;
    EXPECT_EQ(PlotTypeTitle::Build(in), "");
    // The parameter frequency prints with three decimals; index 14 gives an empty title.
    in.plotType = 10;
    in.parameterIndex = 13;
    in.parameterFrequency = 31.5;
    EXPECT_EQ(PlotTypeTitle::Build(in), "Level @ 31.500 Hz");
    in.parameterIndex = 14;
    EXPECT_EQ(PlotTypeTitle::Build(in), "");
    // A transient plot with time processing first appends ", " and the processing prefix, for
    // phase and waterfall types alike.
    in.plotType = 5;
    in.transient = true;
    in.timeProcessingFirst = true;
    in.processingPrefix = "Filtered";
    EXPECT_EQ(PlotTypeTitle::Build(in), "Phase Response, Filtered");
    in.plotType = 7;
    in.waterfallMode = 1;
    EXPECT_EQ(PlotTypeTitle::Build(in), "CSD (Cumulative Spectral Decay), Filtered");
}

TEST(PlotTexts, DelayFooterAndClock)
{
    // 96 samples at 48 kHz are 2 ms; at 343 m/s 0.686 m, or 2.2507 ft.
    EXPECT_EQ(PlotTexts::DelayText(96, 48000, 343, false), "Delay: 2.00 ms, 0.69 m, ");
    EXPECT_EQ(PlotTexts::DelayText(96, 48000, 343, true), "Delay: 2.00 ms, 2.25 ft, ");

    // tm_year counts from 1900 and tm_mon from 0, so these fields are 12 December 2026.
    std::tm t{};
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 7;
    t.tm_mday = 12;
    t.tm_mon = 11;
    t.tm_year = 126;
    EXPECT_EQ(PlotTexts::PlottedText(t), "Plotted - 09:05:07, 12Dec 2026");

    PlotTexts::FooterInput f;
    f.now = t;
    CString a, b;
    // With every option off both footer lines stay empty.
    PlotTexts::FooterLines(f, a, b);
    EXPECT_TRUE(a.IsEmpty() && b.IsEmpty());
    // All four options on: the first line joins name and comment, the second the measured and
    // plotted times, each pair seven spaces apart.
    f.nameOption = f.commentOption = f.dateOption = f.plottedOption = true;
    f.channelTitle = "Mic";
    f.comment = "hall";
    f.dateTime = "12Dec2026 09:00";
    PlotTexts::FooterLines(f, a, b);
    EXPECT_EQ(a, "Name: Mic       Comment: hall");
    EXPECT_EQ(b, "Measured - 12Dec2026 09:00       Plotted - 09:05:07, 12Dec 2026");
}
