// The "Measurement Selection" bar on a plot window of four plots after two runs through the
// virtual loopback card: what each list routes, the same button, the bar's lines in the
// measurement setup, and clearing the measurements no plot shows.
#include <QAbstractButton>
#include <QIcon>
#include <QPushButton>
#include <QToolTip>
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <fstream>
#include <sstream>

#include "LoopbackFixture.h"
#include "charts/CPlot.h"
#include "core/ui/CMeasurementInfoDlg.h"
#include "framework/CComboBox.h"
#include "setups/CMeasBarSettings.h"
#include "shell/CImpulseSelectDlgBar.h"

namespace {
namespace TAVELO_UNITY_ID {

class SelectionBarTest : public LoopbackShellTest {
protected:
    CImpulseSelectDlgBar& bar() { return *frame()->GetImpulseSelectBar(); }
    CComboBox* list(int id) { return static_cast<CComboBox*>(bar().GetDlgItem(id)); }
    // Two runs, then four plots.
    CPlotWindowView* twoRunsFourPlots()
    {
        if (!start())
            return nullptr;
        chooseMls();
        if (!measure() || !measure())
            return nullptr;
        CPlotWindowView* v = view();
        if (!v)
            return nullptr;
        v->PlotTypeSettings().m_nPlotCountChoice = 3;
        v->ShowPlots(4);
        v->ApplyPlotLayout();
        bar().UpdateCombos();
        return v;
    }
    void choose(int id, int index)
    {
        list(id)->SetCurSel(index);
        bar().SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), 0);
    }
    static constexpr const char* kLines =
        "[ExcitationSignal]\tNot used\n[ShowSameMeasInBothComboboxes]\t1\n[ShowReferenceMeasInCombobox]\t1\n";
};

TEST_F(SelectionBarTest, PrimaryListRoutesEveryPlotButTheSecondAndSameRoutesTheSecondToo)
{
    CPlotWindowView* v = twoRunsFourPlots();
    ASSERT_NE(v, nullptr) << CMeasurementEngine::Instance().abortText.str();
    ASSERT_EQ(v->GetVisiblePlotCount(), 4);
    EXPECT_EQ(bar().GetPlotView(), v);
    ASSERT_EQ(list(CImpulseSelectDlgBar::IDC_PRIMARY)->GetCount(), 4) << "two channels of two measurements";
    ASSERT_EQ(list(CImpulseSelectDlgBar::IDC_SECONDARY)->GetCount(), 4);
    EXPECT_TRUE(!bar().GetDlgItem(CImpulseSelectDlgBar::IDC_SAME)->m_hWnd->isHidden());

    const CChannelRef second = v->PlotChannel(1);
    const int pick = list(CImpulseSelectDlgBar::IDC_PRIMARY)->GetCurSel() == 3 ? 2 : 3;
    const CChannelRef chosen =
        *reinterpret_cast<CChannelRef*>(list(CImpulseSelectDlgBar::IDC_PRIMARY)->GetItemData(pick));
    choose(CImpulseSelectDlgBar::IDC_PRIMARY, pick);
    for (int plot : {0, 2, 3})
        EXPECT_EQ(v->PlotChannel(plot), chosen) << plot;
    EXPECT_EQ(v->PlotChannel(1), second) << "the lower plot keeps the secondary list's channel";
    EXPECT_EQ(list(CImpulseSelectDlgBar::IDC_PRIMARY)->GetCurSel(), pick);

    // Same: the lower plot follows the primary list, whose partner list goes out of sight.
    auto* same = qobject_cast<QAbstractButton*>(bar().GetDlgItem(CImpulseSelectDlgBar::IDC_SAME)->m_hWnd);
    same->click();
    EXPECT_EQ(bar().m_nSame, 1);
    EXPECT_EQ(v->PlotChannel(1), chosen);
    EXPECT_TRUE(bar().GetDlgItem(CImpulseSelectDlgBar::IDC_SECONDARY)->m_hWnd->isHidden());
    same->click();
    EXPECT_EQ(bar().m_nSame, 0);
    EXPECT_FALSE(bar().GetDlgItem(CImpulseSelectDlgBar::IDC_SECONDARY)->m_hWnd->isHidden());
}

