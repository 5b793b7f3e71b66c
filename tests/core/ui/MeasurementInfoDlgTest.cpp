// The channel lists of the document and the "Measurement information" dialog, offscreen: the
// order of the list, the lines of the chosen channel, the clipboard text and the routing of the
// chosen channel to the plots of a fake view.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QPixmap>
#include <QWidget>

#include <cstdlib>

#include "core/CMeasurement.h"
#include "core/CSavingDefaults.h"
#include "core/MeasFileTestSupport.h"
#include "core/ui/CMeasurementInfoDlg.h"
#include "core/ui/CTaveloDoc.h"
#include "core/ui/MainDocumentHost.h"
#include "DocumentHostBase.h"
#include "core/ui/MeasurementCombo.h"
#include "core/ui/PlotViewCalls.h"
#include "FakePlotView.h"
#include "framework/CComboBox.h"
#include "framework/CView.h"
#include "framework/DialogScript.h"
#include "framework/QtTestApp.h"
#include "platform/PromptService.h"

namespace {

// Stands in for the main document host while it exists: it installs itself on construction and the
// neutral host on destruction. It records whether selection was set for all plots and how often
// the measurement combos were refilled.
struct Bar : DocumentHostBase {
    Bar() { Install(this); }
    ~Bar() override { InstallNeutral(); }
    CSavingDefaults* GetSavingDefaults() override { return nullptr; }
    bool all = false;
    int refills = 0;
    void SetSelectionForAllPlots(bool a) override { all = a; }
    void RefillMeasurementCombos() override { ++refills; }
};

// Gives m the given number of channels, each with three samples at 48 kHz and default channel
// info. ASSERT_TRUE in this void helper returns only from fill, so the caller goes on after a
// failure.
void fill(CMeasurement* m, int channels)
{
    std::vector<std::vector<float>> data(static_cast<size_t>(channels), std::vector<float>{1, 2, 3});
    std::vector<CChannelInfo> recs(static_cast<size_t>(channels));
    std::vector<const float*> ptrs;
    for (int c = 0; c < channels; ++c) {
        recs[c].SetDefaults();
        recs[c].samplingFrequency = 48000.0f;
        recs[c].length = 3;
        ptrs.push_back(data[c].data());
    }
    ASSERT_TRUE(m->SetChannels(channels, ptrs.data(), recs.data(), false, GUID()));
}

}  // namespace

TEST(MeasurementCombo, NewestMeasurementFirstWithItsChannelsInOrder)
{
    QueuedPrompts prompts;
    meastest::TestContext context;
    Bar bar;
    CTaveloDoc doc;
    // The document starts with one measurement; AddMeasurement makes a second one, which the combo
    // lists first.
    CMeasurement* first = doc.GetCurrentMeasurement();
    fill(first, 2);
    CMeasurement* second = doc.AddMeasurement();
    fill(second, 2);
    DialogScript script;
    script.on(CMeasurementInfoDlg::IDD).inspect([&](CDialog& dlg) {
        auto* combo = static_cast<CComboBox*>(dlg.GetDlgItem(CMeasurementInfoDlg::IDC_MEASUREMENT));
        // The list holds one item per channel, two measurements of two channels each, and each
        // item's data is a pointer to a CChannelRef.
        EXPECT_EQ(FillMeasurementCombo(combo, &doc), 1);
        ASSERT_EQ(combo->GetCount(), 4);
        const std::pair<CMeasurement*, int> expected[] = {{second, 0}, {second, 1}, {first, 0}, {first, 1}};
        for (int i = 0; i < 4; ++i) {
            const auto* ref = reinterpret_cast<const CChannelRef*>(combo->GetItemData(i));
            EXPECT_EQ(ref->measurement, expected[i].first);
            EXPECT_EQ(ref->channel, expected[i].second);
        }
        // Selecting channel 1 of the first measurement picks item 3, the last one.
        SelectMeasurementInCombo(combo, first, 1);
        EXPECT_EQ(combo->GetCurSel(), 3);
        SelectMeasurementInCombo(combo, nullptr, 0);
        EXPECT_EQ(GetSelectedMeasurementItem(combo)->measurement, second);   // item 0 when none is selected
    }).press(IDCANCEL);
    CMeasurementInfoDlg dlg(&doc);
    dlg.DoModal();
    // An empty problem list means that every scripted step found its dialog and control.
    EXPECT_TRUE(script.problems().empty());
}

TEST(MeasurementInfoDlg, ShowsTheChosenChannelCopiesItsLinesAndRoutesIt)
{
    QueuedPrompts prompts;
    meastest::TestContext context;
    Bar bar;
    CTaveloDoc doc;
    CMeasurement* m = doc.GetCurrentMeasurement();
    fill(m, 3);
    FakePlotView view;
    // Three visible plots with plot 1 active, showing channel index 1 of m; the dialog opens on
    // that channel.
    view.visiblePlots = 3;
    view.activePlot = 1;
    view.active = CChannelRef(m, 1);
    doc.AddView(&view);

    DialogScript script;
    std::vector<CString> shown;
    script.on(CMeasurementInfoDlg::IDD)
        .inspect([&](CDialog& dlg) {
            shown = static_cast<CMeasurementInfoDlg&>(dlg).GetLines();
            // A picture of the dialog for looking at its layout (TAVELO_SCREENSHOT=file.png).
            if (const char* path = std::getenv("TAVELO_SCREENSHOT"))
                dlg.m_hWnd->grab().save(QString::fromUtf8(path));
        })
        .press(CMeasurementInfoDlg::IDC_COPY)
        .select(CMeasurementInfoDlg::IDC_UPDATE_IN, 1)
        .press(IDOK);
    CMeasurementInfoDlg dlg(&doc);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(script.problems().empty());

    bool channelLine = false;
    for (const CString& line : shown)
        channelLine = channelLine || (line.Find("Channel:") == 0 && line.Find("2, total # of channels: 3") > 0);
    EXPECT_TRUE(channelLine);

    const QString clip = QGuiApplication::clipboard()->text();
    QString expected;
    // Copying puts every shown line on the clipboard, each followed by CR LF.
    for (const CString& line : shown)
        expected += QString::fromStdString(line.str()) + "\r\n";
    EXPECT_EQ(clip.toStdString(), expected.toStdString());

    ASSERT_EQ(view.routed.size(), 3u);   // all visible plots
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(view.routed[p].first, p);
        EXPECT_EQ(view.routed[p].second, CChannelRef(m, 1));
    }
    EXPECT_EQ(view.replotted, (std::vector<int>{0, 1, 2})) << "each routed plot is drawn anew";
    // Routing to all plots also sets selection for all plots on the host and refills the combos
    // exactly once.
    EXPECT_TRUE(bar.all);
    EXPECT_EQ(bar.refills, 1);
}
