// Reports: the airborne data file the template's macros read, the measurement date in the user's
// short format, and File > Report > Create leaving a picture per visible plot and a fresh copy of
// the template (one still open in an office program is left alone) that the desktop opens.
#include <QLocale>
#include <QWidget>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <functional>
#include <sstream>

#include "chart/ChartSeries.h"
#include "charts/CPlot.h"
#include "framework/CWarningDlg.h"
#include "framework/DesktopOpener.h"
#include "FileBytes.h"
#include "platform/RegistryKey.h"
#include "platform/ProfileStore.h"
#include "shell/AirborneReportData.h"
#include "LoopbackFixture.h"
#include "charts/CReportSettingsDlg.h"

namespace {

namespace fs = std::filesystem;

// The user's locale for one test.
class GermanLocale {
public:
    GermanLocale() : saved_(QLocale()) { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~GermanLocale() { QLocale::setDefault(saved_); }

private:
    QLocale saved_;
};

// A measured R' curve of 21 third-octave bands, 50 Hz to 5 kHz.
const std::vector<double> kCurve = {30.04, 33.5, 36.96, 38.0, 40.25, 42.0, 44.1, 46.0, 47.5, 49.0, 50.0,
                                    51.0,  52.0, 53.0,  54.0, 55.0,  56.0, 57.0, 57.5, 58.0, 58.55};

AirborneReportValues computed()
{
    AirborneReportValues v;
    v.rating = 52.0;
    v.terms = {-1, -4, -2, 0, -1, -5, -6, -4};
    v.sourceRoomVolume = "58.3";
    v.receivingRoomVolume = "61";
    v.separatingArea = "12.5";
    return v;
}

}  // namespace

TEST(AirborneReportDataTest, DataFileOfATwentyOneBandCurveIsByteExact)
{
    GermanLocale german;
    QueuedPrompts prompts;
    const fs::path dir = processScratch("report-data");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "report.txt";
    ASSERT_TRUE(ExportAirborneReportData(file.string().c_str(), kCurve, "14:02:11, 28Nov2005", 2, computed(),
                                         QDate(2024, 3, 5)));
    EXPECT_EQ(readAll(file),
              "[TestDate]\n28.11.05\n"
              "[Dn50]\n30.0\n[Dn63]\n33.5\n[Dn80]\n37.0\n[Dn100]\n38.0\n[Dn125]\n40.2\n[Dn160]\n42.0\n[Dn200]\n44.1\n"
              "[Dn250]\n46.0\n[Dn315]\n47.5\n[Dn400]\n49.0\n[Dn500]\n50.0\n[Dn630]\n51.0\n[Dn800]\n52.0\n"
              "[Dn1000]\n53.0\n[Dn1250]\n54.0\n[Dn1600]\n55.0\n[Dn2000]\n56.0\n[Dn2500]\n57.0\n[Dn3150]\n57.5\n"
              "[Dn4000]\n58.0\n[Dn5000]\n58.5\n"
              "[Dnw]\n52 ( -1; -4)\n[C50_3150]\n-2\n[Ctr50_3150]\n-5\n[C50_5000]\n0\n[Ctr50_5000]\n-6\n"
              "[C100_5000]\n-1\n[Ctr100_5000]\n-4\n"
              "[SourceRoomVolume]\n58.3\n[ReceivingRoomVolume]\n61\n[SeparatingArea]\n12.5\n"
              "[MeasurementDate]\n05.03.24\n[ReportType]\n2\n");
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    EXPECT_EQ(ProfileStore::instance().GetProfileString("Tavelo", "ReportExportDataPath").str(), file.string());

    // Twenty values: the test date only, and the user is told.
    std::vector<double> short20(kCurve.begin(), kCurve.begin() + 20);
    EXPECT_FALSE(ExportAirborneReportData(file.string().c_str(), short20, "28Nov2005", 2, computed(), QDate(2024, 3, 5)));
    EXPECT_EQ(readAll(file), "[TestDate]\n28.11.05\n");
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text.str(), "Warning: The chart does not contain enough data.");