// The same button is a push button that stays down while both plots follow the primary list, and
// comes up again with the next click; a setup read with the flag set shows it down at once. The
// two hidden mode buttons are push buttons of the same kind.
TEST_F(SelectionBarTest, TheSameButtonIsAPushButtonThatStaysDownWhileTheFlagIsSet)
{
    CPlotWindowView* v = twoRunsFourPlots();
    ASSERT_NE(v, nullptr) << CMeasurementEngine::Instance().abortText.str();
    for (int id : {CImpulseSelectDlgBar::IDC_SAME, CImpulseSelectDlgBar::IDC_LOWER_PLOT, CImpulseSelectDlgBar::IDC_REFERENCE}) {
        auto* button = qobject_cast<QPushButton*>(bar().GetDlgItem(id)->m_hWnd);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_TRUE(button->isCheckable()) << id;
    }
    auto* same = qobject_cast<QPushButton*>(bar().GetDlgItem(CImpulseSelectDlgBar::IDC_SAME)->m_hWnd);
    ASSERT_FALSE(same->isChecked());
    same->click();
    EXPECT_EQ(bar().m_nSame, 1);
    EXPECT_TRUE(same->isChecked());
    EXPECT_EQ(v->PlotChannel(1), v->PlotChannel(0));
    if (std::getenv("TAVELO_SCREENSHOT_DIR")) {
        if (frame()->GetRunWindow())
            frame()->GetRunWindow()->ShowWindow(SW_HIDE);
        frame()->ShowControlBar(&bar(), true, false);
        grabScreen("selection_bar_same_down.png");
    }
    same->click();
    EXPECT_EQ(bar().m_nSame, 0);
    EXPECT_FALSE(same->isChecked());

    std::istringstream in(kLines);
    ASSERT_TRUE(bar().Read(in));
    EXPECT_TRUE(same->isChecked());
    EXPECT_TRUE(bar().GetDlgItem(CImpulseSelectDlgBar::IDC_SECONDARY)->m_hWnd->isHidden());
}

TEST_F(SelectionBarTest, ItsSetupLinesRoundTripAndAreReadWholeOrNotAtAll)
{
    ASSERT_TRUE(start());
    std::istringstream in(kLines);
    ASSERT_TRUE(bar().Read(in));
    EXPECT_EQ(bar().m_nSame, 1);
    std::ostringstream out;
    ASSERT_TRUE(bar().Write(out));
    EXPECT_EQ(out.str(), kLines);

    // A setup cut short after the first two lines leaves the bar as it was.
    bar().m_nSame = 0;
    std::istringstream cut("[ExcitationSignal]\tNot used\n[ShowSameMeasInBothComboboxes]\t1\n");
    EXPECT_FALSE(bar().Read(cut));
    EXPECT_EQ(bar().m_nSame, 0);
    std::istringstream bad("[ExcitationSignal]\tNot used\n[ShowSameMeasInBothComboboxes]\tx\n"
                           "[ShowReferenceMeasInCombobox]\t1\n");
    EXPECT_FALSE(bar().Read(bad));
    EXPECT_EQ(bar().m_nSame, 0);

    // An older setup's 0 for the lower-plot mode still gives the lower-plot mode.
    bar().m_nLowerPlotMode = 0;
    std::istringstream old("[ExcitationSignal]\tNot used\n[ShowSameMeasInBothComboboxes]\t0\n"
                           "[ShowReferenceMeasInCombobox]\t0\n");
    EXPECT_TRUE(bar().Read(old));
    EXPECT_EQ(bar().m_nLowerPlotMode, 1);
}

