// The band-curve reader with its missing-value question, and the airborne and impact settings
// dialogs with their ratings over plain window records.
#include <gtest/gtest.h>

#include <QWidget>
#include <cmath>
#include <memory>
#include <vector>

#include "building/ui/CAirborneSettingsDlg.h"
#include "building/ui/CImpactSettingsDlg.h"
#include "building/ui/CMissingValueDlg.h"
#include "building/ui/InsulationTexts.h"
#include "building/ui/ThirdOctaveSeries.h"
#include "chart/ChartModel.h"
#include "chart/ChartSeries.h"
#include "framework/DialogScript.h"
#include "framework/QtTestApp.h"
#include "platform/ProfileStore.h"
#include "platform/PromptService.h"

namespace {
namespace TAVELO_UNITY_ID {

using Bands = std::vector<double>;
// Where the plots put their third-octave points (1260 Hz, and 3150 Hz as the integrated curves do).
const Bands kNominal = {50,  63,  80,  100,  125,  160,  200,  250,  315,  400, 500,
                        630, 800, 1000, 1260, 1600, 2000, 2500, 3150, 4000, 5000};

// A chart whose series 0 is "Mean" over the frequencies (the outer points fall outside 50-5000 Hz).
std::unique_ptr<ChartModel> meanChart(const Bands& freq, const Bands& values)
{
    // Each call builds a fresh chart holding just this one line series, named "Mean" so the reader
    // and the ratings can find it; values is indexed by freq's positions, so the two must have the
    // same length.
    auto chart = std::make_unique<ChartModel>();
    ChartSeries& s = *chart->Series(chart->AddSeries(ChartSeries::Line));
    s.name = "Mean";
    for (size_t i = 0; i < freq.size(); ++i)
        s.AddXY(freq[i], values[i]);
    return chart;
}

// Takes the bands by value and returns a changed copy, so kNominal itself never changes; used to
// move one point off its band, e.g. index 14 (1260 Hz) to 1258.9.
Bands withBand(Bands f, int index, double value)
{
    f[static_cast<size_t>(index)] = value;
    return f;
}

// Twenty-one distinct values start, start+1, ..., start+20, one per nominal band, so a band read
// into the wrong slot shows up as a wrong position in the result; ramp(10) runs from 10 to 30.
Bands ramp(double start)
{
    Bands v;
    for (int i = 0; i < 21; ++i)
        v.push_back(start + i);
    return v;
}

// Copies the matrix out in its 1-based order, m(1) first, so results compare with EXPECT_EQ
// against a plain vector.
Bands toBands(const mlib::M<double>& m)
{
    Bands out;
    for (int i = 1; i <= m.numel(); ++i)
        out.push_back(m(i));
    return out;
}

class InsulationDialogsTest : public ::testing::Test {
protected:
    // Clears every section of the shared profile store before each test, so a setting saved by one
    // test (such as the airborne display flag written in the settings-dialog test) cannot change
    // what another test sees.
    void SetUp() override
    {
        for (const std::string& section : ProfileStore::instance().SectionNames())
            ProfileStore::instance().DeleteSection(section.c_str());
    }
    // Message boxes are answered from this queue and recorded; several tests end by checking that
    // none was asked.
    QueuedPrompts prompts;
    // Scripted answers for modal dialogs, registered per dialog id with on(); opened() counts how
    // often a dialog was shown and problems() collects what the script reports, which the tests
    // expect to be empty.
    DialogScript script;
};

TEST_F(InsulationDialogsTest, BandPointsAtTheIntegratedOrTheNominalFrequenciesNeedNoQuestion)
{
    // The integrated third-octave curves (1260 and 3150 Hz) and the others (1260 and 3160 Hz),
    // with points below 50 Hz and above 5 kHz around them.
    const Bands at3150 = kNominal;
    // Index 18 is the 3150 Hz band; moving it to 3160 gives the second curve layout, which must be
    // read the same way.
    const Bands at3160 = withBand(at3150, 18, 3160);
    for (const Bands& f : {at3150, at3160}) {
        // A point at 40 Hz in front and one at 6300 Hz behind carry values (-7, -9) that are not
        // in the ramp, so reading either of them into the result would break the comparison.
        Bands freq = {40}, values = {-7};
        freq.insert(freq.end(), f.begin(), f.end());
        const Bands y = ramp(10);
        values.insert(values.end(), y.begin(), y.end());
        freq.push_back(6300);
        values.push_back(-9);
        mlib::M<double> out;
        // The last argument is the value the missing-value dialog would offer; it is never shown
        // here because every band is found.
        ASSERT_TRUE(ReadThirdOctaveSeries(0, *meanChart(freq, values), out, "LS", 0.5));
        EXPECT_EQ(toBands(out), y);
    }
    EXPECT_EQ(script.opened(CMissingValueDlg::IDD), 0);
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
}

TEST_F(InsulationDialogsTest, AMissingBandIsAskedAndOkToAllAnswersTheRest)
{
    // 1258.9 Hz rounds to 1259: it blocks band 1260 and every later one.
    const Bands freq = withBand(withBand(kNominal, 14, 1258.9), 18, 3150);
    CString text;
    // One scripted answer: read the warning, check the offered default, type 42.5 and press
    // OK-to-all, which fills band 1260 and the six bands after it while the dialog opens only
    // once.
    script.on(CMissingValueDlg::IDD)
        .inspect([&](CDialog& d) { d.GetDlgItemText(CMissingValueDlg::IDC_TEXT, text); })
        .inspect([&](CDialog& d) {
            CString offered;
            d.GetDlgItemText(CMissingValueDlg::IDC_VALUE, offered);
            // The offered value is the default passed as the last argument of the read below,
            // 0.75.
            EXPECT_EQ(offered, "0.75");
        })
        .set(CMissingValueDlg::IDC_VALUE, "42.5")
        .press(CMissingValueDlg::IDC_OK_TO_ALL);
    mlib::M<double> out;
    ASSERT_TRUE(ReadThirdOctaveSeries(0, *meanChart(freq, ramp(10)), out, "Airborne_Level Sending Room (LS)", 0.75));
    EXPECT_EQ(script.opened(CMissingValueDlg::IDD), 1);
    EXPECT_EQ(text, "Warning. The value at 1260 Hz in the Airborne_Level Sending Room (LS) window does not exist.");
    // Bands 0-13 (50-1000 Hz) keep their ramp values 10-23; bands 14-20 (1260-5000 Hz) all take
    // the typed 42.5.
    Bands expected = ramp(10);
    for (size_t j = 14; j < 21; ++j)
        expected[j] = 42.5;
    EXPECT_EQ(toBands(out), expected);

    // OK answers one band at a time, offering the value typed before; Cancel ends silently.
    script.on(CMissingValueDlg::IDD).set(CMissingValueDlg::IDC_VALUE, "1").press(IDOK);
    script.on(CMissingValueDlg::IDD)
        .inspect([&](CDialog& d) { d.GetDlgItemText(CMissingValueDlg::IDC_VALUE, text); })
        .press(IDCANCEL);
    EXPECT_FALSE(ReadThirdOctaveSeries(0, *meanChart(freq, ramp(10)), out, "LS", 0.75));
    EXPECT_EQ(text, "1");
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    EXPECT_TRUE(script.problems().empty());
}

// Windows for the airborne rating: TR, LS and LR with their "Mean" curves at the nominal bands.
struct AirborneWindows {
    // The window records below hold only raw chart pointers, so these owners must outlive every
    // use of windows.
    std::unique_ptr<ChartModel> tr, ls, lr;
    RatingWindows windows;
    AirborneWindows(const Bands& T, const Bands& L1, const Bands& L2)
        : tr(meanChart(withBand(kNominal, 14, 1260), T)), ls(meanChart(kNominal, L1)), lr(meanChart(kNominal, L2))
    {
        windows.push_back({CAirborneSettingsDlg::kTR, 9, 0, tr.get(), 1, 3, 0});
        // The LS name carries a prefix and is still found, since the airborne windows need only
        // contain their text, as the missing-window message says.
        windows.push_back({CString("x ") + CAirborneSettingsDlg::kLS, 4, 0, ls.get(), 0, 0, 4});
        windows.push_back({CAirborneSettingsDlg::kLR, 4, 0, lr.get(), 0, 0, 4});
        // A result window with no chart is in the list too; the rating has to get past it without
        // reading a curve.
        windows.push_back({"Airborne_Result", 4, -1, nullptr, 0, 0, 7});
    }
};

// The reverberation time that gives an absorption area of `area` in a room of `volume`.
double reverbFor(double volume, double area) { return 24.0 * std::log(10.0) / 343.0 * volume / area; }

TEST_F(InsulationDialogsTest, AirborneAreaRuleAndANotANumberRating)
{
    // Equal levels in both rooms and A = 10 m^2: R' = 10 log10(S / 10).
    struct Case {
        // Area and volume are text, as the dialog holds them; smallArea goes into ifSmallArea, and
        // -1 and 1 are the two settings exercised.
        CString area, volume;
        int smallArea;
        double expected;   // R' in every band
        const char* result;
    };
    // With both rooms at 70 dB, R' in every band is 10 log10(S / 10): S = 400 / 7.5 = 53.33 gives
    // 7.2700, S = 10 gives 0 and S = 12 gives 0.7918, with S chosen as each case comment says.
    const Case cases[] = {
        {"8", "400", -1, 7.2700, "Apparent sound reduction index R'w = "},   // S = 400 / 7.5
        {"8", "400", 1, 0.0, "Apparent sound reduction index R'w = "},       // S = 10
        {"12", "400", 1, 0.7918, "Apparent sound reduction index R'w = "},   // used as typed
        {"8", "0", -1, NAN, "Apparent sound reduction index R'w = NaN dB"},  // no room: no rating
    };
    for (const Case& c : cases) {
        // A zero volume still needs a finite reverberation time in the TR curve, so 400 m^3 is
        // used for that curve alone while the dialog keeps the typed 0.
        const double V = std::strtod(c.volume.c_str(), nullptr);
        // TR holds T = 24 ln10 / 343 * V / 10 in every band, about 6.44 s for V = 400, which makes
        // the absorption area 10 m^2; both level rooms are flat at 70 dB.
        AirborneWindows w(Bands(21, reverbFor(V > 0 ? V : 400, 10)), Bands(21, 70), Bands(21, 70));
        CAirborneSettingsDlg dlg;
        dlg.m_values.area = c.area;
        dlg.m_values.volume = c.volume;
        dlg.m_values.ifSmallArea = c.smallArea;
        RatingCurves curves;
        CString label;
        // The zero-volume case still returns 1: the curve is produced, and only the single-number
        // rating becomes NaN.
        ASSERT_EQ(dlg.ComputeAirborneRating(w.windows, curves, label), 1) << c.area;
        EXPECT_EQ(label, "R'");
        ASSERT_EQ(curves.values.numel(), 21);
        if (std::isnan(c.expected)) {
            EXPECT_EQ(dlg.m_values.result, c.result);
            EXPECT_EQ(dlg.m_values.rating, 0);
            EXPECT_TRUE(dlg.m_values.adaptationTerms.empty());
            EXPECT_NE(dlg.m_values.footer.Find(", C=NaN, Ctr=NaN"), -1) << dlg.m_values.footer.str();
        } else {
            // Index 11 is the 500 Hz band (1-based); every band carries the same value here.
            EXPECT_NEAR(curves.values(11), c.expected, 5e-5) << c.area << " " << c.smallArea;
            // Only the first 37 characters, the text up to and including "= ", are compared, so
            // the rated number after it is not checked.
            EXPECT_EQ(dlg.m_values.result.Left(37), c.result);
            // A normal rating fills eight adaptation terms, while the NaN case leaves the list
            // empty and writes NaN for C and Ctr in the footer.
            EXPECT_EQ(dlg.m_values.adaptationTerms.size(), 8u);
        }
    }
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
}

TEST_F(InsulationDialogsTest, MissingWindowsAreNamedAndAnAbandonedRatingKeepsTheResults)
{
    CAirborneSettingsDlg air;
    // Old results are planted so the test can show that a failed rating leaves them alone.
    air.m_values.result = "old result";
    air.m_values.footer = "old footer";
    air.m_values.adaptationTerms = {1, 2, 3, 4, 5, 6, 7, 8};
    RatingCurves curves;
    CString label = "kept";
    // An empty window list fails at once with -1 and one message naming the missing windows; with
    // parameterType 1 the TR window drops out of that list, as the second expected message shows.
    EXPECT_EQ(air.ComputeAirborneRating({}, curves, label), -1);
    air.m_values.parameterType = 1;
    EXPECT_EQ(air.ComputeAirborneRating({}, curves, label), -1);
    CImpactSettingsDlg impact;
    impact.m_values.result = "old impact";
    EXPECT_EQ(impact.ComputeImpactRating({}, curves, label), -1);
    // Parameter 2 adds the bare-floor window LR0 to the impact list, as the fourth message shows.
    impact.m_values.parameter = 2;
    EXPECT_EQ(impact.ComputeImpactRating({}, curves, label), -1);
    // Four failed calls give four messages, one each, in call order.
    ASSERT_EQ(prompts.asked().size(), 4u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text,
              "Error. Could not find all windows needed to compute airborne.\n Missing post-processing windows must "
              "contain this text in their name:\n'Airborne_Reverb Time Receiving Room (TR)'\n'Airborne_Level Sending "
              "Room (LS)'\n'Airborne_Level Receiving Room (LR)'\n\nSee your documentation for more information.");
    EXPECT_EQ(prompts.asked()[1].text,
              "Error. Could not find all windows needed to compute airborne.\n Missing post-processing windows must "
              "contain this text in their name:\n'Airborne_Level Sending Room (LS)'\n'Airborne_Level Receiving Room "
              "(LR)'\n\nSee your documentation for more information.");
    EXPECT_EQ(prompts.asked()[2].text,
              "Error. Could not find all windows needed to compute airborne.\n Missing post-processing windows "
              "are:\n'Impact_Reverb Time Receiving Room (TR)'\n'Impact_Level Covered Floor (LR)'\n'Impact_Backgr. "
              "Noise Receiving Room (BR)'\n\nSee your documentation for more information.");
    EXPECT_EQ(prompts.asked()[3].text,
              "Error. Could not find all windows needed to compute airborne.\n Missing post-processing windows "
              "are:\n'Impact_Reverb Time Receiving Room (TR)'\n'Impact_Level Bare Floor (LR0)'\n'Impact_Level "
              "Covered Floor (LR)'\n'Impact_Backgr. Noise Receiving Room (BR)'\n\nSee your documentation for more "
              "information.");
    EXPECT_EQ(air.m_values.result, "old result");
    EXPECT_EQ(air.m_values.footer, "old footer");
    EXPECT_EQ(air.m_values.adaptationTerms.size(), 8u);
    EXPECT_EQ(impact.m_values.result, "old impact");
    EXPECT_EQ(label, "kept");
    EXPECT_EQ(curves.fRef.numel(), 16) << "the rating frequencies are set before anything can fail";

    // A window without its "Mean" curve, and a cancelled band question: the first is told, the
    // second is silent; neither touches the results.
    AirborneWindows w(Bands(21, 1.0), Bands(21, 70), Bands(21, 60));
    // Hiding the LS window's Mean curve makes the rating fail with one exclamation message that
    // quotes the full window name, prefix included.
    w.windows[1].meanIndex = -1;
    prompts.clear();
    air.m_values.parameterType = 0;
    EXPECT_EQ(air.ComputeAirborneRating(w.windows, curves, label), -1);
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text,
              "Error in window x Airborne_Level Sending Room (LS).\nThe curve named 'Mean' could not be found. In "
              "Plot->Overlay Settings..., make sure that statistics is turned on");
    EXPECT_EQ(prompts.asked()[0].type & MB_ICONEXCLAMATION, unsigned(MB_ICONEXCLAMATION));
    w.windows[1].meanIndex = 0;
    // A point at 101.2 Hz leaves the 100 Hz band empty, so reading LR opens the missing-value
    // dialog; assigning w.lr destroys the old chart, so the record's raw pointer has to be reset
    // on the next line before the rating runs.
    w.lr = meanChart(withBand(kNominal, 3, 101.2), Bands(21, 60));
    w.windows[2].chart = w.lr.get();
    prompts.clear();
    // Cancel in the band question abandons the rating with -1 and no message box, and the planted
    // result stays.
    script.on(CMissingValueDlg::IDD).press(IDCANCEL);
    EXPECT_EQ(air.ComputeAirborneRating(w.windows, curves, label), -1);
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    EXPECT_EQ(air.m_values.result, "old result");
}

TEST_F(InsulationDialogsTest, TheSettingsDialogsRefuseAWordForANumberAndCancelKeepsTheValues)
{
    CAirborneSettingsDlg air;
    air.m_values.area = "8";
    // The scripted run types a new area and opens the extra controls with More, then tries to
    // confirm a default of x, which is refused with a prompt while the dialog stays open; it then
    // types 3, picks the small-area option and clears the show-before box before OK.
    script.on(CAirborneSettingsDlg::IDD)
        .set(CAirborneSettingsDlg::IDC_AREA, "12.5")
        .press(CAirborneSettingsDlg::IDC_MORE)
        .set(CAirborneSettingsDlg::IDC_DEFAULT_VALUE, "x")
        .press(IDOK)
        .inspect([](CDialog& d) { EXPECT_TRUE(d.GetSafeHwnd()->isVisible()) << "the dialog stays open"; })
        .set(CAirborneSettingsDlg::IDC_DEFAULT_VALUE, "3")
        .select(CAirborneSettingsDlg::IDC_SMALL_AREA, 1)
        .check(CAirborneSettingsDlg::IDC_SHOW_BEFORE, 0)
        .press(IDOK);
    // DoModal runs the script above; each problem the script reports becomes a test failure below.
    EXPECT_EQ(air.DoModal(), IDOK);
    for (const CString& p : script.problems())
        ADD_FAILURE() << p.str();
    ASSERT_FALSE(prompts.asked().empty());
    EXPECT_EQ(prompts.asked().back().text, "Please enter a number.");
    EXPECT_EQ(air.m_values.area, "12.5");
    EXPECT_EQ(air.m_values.defaultValue, 3.0);
    EXPECT_EQ(air.m_values.ifSmallArea, 1);
    // Clearing the show-before box writes 0 under this key; the fallback of 1 makes a missing key
    // fail the check, and SetUp emptied the store before the test.
    EXPECT_EQ(ProfileStore::instance().GetProfileInt("Tavelo", "Always display airborne", 1), 0);

    CImpactSettingsDlg impact;
    // The impact dialog opens with volume 100 and its advanced part hidden until More is pressed;
    // Cancel must discard the 62.5 typed in.
    script.on(CImpactSettingsDlg::IDD)
        .inspect([](CDialog& d) {
            CString volume;
            d.GetDlgItemText(CImpactSettingsDlg::IDC_VOLUME, volume);
            EXPECT_EQ(volume, "100");
            EXPECT_FALSE(d.GetDlgItem(CImpactSettingsDlg::IDC_ADVANCED)->IsWindowVisible());
        })
        .press(CImpactSettingsDlg::IDC_MORE)
        .inspect([](CDialog& d) { EXPECT_TRUE(d.GetDlgItem(CImpactSettingsDlg::IDC_ADVANCED)->IsWindowVisible()); })
        .set(CImpactSettingsDlg::IDC_VOLUME, "62.5")
        .press(IDCANCEL);
    EXPECT_EQ(impact.DoModal(), IDCANCEL);
    EXPECT_EQ(impact.m_values.volume, "100");
    EXPECT_TRUE(script.problems().empty());
}

TEST_F(InsulationDialogsTest, ImpactRatingOfAFlatCurveAndItsTexts)
{
    // p = 50 dB in every band, V with A = A0 (T 1 s, V 62.5 m^3): L'n,w 56, CI -9 and -8, largest
    // deviation 50 - (42 - 4) = 12 at 3150 Hz. The background lies 30 dB below: nothing corrected.
    const auto tr = meanChart(kNominal, Bands(21, 1.0)), lr = meanChart(kNominal, Bands(21, 50)),
               br = meanChart(kNominal, Bands(21, 20));
    // A TR window, the covered-floor LR window, an upper-case copy of the BR name and the BR
    // window itself; both BR entries point at the same chart, so the result does not depend on
    // which one is taken.
    const RatingWindows windows = {{CImpactSettingsDlg::kTR, 9, 0, tr.get(), 2, 3, 0},
                                   {CImpactSettingsDlg::kLR, 4, 0, lr.get(), 0, 0, 4},
                                   {"IMPACT_BACKGR. NOISE RECEIVING ROOM (BR)", 4, 0, br.get(), 0, 0, 4},
                                   {CImpactSettingsDlg::kBR, 4, 0, br.get(), 0, 0, 4}};
    CImpactSettingsDlg dlg;
    dlg.m_values.volume = "62.5";
    RatingCurves curves;
    CString label;
    // The 20 dB background lies 30 dB under the 50 dB receiving level, so no band is corrected and
    // no message box is asked.
    ASSERT_EQ(dlg.ComputeImpactRating(windows, curves, label), 1);
    EXPECT_EQ(label, "L'nw");
    EXPECT_EQ(dlg.m_values.result, "Normalized Impact SPL, L'n,w = 56 dB");
    EXPECT_EQ(dlg.m_values.axisLabel, "L'nw [dB]");
    // MaxDev is the largest excess over the shifted reference: 50 against 42 - 4 = 38 at 3150 Hz
    // gives 12.
    EXPECT_EQ(dlg.m_values.footerText, "MaxDev: 12, C = -9, C50-2500 = -8");
    // The reference curve has 16 bands, and its first value is 62 moved down by the same 4 dB; the
    // measured curve keeps all 21 bands.
    ASSERT_EQ(curves.ref.numel(), 16);
    EXPECT_EQ(curves.ref(1), 62.0 - 4.0);
    EXPECT_EQ(curves.values.numel(), 21);
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
}

TEST_F(InsulationDialogsTest, AWindowOfTheWrongKindIsToldAndAbandonsTheRating)
{
    const auto chart = meanChart(kNominal, Bands(21, 60));
    struct Case {
        bool impact;
        RatingWindow window;
        const char* message;   // empty: passed over, the missing windows are told
    };
    // Each case hands the rating a single window that is wrong in one field, and the expected text
    // names the setting that is wrong for that window.
    const Case cases[] = {
        {false, {CAirborneSettingsDlg::kTR, 4, 0, chart.get(), 1, 3, 4},
         "Error in window Airborne_Reverb Time Receiving Room (TR). The active plot type must be set to 'Room Ac. "
         "Parameters'"},
        {false, {CAirborneSettingsDlg::kTR, 9, 0, chart.get(), 3, 3, 4},
         "Error in window Airborne_Reverb Time Receiving Room (TR). The parameter to be plotted must be "
         "'Reverberation Time(T30)'"},
        {false, {CAirborneSettingsDlg::kTR, 9, 0, chart.get(), 2, 0, 4},
         "Error in window Airborne_Reverb Time Receiving Room (TR). The bandwidth must be set to 1/3-octave"},
        {false, {CAirborneSettingsDlg::kLR, 5, 0, chart.get(), 1, 3, 4},
         "Error in window Airborne_Level Receiving Room (LR). The active plot type must be set to 'Frequency "
         "Response/Spectrum' or 'Room Acoustics'.\nIf 'Room Acoustics' is selected, the plot type must be set to "
         "'Strength'."},
        {false, {CAirborneSettingsDlg::kLS, 9, 0, chart.get(), 1, 3, 0},
         "Error in window Airborne_Level Sending Room (LS). The type must be set to '1/3-Oct. Integrated'"},
        {false, {CAirborneSettingsDlg::kBR, 9, 0, chart.get(), 1, 3, 4},
         "Error in window Airborne_Backgr. Noise Receiving Room (BR). The active plot type must be set to "
         "'Frequency Response/Spectrum'"},
        {true, {CImpactSettingsDlg::kTR, 4, 0, chart.get(), 1, 3, 4},
         "Error in window Impact_Reverb Time Receiving Room (TR). The active plot type must be set to 'Room Ac. "
         "Parameters'"},
        {true, {CImpactSettingsDlg::kBR, 4, 0, chart.get(), 1, 3, 2},
         "Error in window Impact_Backgr. Noise Receiving Room (BR). The type must be set to '1/3-Oct. Integrated'"},
        // The bare floor is not read for L'n,w; a longer name is no impact window.
        {true, {CImpactSettingsDlg::kLR0, 5, 0, chart.get(), 1, 3, 0}, ""},
        {true, {CString(CImpactSettingsDlg::kLR) + " 2", 5, 0, chart.get(), 1, 3, 0}, ""},
    };
    // Every case must fail with -1 and exactly one prompt: either a named exclamation message or,
    // for a passed-over window, the missing-windows message.
    for (const Case& c : cases) {
        prompts.clear();
        RatingCurves curves;
        CString label;
        if (c.impact) {
            CImpactSettingsDlg dlg;
            EXPECT_EQ(dlg.ComputeImpactRating({c.window}, curves, label), -1);
        } else {
            CAirborneSettingsDlg dlg;
            EXPECT_EQ(dlg.ComputeAirborneRating({c.window}, curves, label), -1);
        }
        ASSERT_EQ(prompts.asked().size(), 1u) << c.window.name.str() << prompts.askedTexts();
        if (*c.message) {
            EXPECT_EQ(prompts.asked()[0].text, c.message);
            EXPECT_EQ(prompts.asked()[0].type & MB_ICONEXCLAMATION, unsigned(MB_ICONEXCLAMATION));
        } else {
            // 62 characters cover the first line of the missing-windows message and its newline;
            // the list of names after it is not compared.
            EXPECT_EQ(prompts.asked()[0].text.Left(62),
                      "Error. Could not find all windows needed to compute airborne.\n");
        }
    }
    // A TR window is not needed for D: its plot type is not looked at.
    CAirborneSettingsDlg d;
    // With parameterType 1 the TR name is not an airborne window at all, so a TR window is never
    // checked when D is rated.
    d.m_values.parameterType = 1;
    EXPECT_FALSE(d.IsAirborneWindow(CAirborneSettingsDlg::kTR));
}

TEST(InsulationTexts, BackgroundNoiseReport)
{
    // The first list names corrected bands and the second names bands too loud to correct; both
    // empty give an empty report, and each part appears only when its list has entries, corrected
    // bands first.
    EXPECT_EQ(BackgroundNoiseReport({}, {}), "");
    EXPECT_EQ(BackgroundNoiseReport({100, 125}, {}),
              "Recieving room level corrected for background noise at 100 Hz 125 Hz.\n");
    EXPECT_EQ(BackgroundNoiseReport({}, {50, 63}),
              "Calculated values not reliable due to too high background noise levels.\n\nBackground noise level at "
              "50 Hz 63 Hz is too high.\nIt is not possible to correct for it.");
    EXPECT_EQ(BackgroundNoiseReport({4000}, {50}),
              "Recieving room level corrected for background noise at 4000 Hz.\nCalculated values not reliable due "
              "to too high background noise levels.\n\nBackground noise level at 50 Hz is too high.\nIt is not "
              "possible to correct for it.");
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