    // A rating never computed (too few terms, or not a number): the warning, and zeros.
    for (AirborneReportValues v : {AirborneReportValues{}, computed()}) {
        if (!v.terms.empty())
            v.rating = std::numeric_limits<double>::quiet_NaN();
        prompts.clear();
        ASSERT_TRUE(ExportAirborneReportData(file.string().c_str(), kCurve, "28Nov2005", 0, v, QDate(2024, 3, 5)));
        const std::string text = readAll(file);
        EXPECT_NE(text.find("[Dnw]\n0 ( 0; 0)\n[C50_3150]\n0\n"), std::string::npos) << text;
        EXPECT_NE(text.find("[ReportType]\n0\n"), std::string::npos);
        ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
        EXPECT_EQ(prompts.asked()[0].text.str(),
                  "Warning: The airborne result has not been computed, the report will contain invalid values");
    }
}

TEST(AirborneReportDataTest, MeasurementDateInTheShortFormatOrUnchanged)
{
    GermanLocale german;
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"28Nov2005", "28.11.05"},
        {"1jan1999", "01.01.99"},
        {"28DEC2005", "28.12.05"},
        {"28 Dec 2005", "28 Dec 2005"},   // the run between the numbers is " Dec ", no month name
        {"2005-11-28", "2005-11-28"},
        {"31Feb2005", "31Feb2005"},       // no such day
        {"28Foo2005", "28Foo2005"},
        {"28Nov", "28Nov"},
        // A run of non-digits far longer than any month name is read no further than the name's room.
        {"28" + std::string(5000, 'x') + "2005", "28" + std::string(5000, 'x') + "2005"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatMeasurementDate(c.text.c_str()).str(), c.expected) << c.text.substr(0, 20);
}

class ReportCommandTest : public LoopbackShellTest {
protected:
    // The report settings' static template, as the setup's main-frame lines keep it.
    void useTemplate(const std::string& name)
    {
        frame()->EnsureKeptLines();
        for (auto& run : frame()->m_keptTail)
            for (std::string& line : run)
                if (line.rfind("[Report_StaticTemplateFileName]", 0) == 0)
                    line = "[Report_StaticTemplateFileName]\t" + name;
    }
    // File > Report > Create, the desktop's opener recording what it is asked to open.
    std::vector<CString> createReport()
    {
        std::vector<CString> opened;
        SetDesktopLauncher([&](const CString& path) {
            opened.push_back(path);
            return true;
        });
        EXPECT_TRUE(frame()->ExecuteCommand(33272));
        SetDesktopLauncher(nullptr);
        return opened;
    }
};

