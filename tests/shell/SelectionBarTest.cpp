// The "Measurement Selection" bar on a plot window of four plots after two runs through the
// virtual loopback card: what each list routes, the same button, and the bar's lines in the
// measurement setup.
#include <QAbstractButton>
#include <fstream>
#include <sstream>

#include "LoopbackFixture.h"
#include "framework/CComboBox.h"
#include "setups/CMeasBarSettings.h"
#include "shell/CImpulseSelectDlgBar.h"

namespace {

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

}  // namespace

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
