/*
 * Checks how the main frame stores and restores its MDI child windows' placements. Each test opens
 * windows and names their views' setups, then either writes the layout to a stream and reads it
 * back, or sets the frame's placement list, client-rectangle text and layout mode directly before
 * ApplyWindowLayout. Results are read from each child's restored rectangle, its iconic state and
 * the z-order, so a minimized window still reports where it would return to.
 */
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <sstream>

#include "ShellFixture.h"
#include "framework/CMDIChildWnd.h"
#include "shell/IPlotView.h"

namespace {

CRect normalRect(CMDIChildWnd* f)
{
    WINDOWPLACEMENT wp;
    f->GetWindowPlacement(&wp);
    return wp.rcNormalPosition;
}

// Null when the active view is not an IPlotView.
IPlotView* viewOf(CMDIChildWnd* f) { return dynamic_cast<IPlotView*>(f->GetActiveView()); }

}  // namespace

class WindowLayout : public ShellTest {
protected:
    // The window from start() plus two from OnWindowNew; the names A, B and C are what a by-name
    // layout matches on.
    std::vector<CMDIChildWnd*> threeWindows()
    {
        EXPECT_TRUE(start());
        app->OnWindowNew();
        app->OnWindowNew();
        auto frames = app->GetMainDocumentFrames();
        EXPECT_EQ(frames.size(), 3u);
        const char* names[] = {"A", "B", "C"};
        for (size_t i = 0; i < frames.size(); ++i)
            viewOf(frames[i])->SetSetupName(names[i]);
        return frames;
    }
};

TEST_F(WindowLayout, ByNameEachWindowGetsItsRectangleAndState)
{
    auto frames = threeWindows();
    const CRect rects[] = {CRect(10, 20, 310, 220), CRect(40, 50, 240, 150), CRect(70, 80, 370, 280)};
    for (int i = 0; i < 3; ++i) {
        CWindowPlacementEntry e;
        e.left = rects[i].left, e.top = rects[i].top, e.right = rects[i].right, e.bottom = rects[i].bottom;
        // Only the second window is minimized, so the read-back shows that the iconic flag travels
        // with its entry.
        e.iconic = i == 1;
        e.Apply(frames[i]);
    }
    std::stringstream file;
    ASSERT_TRUE(frame()->WriteWindowLayout(file));
    // The windows change places and names come in another order.
    for (CMDIChildWnd* f : frames) {
        // Restoring first lets setGeometry move the minimized window too, so none of the applied
        // state survives until the layout is read.
        f->GetSubWindow()->showNormal();
        f->GetSubWindow()->setGeometry(0, 0, 100, 100);
    }
    // After the swap frames[2] carries "A" and frames[0] "C", so matching by name gives frames[2]
    // the first rectangle and frames[0] the third; frames[1] keeps "B".
    viewOf(frames[0])->SetSetupName("C");
    viewOf(frames[2])->SetSetupName("A");
    ASSERT_TRUE(frame()->ReadWindowLayout(file));
    frame()->m_nWindowLayoutMode = 0;
    frame()->ApplyWindowLayout();
    EXPECT_EQ(normalRect(frames[2]), rects[0]);
    EXPECT_EQ(normalRect(frames[1]), rects[1]);
    EXPECT_TRUE(frames[1]->IsIconic());
    EXPECT_EQ(normalRect(frames[0]), rects[2]);
    EXPECT_FALSE(frames[0]->IsIconic());
}

TEST_F(WindowLayout, ByPositionScalesFromTheStoredClientAreaUnlessItIsUnusable)
{
    auto frames = threeWindows();
    frame()->GetMDIArea()->setFixedSize(500, 400);
    // The fixed size reaches the client area only after queued events run, so the test spins
    // before it checks the size.
    tavelo_test::spinUntil([this] { return frame()->GetClientAreaRect().Width() == 500; });
    ASSERT_EQ(frame()->GetClientAreaRect().Width(), 500);
    ASSERT_EQ(frame()->GetClientAreaRect().Height(), 400);
    struct Case {
        const char* client;
        CRect expected;
    };
    // A stored 1000x800 area into a 500x400 one halves both axes: 100,100,300,300 becomes
    // 50,50,150,150. Three values, all zeros or empty text leave the placement unscaled.
    const Case cases[] = {
        {"0\t0\t1000\t800", CRect(50, 50, 150, 150)},
        {"0\t0\t1000", CRect(100, 100, 300, 300)},
        {"0\t0\t0\t0", CRect(100, 100, 300, 300)},
        {"", CRect(100, 100, 300, 300)},
    };
    for (const Case& c : cases) {
        frame()->m_strClientRect = c.client;
        frame()->m_nWindowLayoutMode = 1;
        frame()->m_placements.assign(1, CWindowPlacementEntry{100, 100, 300, 300, false, false, "A"});
        frame()->ApplyWindowLayout();
        EXPECT_EQ(normalRect(frames[0]), c.expected) << c.client;
    }
}

TEST_F(WindowLayout, NoStackingOrderIsStoredTheLastAppliedIsOnTop)
{
    auto frames = threeWindows();
    frame()->m_strClientRect = "";
    frame()->m_nWindowLayoutMode = 1;
    // Read in reverse, applied in view order: the third view's window is applied last.
    frame()->m_placements = {CWindowPlacementEntry{0, 0, 100, 100, false, false, "3"},
                             CWindowPlacementEntry{10, 10, 110, 110, false, false, "2"},
                             CWindowPlacementEntry{20, 20, 120, 120, false, false, "1"}};
    // frames[0] is activated last and starts on top; after the apply frames[2] must be on top
    // instead.
    frames[2]->MDIActivate();
    frames[0]->MDIActivate();
    frame()->ApplyWindowLayout();
    EXPECT_EQ(frame()->GetChildrenByZOrder().front(), frames[2]);
    // frames[0] gets the third entry's rectangle although no entry's name matches a view's.
    EXPECT_EQ(normalRect(frames[0]), CRect(20, 20, 120, 120));
}

TEST_F(WindowLayout, PlacementWritesZoomedOnlyForASingleWindow)
{
    ASSERT_TRUE(start());
    CMDIChildWnd* only = app->GetMainDocumentFrames().front();
    CWindowPlacementEntry{0, 0, 200, 100, true, true, "x"}.Apply(only);
    std::ostringstream one;
    frame()->WriteWindowLayout(one);
    // With a single window both flags are written as 1.
    EXPECT_NE(one.str().find("[WindowSize_IsIconic]\t1\n[WindowSize_IsZoomed]\t1\n"), std::string::npos) << one.str();
    app->OnWindowNew();
    // Applied again after a second window exists; the written layout then has no zoomed flag set.
    CWindowPlacementEntry{0, 0, 200, 100, false, true, "x"}.Apply(only);
    std::ostringstream two;
    frame()->WriteWindowLayout(two);
    EXPECT_EQ(two.str().find("[WindowSize_IsZoomed]\t1"), std::string::npos) << two.str();
}