TEST_F(ReportCommandTest, CreateLeavesAPicturePerVisiblePlotAndOpensAFreshTemplateCopy)
{
    ASSERT_TRUE(start());
    chooseMls();
    ASSERT_TRUE(measure()) << "the run did not end";
    const fs::path setups(app->GetSetupsFolder().str());
    const fs::path temp(app->GetTempFolder().str());
    fs::create_directories(setups / "docs");
    std::ofstream(setups / "docs/lab report.odt", std::ios::binary) << "template bytes";
    useTemplate("lab report.odt");
    // The copy of the last report is still open in the word processor; an older one is not.
    std::ofstream(temp / "TempDoc0.odt") << "open report";
    std::ofstream(temp / ".~lock.TempDoc0.odt#") << "lock";
    std::ofstream(temp / "TempDoc3.odt") << "closed report";

    prompts.clear();
    // The information about macros comes first, in the warning with its tick box, left unticked.
    script.on(CWarningDlg::IDD_WARN)
        .inspect([](CDialog& dlg) {
            EXPECT_EQ(dlg.GetDlgItem(CWarningDlg::IDC_MESSAGE)->GetWindowText().Left(14).str(), "VERY IMPORTANT");
            EXPECT_EQ(dlg.GetDlgItem(CWarningDlg::IDC_LABEL)->GetWindowText().str(),
                      "Do not show this dialog again\n(Enable this dialog from File->Report->Settings...).");
            // The long paragraph wraps: the box stays a readable width on any screen (it was one
            // line 1,600 pixels wide).
            dlg.m_hWnd->adjustSize();
            EXPECT_LE(dlg.m_hWnd->width(), 700);
            EXPECT_GT(dlg.GetDlgItem(CWarningDlg::IDC_MESSAGE)->GetSafeHwnd()->height(), 60);
            if (const char* path = std::getenv("TAVELO_SCREENSHOT_REPORT_BOX"))
                dlg.m_hWnd->grab().save(QString::fromUtf8(path));
        })
        .press(CWarningDlg::IDC_BUTTON_OK);
    // Then the report settings, as they ask to be shown by default.
    script.on(CReportSettingsDlg::IDD).press(IDOK);
    std::vector<CString> opened = createReport();
    EXPECT_EQ(script.opened(CWarningDlg::IDD_WARN), 1);
    EXPECT_EQ(script.opened(CReportSettingsDlg::IDD), 1);
    EXPECT_EQ(ProfileStore::instance().GetProfileInt("Tavelo", "ShowReportInfoDlg", -1), 1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].str(), (temp / "TempDoc1.odt").string());
    EXPECT_EQ(readAll(temp / "TempDoc1.odt"), "template bytes");
    EXPECT_EQ(readAll(temp / "TempDoc0.odt"), "open report");
    EXPECT_FALSE(fs::exists(temp / "TempDoc3.odt"));
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();

    // One SVG per visible plot of the window, tagged 0.
    const CString name = view()->GetViewName();
    const int shown = view()->Plots().GetVisibleCount();
    ASSERT_GT(shown, 0);
    for (int i = 0; i < shown; ++i) {
        const fs::path svg = temp / (name.str() + "0_" + std::to_string(i) + ".svg");
        ASSERT_TRUE(fs::is_regular_file(svg)) << svg;
        EXPECT_NE(readAll(svg).find("<svg"), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(temp / (name.str() + "0_" + std::to_string(shown) + ".svg")));
    const RegistryKey key = RegistryKey::CurrentUser().Subkey("Software\\VB and VBA Program Settings\\Tavelo\\ReportGen");
    EXPECT_EQ(key.store().GetProfileString(key.path().c_str(), "TempEMFTag").str(), "0");
    EXPECT_EQ(key.store().GetProfileString(key.path().c_str(), "ReportTempCurrentPath").str(),
              (temp / "TempDoc1.odt").string());
    EXPECT_EQ(key.store().GetProfileString(key.path().c_str(), "MeasurementDate").GetLength(), 19);

    // A template that cannot be read: its message, nothing opened.
    useTemplate("gone.odt");
    // This time the box is ticked (by its label): the information is not shown again.
    prompts.clear();
    script.on(CWarningDlg::IDD_WARN).inspect([](CDialog& dlg) {
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CWarningDlg::IDC_LABEL, STN_CLICKED), 0);
    }).press(CWarningDlg::IDC_BUTTON_OK);
    script.on(CReportSettingsDlg::IDD).press(IDOK);
    opened = createReport();
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text.str(), "Error: Could not read the template file '" +
                                                 (setups / "docs/gone.odt").string() + "'\n");
    EXPECT_EQ(ProfileStore::instance().GetProfileInt("Tavelo", "ShowReportInfoDlg", -1), 0);
    // Cancel in the report settings creates nothing.
    fs::remove(temp / "TempDoc1.odt");
    script.on(CReportSettingsDlg::IDD).press(IDCANCEL);
    ASSERT_TRUE(frame()->ExecuteCommand(33272));
    EXPECT_EQ(script.opened(CWarningDlg::IDD_WARN), 2) << "no information once ticked";
    EXPECT_EQ(script.opened(CReportSettingsDlg::IDD), 3);
    EXPECT_FALSE(fs::exists(temp / "TempDoc1.odt"));
    EXPECT_TRUE(script.problems().empty()) << (script.problems().empty() ? "" : script.problems()[0].c_str());
}

