// A setup written by the Windows program holds its texts in Windows-1252: an initial curve name
// "B\xFCro" named the runs "B\uFFFDro6", "B\uFFFDro7" in the legend, decoded as UTF-8 with the
// replacement character. Shown, such a text now reads as the code page wrote it, and what the
// user does not change keeps its bytes: the setup stays unmarked and stores what it read.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "FileBytes.h"
#include "LoopbackFixture.h"
#include "SetupLineValue.h"
#include "app/PlotDialogRunners.h"
#include "chart/ui/ChartWidget.h"
#include "charts/CPlot.h"
#include "plotsettings/CRefreshTextDlg.h"

namespace {
namespace TAVELO_UNITY_ID {

namespace fs = std::filesystem;

const QString kBuero = QString::fromStdU16String(u"B\u00FCro");   // what the Windows program showed

class Latin1NamesShownTest : public LoopbackShellTest {
protected:
    // The names the active chart's legend shows for its curves.
    QStringList legendNames() const
    {
        QStringList names;
        ChartWidget* widget = view()->Plots().GetActivePlot()->GetChartCtrl().Widget();
        if (!widget)
            return names;
        widget->Rebuild();
        for (int i = 0; i < widget->legend->itemCount(); ++i)
            if (auto* item = qobject_cast<QCPPlottableLegendItem*>(widget->legend->item(i)))
                names << item->plottable()->name();
        return names;
    }
};

TEST_F(Latin1NamesShownTest, RunsOfALatin1SetupAreNamedInItsLettersAndTheSetupKeepsItsBytes)
{
    RegisterPlotDialogRunners();
    ASSERT_TRUE(start());
    std::ostringstream os;
    ASSERT_TRUE(frame()->WriteMeasSetupTo(os));
    const std::string fixture = withValue(os.str(), "Legend_strInitCurveTitle", "B\xFCro");
    const fs::path path = frame()->GetMeasSetupPath("Office").str();
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << fixture;
    frame()->LoadMeasSetupByName("Office", false, false);
    ASSERT_EQ(frame()->GetInitialCurveTitle().str(), "B\xFCro");
    ASSERT_FALSE(frame()->UpdateSetupModified());

    // Text Refreshing shows the name in its letters; OK with the field as it was changes nothing.
    // (The runs below change the sheet, and with it the setup.)
    QString field;
    script.on(CRefreshTextDlg::IDD)
        .inspect([&](CDialog& d) {
            if (auto* e = qobject_cast<QLineEdit*>(d.GetDlgItem(CRefreshTextDlg::IDC_INITIAL_NAME)->m_hWnd))
                field = e->text();
        })
        .press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(33049));
    EXPECT_EQ(field, kBuero);
    EXPECT_EQ(frame()->GetInitialCurveTitle().str(), "B\xFCro");
    EXPECT_FALSE(frame()->UpdateSetupModified());
    EXPECT_FALSE(frame()->GetMainWindow()->windowTitle().endsWith(" *")) << frame()->GetMainWindow()->windowTitle().toStdString();

    // Stored again: the bytes as they were read.
    const fs::path again = frame()->GetMeasSetupPath("Office again").str();
    ASSERT_TRUE(frame()->WriteMeasSetupFile(again.c_str()));
    const std::string stored = readAll(again);
    const size_t row = stored.find("[Legend_strInitCurveTitle]\t");
    ASSERT_NE(row, std::string::npos);
    EXPECT_EQ(stored.substr(row, stored.find_first_of("\r\n", row) - row), "[Legend_strInitCurveTitle]\tB\xFCro");
    EXPECT_EQ(stored.find("\xEF\xBF\xBD"), std::string::npos) << "a replacement character was stored";
    EXPECT_TRUE(stored == fixture) << "the stored setup differs from the one read";

    chooseMls();
    ASSERT_TRUE(measure()) << CMeasurementEngine::Instance().abortText.str();
    ASSERT_TRUE(measure()) << CMeasurementEngine::Instance().abortText.str();
    tavelo_test::handlePosted();

    // The legend: two runs, each "Büro" and its number, as "Büro1, ch. 1".
    const QStringList names = legendNames();
    std::set<int> runs;
    for (const QString& n : names) {
        EXPECT_FALSE(n.contains(QChar(0xFFFD))) << n.toStdString();
        const qsizetype at = n.indexOf(kBuero);
        if (at < 0)
            continue;
        bool number = false;
        runs.insert(n.mid(at + kBuero.size()).section(',', 0, 0).toInt(&number));
        EXPECT_TRUE(number) << n.toStdString();
    }
    EXPECT_EQ(runs.size(), 2u) << names.join(" | ").toStdString();
    // The measurement the plot window holds keeps the name in the setup's bytes.
    const CString title = document()->GetCurrentMeasurement()->GetChannelTitle(0);
    EXPECT_EQ(title.Left(4).str(), "B\xFCro") << title.str();
    // The list of curves and the measurement lists (selection and reference) read the same.
    int listed = 0;
    for (QListWidget* list : frame()->GetMainWindow()->findChildren<QListWidget*>())
        for (int i = 0; i < list->count(); ++i) {
            EXPECT_FALSE(list->item(i)->text().contains(QChar(0xFFFD))) << list->item(i)->text().toStdString();
            listed += list->item(i)->text().startsWith(kBuero) ? 1 : 0;
        }
    EXPECT_EQ(listed, 4) << "two runs of two channels in the list of curves";
    int measurementLists = 0;
    for (QComboBox* box : frame()->GetMainWindow()->findChildren<QComboBox*>()) {
        int named = 0;
        for (int i = 0; i < box->count(); ++i) {
            EXPECT_FALSE(box->itemText(i).contains(QChar(0xFFFD))) << box->itemText(i).toStdString();
            named += box->itemText(i).startsWith(kBuero) ? 1 : 0;
        }
        measurementLists += named == 4 ? 1 : 0;
    }
    EXPECT_EQ(measurementLists, 2);
    grabScreen("latin1_legend.png");

    for (const CString& p : script.problems())
        ADD_FAILURE() << p.str();
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
