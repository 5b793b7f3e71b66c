// Printing every chart on one page as the windows stand on screen, and the report settings.
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QImage>
#include <QProcess>
#include <QWidget>
#include <filesystem>
#include <fstream>

#include "chart/ui/ChartWidget.h"
#include "charts/CPrintPreviewAllDlg.h"
#include "charts/CReportSettingsDlg.h"
#include "framework/CComboBox.h"
#include "framework/DialogScript.h"
#include "platform/ProfileStore.h"
#include "platform/RegistryKey.h"

namespace {

namespace fs = std::filesystem;

CString textOf(CDialog& d, int id)
{
    CString text;
    d.GetDlgItemText(id, text);
    return text;
}
using Margins = CPrintPreviewAllDlg::Margins;

// Expected margins worked out by hand from the layout rule (the middle 90 % of the page, the
// arrangement's proportions kept, percentages truncated).
TEST(PrintAllLayout, MarginsRepeatTheScreenArrangementOnThePage)
{
    struct Case {
        const char* name;
        std::vector<CRect> rects;
        double pageWidth, pageHeight;
        std::vector<Margins> expected;
    };
    const Case cases[] = {
        {"two side by side, A4 landscape", {CRect(0, 0, 400, 300), CRect(400, 0, 800, 300)}, 842, 595,
         {{5, 5, 50, 47}, {50, 5, 5, 47}}},
        // Taller than the page's proportion: the full height, a narrower width.
        {"one chart, A4 landscape", {CRect(100, 50, 500, 350)}, 842, 595, {{5, 5, 10, 5}}},
        {"two stacked, A4 portrait", {CRect(0, 0, 400, 300), CRect(0, 300, 400, 600)}, 595, 842,
         {{5, 5, 10, 50}, {5, 50, 10, 5}}},
        {"one left, two stacked right, with gaps",
         {CRect(10, 10, 410, 310), CRect(420, 10, 620, 160), CRect(420, 160, 620, 310)}, 842, 595,
         {{5, 5, 35, 32}, {65, 5, 5, 63}, {65, 36, 5, 32}}},
        // Nothing on screen to arrange: the whole usable page.
        {"no size", {CRect(0, 0, 0, 0)}, 842, 595, {{5, 5, 5, 5}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPrintPreviewAllDlg::LayOut(c.rects, c.pageWidth, c.pageHeight), c.expected) << c.name;
    EXPECT_TRUE(CPrintPreviewAllDlg::LayOut({}, 842, 595).empty());
}

// Two charts of 400 x 300 side by side on the screen, the left one red, the right one blue.
struct TwoCharts {
    QWidget window;
    ChartWidget* left;
    ChartWidget* right;
    TwoCharts()
    {
        auto* layout = new QHBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        left = new ChartWidget(&window);
        right = new ChartWidget(&window);
        for (ChartWidget* c : {left, right}) {
            c->setFixedSize(400, 300);
            layout->addWidget(c);
        }
        paint(*left, 0x0000FF);
        paint(*right, 0xFF0000);
        window.move(0, 0);
        window.show();
        for (ChartWidget* c : {left, right})
            c->Rebuild();
    }
    // Panel and walls of one colour (as red + 256 green + 65536 blue), so the chart's area shows.
    static void paint(ChartWidget& c, int colour)
    {
        ChartModel& m = c.Model();
        m.panel.color = colour;
        for (auto& [part, wall] : m.wallColor)
            wall = colour;
        m.legend.visible = false;
    }
};

bool reddish(QRgb p) { return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80; }
bool bluish(QRgb p) { return qBlue(p) > 200 && qGreen(p) < 80 && qRed(p) < 80; }
bool whitish(QRgb p) { return qRed(p) > 230 && qGreen(p) > 230 && qBlue(p) > 230; }

TEST(PrintAll, TwoChartsPrintSideBySideWhereTheirMarginsPutThem)
{
    if (QProcess::execute("pdftoppm", {"-v"}) < 0)
        GTEST_SKIP() << "pdftoppm (poppler-utils) is missing";
    TwoCharts charts;
    const fs::path scratch = fs::path(TAVELO_TEST_SCRATCH) / "print_all";
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    PrintAnswer printer;
    printer.outputFile = (scratch / "page.pdf").string().c_str();
    printer.landscape = true;
    const ChartModel::Printer before = charts.left->Model().printer;
    CPrintPreviewAllDlg dlg({{charts.right, false}, {charts.left, false}}, false, printer);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // The page printed; every chart has its own margins back.
    EXPECT_EQ(charts.left->Model().printer, before);
    EXPECT_EQ(charts.right->Model().printer, before);

    ASSERT_EQ(QProcess::execute("pdftoppm", {"-r", "72", "-png", QString::fromStdString((scratch / "page.pdf").string()),
                                             QString::fromStdString((scratch / "page").string())}),
              0);
    const QImage page(QString::fromStdString((scratch / "page-1.png").string()));
    ASSERT_FALSE(page.isNull());
    ASSERT_EQ(page.width(), 842);
    ASSERT_EQ(page.height(), 595);
    // Red over x 42…421, blue over 421…800, both over y 30…315 (to 2 px).
    const int y = 170;
    EXPECT_TRUE(whitish(page.pixel(39, y)));
    EXPECT_TRUE(reddish(page.pixel(45, y)));
    EXPECT_TRUE(reddish(page.pixel(418, y)));
    EXPECT_TRUE(bluish(page.pixel(424, y)));
    EXPECT_TRUE(bluish(page.pixel(797, y)));
    EXPECT_TRUE(whitish(page.pixel(803, y)));
    for (int x : {60, 600}) {
        EXPECT_TRUE(whitish(page.pixel(x, 27))) << x;
        EXPECT_TRUE(!whitish(page.pixel(x, 33))) << x;
        EXPECT_TRUE(!whitish(page.pixel(x, 312))) << x;
        EXPECT_TRUE(whitish(page.pixel(x, 318))) << x;
    }
}

TEST(PrintAll, PreviewSetsTheDetailAndPutsEveryChartBackOnCancelOrOk)
{
    TwoCharts charts;
    ChartModel::Printer kept;
    kept.marginLeft = 11;
    kept.detail = 7;
    charts.left->Model().printer = kept;
    charts.right->Model().printer = kept;
    ProfileStore::instance().WriteProfileInt("Tavelo", "Printer detail", 0);
    PrintAnswer printer;
    printer.landscape = true;

    for (const int answer : {IDCANCEL, IDOK}) {
        // The right chart's window has a white background: print colours while the dialog runs.
        CPrintPreviewAllDlg dlg({{charts.right, true}, {charts.left, false}}, true, printer);
        DialogScript script;
        script.on(CPrintPreviewAllDlg::IDD)
            .inspect([&](CDialog& d) {
                EXPECT_EQ(textOf(d, CPrintPreviewAllDlg::IDC_DETAIL), CString("0"));
                EXPECT_EQ(charts.left->Model().printer.marginLeft, 5);
                EXPECT_EQ(charts.right->Model().printer.marginLeft, 50);
                EXPECT_EQ(charts.right->Model().panel.color, 0xFFFFFF);
                EXPECT_EQ(charts.left->Model().panel.color, 0x0000FF);
            })
            .slide(CPrintPreviewAllDlg::IDC_SLIDER, 30)
            .inspect([&](CDialog& d) {
                EXPECT_EQ(textOf(d, CPrintPreviewAllDlg::IDC_DETAIL), CString("-30"));
                EXPECT_EQ(charts.left->Model().printer.detail, -30);
                EXPECT_EQ(charts.right->Model().printer.detail, -30);
                if (const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR"))
                    d.m_hWnd->grab().save(QString(dir) + "/print_preview_all.png");
            })
            .press(answer);
        EXPECT_EQ(dlg.DoModal(), answer);
        EXPECT_TRUE(script.problems().empty()) << (script.problems().empty() ? "" : script.problems()[0].c_str());
        EXPECT_EQ(charts.left->Model().printer, kept) << answer;
        EXPECT_EQ(charts.right->Model().printer, kept) << answer;
        EXPECT_EQ(charts.right->Model().panel.color, 0xFF0000) << answer;
        // Only OK keeps the slider's position for the next time.
        EXPECT_EQ(ProfileStore::instance().GetProfileInt("Tavelo", "Printer detail", -1), answer == IDOK ? 30 : 0);
    }
    // A typed detail out of range is refused and the dialog stays.
    CPrintPreviewAllDlg dlg({{charts.left, false}}, true, printer);
    DialogScript script;
    script.on(CPrintPreviewAllDlg::IDD).set(CPrintPreviewAllDlg::IDC_DETAIL, "-101").press(IDOK).press(IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

class ReportSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ctest runs each case in a process of its own, side by side on one profile: every case
        // keeps its own folder and its own setup's key.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        docs = fs::path(TAVELO_TEST_SCRATCH) / ("report_docs_" + name);
        fs::remove_all(docs);
        fs::create_directories(docs);
        setupName = "Lab_" + name;
        const RegistryKey key = RegistryKey::CurrentUser().Subkey(CReportSettingsDlg::kRegistryKey);
        key.store().WriteProfileString(key.path().c_str(), ("Prev_" + setupName).c_str(), nullptr);
        dlg.m_strDocsFolder = (docs.string() + "/").c_str();
        dlg.m_strSetupName = setupName.c_str();
    }
    void storePrevious(const std::string& path)
    {
        const RegistryKey key = RegistryKey::CurrentUser().Subkey(CReportSettingsDlg::kRegistryKey);
        key.store().WriteProfileString(key.path().c_str(), ("Prev_" + setupName).c_str(), path.c_str());
    }
    fs::path docs;
    std::string setupName;
    CReportSettingsDlg dlg;
};

TEST_F(ReportSettingsTest, TheStaticTemplateStandsInForAMissingOrVanishedDynamicOne)
{
    const CString staticPath = (docs.string() + "/TestTemplate.doc").c_str();
    EXPECT_EQ(dlg.GetStaticTemplatePath(), staticPath);
    EXPECT_EQ(dlg.GetTemplateExt(), CString(".doc"));
    // No value: the static path, also with the dynamic choice.
    EXPECT_EQ(dlg.GetPreviousTemplate(), staticPath);
    dlg.m_nTemplateChoice = 1;
    EXPECT_EQ(dlg.GetTemplatePath(), staticPath);
    // A dynamic template that exists is used; once it is gone, the static one again.
    const fs::path made = docs / "made by the macros.doc";
    std::ofstream(made) << "report";
    storePrevious(made.string());
    EXPECT_EQ(dlg.GetTemplatePath(), CString(made.string().c_str()));
    fs::remove(made);
    EXPECT_EQ(dlg.GetTemplatePath(), staticPath);
    dlg.m_nTemplateChoice = 0;
    std::ofstream(made) << "report";
    EXPECT_EQ(dlg.GetTemplatePath(), staticPath);
}

TEST_F(ReportSettingsTest, TheDialogShowsTheChoiceAndKeepsWhatOkSays)
{
    // One window: the list stays hidden but is filled, so OK keeps that window's name.
    dlg.m_windowNames = {"Speaker"};
    ProfileStore::instance().WriteProfileInt("Tavelo", "ShowReportInfoDlg", 1);
    int plotOptionsOpened = 0;
    DialogScript script;
    script.on(CReportSettingsDlg::IDD)
        .inspect([&](CDialog& d) {
            EXPECT_FALSE(d.GetDlgItem(CReportSettingsDlg::IDC_WINDOW)->IsWindowVisible());
            EXPECT_EQ(textOf(d, CReportSettingsDlg::IDC_PREVIOUS), dlg.GetStaticTemplatePath());
            EXPECT_EQ(textOf(d, CReportSettingsDlg::IDC_FOLDER), dlg.m_strDocsFolder);
            // The static choice: its file name editable, the previous template not.
            EXPECT_TRUE(d.GetDlgItem(CReportSettingsDlg::IDC_FILE_NAME)->IsWindowEnabled());
            EXPECT_FALSE(d.GetDlgItem(CReportSettingsDlg::IDC_PREVIOUS)->IsWindowEnabled());
        })
        .press(CReportSettingsDlg::IDC_PLOT_OPTIONS)
        .press(CReportSettingsDlg::IDC_DYNAMIC_TEMPLATE)
        .inspect([&](CDialog& d) {
            EXPECT_FALSE(d.GetDlgItem(CReportSettingsDlg::IDC_FILE_NAME)->IsWindowEnabled());
            EXPECT_TRUE(d.GetDlgItem(CReportSettingsDlg::IDC_PREVIOUS)->IsWindowEnabled());
            if (const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR"))
                d.m_hWnd->grab().save(QString(dir) + "/report_settings.png");
        })
        .set(CReportSettingsDlg::IDC_PREVIOUS, "/reports/last.doc")
        .check(CReportSettingsDlg::IDC_SHOW_INFO, 0)
        .check(CReportSettingsDlg::IDC_SHOW_THIS, 0)
        .press(IDOK);
    ASSERT_EQ(dlg.DoModalWithPlotOptions([&] { ++plotOptionsOpened; }), IDOK);
    EXPECT_TRUE(script.problems().empty()) << (script.problems().empty() ? "" : script.problems()[0].c_str());
    EXPECT_EQ(plotOptionsOpened, 1);
    EXPECT_EQ(dlg.m_strWindowName, CString("Speaker"));
    EXPECT_EQ(dlg.m_nTemplateChoice, 1);
    EXPECT_FALSE(dlg.m_bShowBeforeCreating);
    EXPECT_EQ(ProfileStore::instance().GetProfileInt("Tavelo", "ShowReportInfoDlg", 1), 0);
    EXPECT_EQ(dlg.GetPreviousTemplate(), CString("/reports/last.doc"));

    // Two windows: the list shows and the stored name is chosen; Cancel keeps everything.
    dlg.m_windowNames = {"Speaker", "Room"};
    dlg.m_strWindowName = "Room";
    script.on(CReportSettingsDlg::IDD)
        .inspect([&](CDialog& d) {
            EXPECT_TRUE(d.GetDlgItem(CReportSettingsDlg::IDC_WINDOW)->IsWindowVisible());
            auto* list = static_cast<CComboBox*>(d.GetDlgItem(CReportSettingsDlg::IDC_WINDOW));
            EXPECT_EQ(list->GetLBText(list->GetCurSel()), CString("Room"));
        })
        .select(CReportSettingsDlg::IDC_WINDOW, 0)
        .press(IDCANCEL);
    ASSERT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_strWindowName, CString("Room"));
}

}  // namespace