TEST_F(SelectionBarTest, AStoredMeasurementSetupCarriesTheSameFlag)
{
    ASSERT_TRUE(start());
    std::filesystem::create_directories(AppFolders::dataDir());
    const CString path = CString(AppFolders::dataDir().c_str()) + "/same.tvm";
    bar().m_nSame = 1;
    ASSERT_TRUE(CMeasBarSettings::Instance().Write(path));
    std::ifstream file(path.c_str());
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("[ShowSameMeasInBothComboboxes]\t1\n"), std::string::npos);
    bar().m_nSame = 0;
    ASSERT_TRUE(CMeasBarSettings::Instance().Read(path));
    EXPECT_EQ(bar().m_nSame, 1);
}

// Measurement > Clear Memory > Delete Unplotted Measurements and the information window's
// "Clear..." both go through the bar: the user is asked, No keeps every measurement, Yes keeps
// only those a plot shows, and the lists (the bar's, and the information window's while it is
// open) offer nothing that is gone.
TEST_F(SelectionBarTest, ClearingUnplottedMeasurementsKeepsWhatThePlotsShowAndRefillsTheLists)
{
    ASSERT_TRUE(start());
    chooseMls();
    const CString question(
        "Are you sure you want to clear all the measurements that are not plotted from memory?\n\nNote 1: If yes, "
        "unsaved measurements that are cleared from memory will be lost.\nNote 2: Measurements that are  found in "
        "the plot legend list (checked or unchecked) or is selected as reference measurement will not be cleared.");
    // Every item of a list names a measurement the document still holds and a plot shows.
    auto listsOnly = [](CComboBox* combo, const std::vector<CMeasurement*>& kept) {
        int items = 0;
        for (int i = 0; i < combo->GetCount(); ++i) {
            const auto* ref = reinterpret_cast<const CChannelRef*>(combo->GetItemData(i));
            EXPECT_NE(ref, nullptr);
            if (ref && std::find(kept.begin(), kept.end(), ref->measurement) == kept.end())
                ADD_FAILURE() << "item " << i << " names a measurement that was cleared";
            ++items;
        }
        return items;
    };
    auto channelsOf = [](const std::vector<CMeasurement*>& ms) {
        int n = 0;
        for (const CMeasurement* m : ms)
            n += m->GetChannelCount();
        return n;
    };
    auto sorted = [](std::vector<CMeasurement*> ms) {
        std::sort(ms.begin(), ms.end());
        return ms;
    };
    auto held = [&] { return std::vector<CMeasurement*>(document()->GetMeasurements().begin(), document()->GetMeasurements().end()); };

    for (const bool throughInformation : {false, true}) {
        SCOPED_TRACE(throughInformation ? "Measurement > Information... > Clear..." : "Delete Unplotted Measurements");
        ASSERT_TRUE(measure() && measure() && measure()) << CMeasurementEngine::Instance().abortText.str();
        CPlotWindowView* v = view();
        ASSERT_NE(v, nullptr);
        // The user erased the curves of every run but the last: those stay in memory only.
        const CChannelRef routed = v->GetActivePlotChannel();
        for (CMeasurement* m : held())
            if (m != routed.measurement)
                for (int i = 0; i < v->Plots().GetCount(); ++i)
                    if (CPlot* p = v->Plots().GetPlot(i))
                        p->RemoveMeasurementSeries(CChannelRef(m, 0));
        v->SyncCurveMaps();
        bar().UpdateCombos();
        const std::vector<CMeasurement*> shown = v->CollectUsedMeasurements();
        ASSERT_FALSE(shown.empty());
        ASSERT_LT(shown.size(), document()->GetMeasurements().size()) << "no measurement left unplotted";
        const std::vector<CMeasurement*> before = held();

        if (!throughInformation) {
            // No first: nothing goes.
            prompts.clear();
            prompts.queue(IDNO);
            ASSERT_TRUE(frame()->IsCommandEnabled(32901));
            ASSERT_TRUE(frame()->ExecuteCommand(32901));
            ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
            EXPECT_EQ(prompts.asked()[0].text, question);
            EXPECT_EQ(held(), before);
            prompts.clear();
            prompts.queue(IDYES);
            ASSERT_TRUE(frame()->ExecuteCommand(32901));
        } else {
            int left = -1;
            script.on(CMeasurementInfoDlg::IDD)
                .inspect([&](CDialog& d) {
                    prompts.clear();
                    prompts.queue(IDYES);
                    d.SendMessage(WM_COMMAND, MAKEWPARAM(CMeasurementInfoDlg::IDC_CLEAR, BN_CLICKED), 0);
                    left = listsOnly(static_cast<CComboBox*>(d.GetDlgItem(CMeasurementInfoDlg::IDC_MEASUREMENT)), shown);
                })
                .press(IDOK);
            ASSERT_TRUE(frame()->ExecuteCommand(32891));
            EXPECT_EQ(script.opened(CMeasurementInfoDlg::IDD), 1);
            EXPECT_EQ(left, channelsOf(shown)) << "the window's list after Clear...";
        }
        ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
        EXPECT_EQ(prompts.asked()[0].text, question);
        EXPECT_EQ(sorted(held()), sorted(shown));
        EXPECT_EQ(listsOnly(list(CImpulseSelectDlgBar::IDC_PRIMARY), shown), channelsOf(shown));
        EXPECT_EQ(listsOnly(list(CImpulseSelectDlgBar::IDC_SECONDARY), shown), channelsOf(shown));
        // The plots go on showing what they showed.
        EXPECT_EQ(sorted(v->CollectUsedMeasurements()), sorted(shown));
    }
}

