// The plot-type toolbar stays where the user put it: floating or docked, it keeps its place
// while the plot type changes (its four variants take turns) and after a restart, and a floating
// one never covers the menus or a docked toolbar.
#include <QDockWidget>
#include <QMenuBar>
#include <string>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "charts/CPlotTypeDlg.h"
#include "view/PlotDialogRegistry.h"

namespace {
namespace TAVELO_UNITY_ID {

struct PlaceCase {
    const char* name;
    bool floating;
};

class PlotTypeToolbarPlaceTest : public LoopbackShellTest, public ::testing::WithParamInterface<PlaceCase> {
protected:
    void TearDown() override
    {
        LoopbackShellTest::TearDown();
        PlotDialogRegistry::Register(PlotDialogRegistry::kPlotTypeRouting, nullptr);
    }
    // Plot > Plot Type/Routing/Test...: the first plot becomes the given type.
    void chooseType(int type)
    {
        using D = CPlotTypeDlg;
        script.on(D::IDD).select(D::IDC_ROW_TYPE + 0, type).press(IDOK);
        ASSERT_TRUE(frame()->ExecuteCommand(32845));
        tavelo_test::handlePosted();
    }
    // The one plot-type toolbar shown (null when none or several are).
    CControlBar* shownToolbar() const
    {
        CControlBar* shown = nullptr;
        for (int i = 0; i < 4; ++i)
            if (frame()->GetPlotTypeToolbarAt(i)->IsBarVisible()) {
                if (shown)
                    return nullptr;
                shown = frame()->GetPlotTypeToolbarAt(i);
            }
        return shown;
    }
    static QRect rectOf(const CRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
    // What the toolbar covers: the menus and each docked bar it overlaps, by title.
    std::string covered(CControlBar* bar) const
    {
        std::string out;
        const QRect place = rectOf(bar->GetBarRect());
        const QMenuBar* menu = frame()->GetMainWindow()->menuBar();
        if (place.intersects(QRect(menu->mapToGlobal(QPoint(0, 0)), menu->size())))
            out += "the menus; ";
        for (CControlBar* other : frame()->GetControlBars())
            if (other != bar && other->IsBarVisible() && !other->IsFloating() &&
                place.intersects(rectOf(other->GetBarRect())))
                out += other->GetBarTitle().str() + "; ";
        return out;
    }
};

TEST_P(PlotTypeToolbarPlaceTest, ItStaysWhereTheUserPutItAcrossTypeChangesAndARestart)
{
    const bool floating = GetParam().floating;
    RegisterPlotDialogRunners();
    ASSERT_TRUE(start());
    // Toolbars > Active Plot Type shows it where the shipped setup keeps it: floating, over the
    // measure bar's row (which it covered).
    ASSERT_TRUE(frame()->ExecuteCommand(32977));
    CControlBar* bar = shownToolbar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->IsFloating());
    EXPECT_EQ(covered(bar), "");
    if (!floating) {
        frame()->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP, nullptr);
        tavelo_test::handlePosted();
        ASSERT_FALSE(bar->IsFloating());
    }
    const CRect main = frame()->GetMainWindowRect();
    const CPoint place(bar->GetBarRect().left - main.left, bar->GetBarRect().top - main.top);
    const unsigned dockBar = bar->GetDockBarID();

    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        CControlBar* now = shownToolbar();
        ASSERT_NE(now, nullptr) << "one plot-type toolbar shows";
        EXPECT_EQ(now->IsFloating(), floating);
        EXPECT_EQ(now->GetDockBarID(), dockBar);
        if (floating) {
            const CRect m = frame()->GetMainWindowRect();
            EXPECT_EQ(now->GetBarRect().left - m.left, place.x);
            EXPECT_EQ(now->GetBarRect().top - m.top, place.y);
            EXPECT_EQ(covered(now), "");
        }
    };
    // Three changes of type bring three other toolbars.
    chooseType(5);
    check("phase");
    chooseType(7);
    check("waterfall");
    chooseType(0);
    check("time data");
    grabScreen(floating ? "plot_type_toolbar_after_three_changes.png" : "plot_type_toolbar_docked_after_three_changes.png");
    EXPECT_TRUE(script.problems().empty()) << (script.problems().empty() ? "" : script.problems()[0].str());

    frame()->SendMessage(WM_CLOSE);
    ASSERT_FALSE(frame()->IsWindow());
    app.reset();
    ASSERT_TRUE(start());
    check("after the restart");
    chooseType(4);
    check("frequency after the restart");
    grabScreen(floating ? "plot_type_toolbar_after_restart.png" : "plot_type_toolbar_docked_after_restart.png");
}

INSTANTIATE_TEST_SUITE_P(PlotTypeToolbar, PlotTypeToolbarPlaceTest,
                         ::testing::Values(PlaceCase{"Floating", true}, PlaceCase{"Docked", false}),
                         [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