// With a window "Airborne_Result" the report is the airborne one: the result plot's picture, the
// data file of the rated curve, the paths in the program's profile and a Word copy of the template.
TEST_F(ReportCommandTest, AnAirborneResultWindowMakesTheAirborneReport)
{
    ASSERT_TRUE(start());
    chooseMls();
    ASSERT_TRUE(measure()) << "the run did not end";
    CPlotWindowView* receiving = view();
    receiving->SetSetupName("Airborne_Level Receiving Room (LR)");
    app->OnWindowNew();
    tavelo_test::handlePosted();
    CPlotWindowView* result = view();
    ASSERT_NE(result, receiving);
    result->SetSetupName("Airborne_Result");
    ChartModel& chart = result->Plots().GetPlot(result->Plots().GetActiveIndex())->Chart();
    while (chart.SeriesCount() > 0)
        chart.RemoveSeries(0);
    // As the rating leaves it: the rated curve (R'w is drawn as "R") and the shifted reference.
    for (const char* name : {"R", "Reference"}) {
        ChartSeries& s = *chart.Series(chart.AddSeries(ChartSeries::Line));
        s.name = name;
        for (size_t i = 0; i < kCurve.size(); ++i)
            s.AddXY(50.0 * std::pow(10.0, static_cast<double>(i) / 10.0), kCurve[i]);
    }
    AirborneSettings& airborne = result->m_settings.airborne;
    airborne.parameterType = 0;
    airborne.rating = 52;
    airborne.adaptationTerms = {-1, -4, -2, -1, 0, -6, -5, -3};
    airborne.volume = "62.5";
    airborne.volumeSource = "80";
    airborne.area = "10";

    const fs::path setups(app->GetSetupsFolder().str());
    const fs::path temp(app->GetTempFolder().str());
    const fs::path program(app->GetProgramFolder().str());
    fs::create_directories(setups / "docs");
    std::ofstream(setups / "docs/airborne.dot", std::ios::binary) << "word template";
    useTemplate("airborne.dot");
    std::ofstream(temp / "TempMetafile4.svg") << "an earlier picture";
    prompts.clear();
    script.on(CWarningDlg::IDD_WARN)
        .inspect([](CDialog& dlg) {
            EXPECT_EQ(dlg.GetDlgItem(CWarningDlg::IDC_MESSAGE)->GetWindowText().Left(46).str(),
                      "VERY IMPORTANT: Please review Word's security ");
        })
        .press(CWarningDlg::IDC_BUTTON_OK);
    script.on(CReportSettingsDlg::IDD).press(IDOK);
    std::vector<CString> opened = createReport();
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].str(), (temp / "TempDoc0.doc").string());
    EXPECT_EQ(readAll(temp / "TempDoc0.doc"), "word template");
    ProfileStore& profile = ProfileStore::instance();
    EXPECT_EQ(profile.GetProfileString("Tavelo", "ReportTempCurrentPath").str(), (temp / "TempDoc0.doc").string());
    EXPECT_EQ(profile.GetProfileString("Tavelo", "ReportExportTeePath").str(), (program / "report.tee").string());
    EXPECT_EQ(profile.GetProfileString("Tavelo", "ReportMetafilePath").str(), (temp / "TempMetafile0.svg").string());
    EXPECT_NE(readAll(temp / "TempMetafile0.svg").find("<svg"), std::string::npos);
    EXPECT_FALSE(fs::exists(temp / "TempMetafile4.svg"));
    EXPECT_EQ(profile.GetProfileString("Tavelo", "ReportExportDataPath").str(), (program / "report.txt").string());
    const std::string data = readAll(program / "report.txt");
    EXPECT_NE(data.find("[Dn50]\n30.0\n[Dn63]\n33.5\n"), std::string::npos) << data;
    EXPECT_NE(data.find("[Dnw]\n52 ( -1; -4)\n[C50_3150]\n-2\n"), std::string::npos) << data;
    EXPECT_NE(data.find("[SourceRoomVolume]\n80\n[ReceivingRoomVolume]\n62.5\n[SeparatingArea]\n10\n"),
              std::string::npos);
    EXPECT_NE(data.find("[ReportType]\n2\n"), std::string::npos);

    // What stops it, each with its own message and nothing opened.
    profile.WriteProfileInt("Tavelo", "ShowReportInfoDlg", 0);
    struct Stop {
        const char* what;
        std::function<void()> change, undo;
        const char* message;
    };
    const Stop stops[] = {
        {"a mode the report has no type for", [&] { airborne.parameterType = 1; }, [&] { airborne.parameterType = 0; },
         "Error: Could not create report.  This airborne calculation mode is not supported."},
        {"no rated curve", [&] { chart.Series(0)->name = "Dn"; }, [&] { chart.Series(0)->name = "R"; },
         "Error: Could not create report, could not find the result curve"},
        {"no receiving-room window", [&] { receiving->SetSetupName("Other"); },
         [&] { receiving->SetSetupName("Airborne_Level Receiving Room (LR)"); },
         "Error: Could not create report.  No active measurement"},
        {"a result plot the rating has not filled", [&] { chart.RemoveSeries(1); }, [] {},
         "Error: Could not create report.  The airborne data has not been calculated"},
    };
    for (const Stop& stop : stops) {
        stop.change();
        script.on(CReportSettingsDlg::IDD).press(IDOK);
        prompts.clear();
        opened = createReport();
        EXPECT_TRUE(opened.empty()) << stop.what;
        ASSERT_EQ(prompts.asked().size(), 1u) << stop.what << prompts.askedTexts();
        EXPECT_EQ(prompts.asked()[0].text.str(), stop.message) << stop.what;
        stop.undo();
    }
    EXPECT_TRUE(script.problems().empty());
}