TEST_F(SelectionBarTest, ItsControlsShowTheirPromptsAndPictures)
{
    CPlotWindowView* v = twoRunsFourPlots();
    ASSERT_NE(v, nullptr) << CMeasurementEngine::Instance().abortText.str();
    const std::pair<int, const char*> prompts[] = {
        {CImpulseSelectDlgBar::IDC_CLEAR, "Clear active measurements from memory"},
        {CImpulseSelectDlgBar::IDC_PRIMARY, "Active measurement in primary (upper) plot"},
        {CImpulseSelectDlgBar::IDC_SAME, "Update both plots with the same active measurement"},
        {CImpulseSelectDlgBar::IDC_SECONDARY, "Acitve measurement in secondary (lower) plot"},
    };
    for (const auto& [id, prompt] : prompts) {
        QWidget* w = bar().GetDlgItem(id)->m_hWnd;
        EXPECT_EQ(w->toolTip().toStdString(), prompt) << id;
        EXPECT_EQ(w->statusTip().toStdString(), prompt) << id;
    }
    // The two buttons are pictures, not words: the drawings of the program's icons.
    for (const auto& [id, icon] : {std::pair{CImpulseSelectDlgBar::IDC_CLEAR, 275}, std::pair{CImpulseSelectDlgBar::IDC_SAME, 256}}) {
        auto* button = qobject_cast<QAbstractButton*>(bar().GetDlgItem(id)->m_hWnd);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->text().isEmpty()) << button->text().toStdString();
        const QImage shown = button->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        const QString file = QString::fromStdString(AppFolders::resourceDir()) + "/icons/" + QString::number(icon) + ".svg";
        const QImage drawn = QIcon(file).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(drawn.isNull()) << file.toStdString();
        EXPECT_EQ(shown, drawn) << icon;
    }
    if (std::getenv("TAVELO_SCREENSHOT_DIR")) {
        // The bar with the prompt of its same button showing, as the mouse over it brings it up.
        if (frame()->GetRunWindow())
            frame()->GetRunWindow()->ShowWindow(SW_HIDE);
        frame()->ShowControlBar(&bar(), true, false);
        tavelo_test::letTheScreenDraw(200);
        QWidget* same = bar().GetDlgItem(CImpulseSelectDlgBar::IDC_SAME)->m_hWnd;
        QToolTip::showText(same->mapToGlobal(QPoint(same->width() / 2, same->height())), same->toolTip(), same);
        grabScreen("selection_bar.png");
        QToolTip::hideText();
    }
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
