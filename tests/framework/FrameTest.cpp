// Frames: commands go view, document, child frame, main frame, application, and a command no
// one handles is disabled; child windows keep their placement; dialog bars disable only push
// buttons; the dock state passes through the profile.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include "framework/AfxFrameResources.h"
#include "framework/CCmdUI.h"
#include "framework/CDialogBar.h"
#include "framework/CDialogTemplate.h"
#include "framework/CDockState.h"
#include "framework/CMDIChildWnd.h"
#include "framework/CMDIFrameWnd.h"
#include "framework/CWinApp.h"
#include "framework/QtTestApp.h"
#include "platform/ProfileStore.h"
#include "platform/RegistryKey.h"

namespace {

// Each target takes 100 and its own command, and says who took it last.
const char* g_last = "";

class TestApp : public CWinApp {
public:
    void On100() { g_last = "app"; }
    void On105() { g_last = "app"; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TestApp, CWinApp)
    ON_COMMAND(100, On100)
    ON_COMMAND(105, On105)
END_MESSAGE_MAP()

class TestDoc : public CCmdTarget {
public:
    void On100() { g_last = "doc"; }
    void On102() { g_last = "doc"; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TestDoc, CCmdTarget)
    ON_COMMAND(100, On100)
    ON_COMMAND(102, On102)
END_MESSAGE_MAP()

class TestView : public CWnd {
public:
    void On100() { g_last = "view"; }
    void On101() { g_last = "view"; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TestView, CWnd)
    ON_COMMAND(100, On100)
    ON_COMMAND(101, On101)
END_MESSAGE_MAP()

class TestChild : public CMDIChildWnd {
public:
    void On103() { g_last = "child"; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TestChild, CMDIChildWnd)
    ON_COMMAND(103, On103)
END_MESSAGE_MAP()

class TestFrame : public CMDIFrameWnd {
public:
    void On104() { g_last = "frame"; }
    void On106() { g_last = "frame"; }
    void OnUpdate106(CCmdUI* ui) { ui->Enable(false); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TestFrame, CMDIFrameWnd)
    ON_COMMAND(104, On104)
    ON_COMMAND(106, On106)
    ON_UPDATE_COMMAND_UI(106, OnUpdate106)
END_MESSAGE_MAP()

const CDialogTemplate::Registrar kBar(CDialogTemplate(7001, "", {
    rc::PUSHBUTTON(7002, "Push"), rc::AUTOCHECKBOX(7003, "Check"), rc::PUSHBUTTON(104, "Handled"),
}, DS_CHILD));

struct Fixture {
    TestApp app;
    TestFrame frame;
    TestDoc doc;
    TestChild* child = nullptr;
    TestView* view = nullptr;
    Fixture()
    {
        AfxRegisterMenu(9000, {rc::POPUP("&File", {rc::MENUITEM(100, "&All"), rc::MENUITEM(106, "&Off")})});
        AfxRegisterAccelerators(9000, {{"F2", 100}, {"F6", 106}});
        frame.LoadFrame(9000, "Test");
        auto c = std::make_unique<TestChild>();
        c->Create(&frame, nullptr);
        auto v = std::make_unique<TestView>();
        v->Attach(new QWidget());
        c->GetSubWindow()->setWidget(v->GetSafeHwnd());
        view = v.get();
        c->AdoptView(std::move(v));
        c->SetDocument(&doc);
        c->GetSubWindow()->show();
        child = c.get();
        frame.AdoptChild(std::move(c));
        child->MDIActivate();
    }
};

}  // namespace

TEST(Frame, CommandsRouteViewDocumentChildFrameApplication)
{
    Fixture f;
    struct Case {
        unsigned id;
        const char* who;
    };
    const Case cases[] = {{100, "view"}, {101, "view"}, {102, "doc"}, {103, "child"}, {104, "frame"}, {105, "app"}};
    for (const Case& c : cases) {
        g_last = "";
        EXPECT_TRUE(f.frame.ExecuteCommand(c.id)) << c.id;
        EXPECT_STREQ(g_last, c.who) << c.id;
    }
    // Nobody handles 107: disabled; an update handler's answer wins over the handler.
    EXPECT_FALSE(f.frame.IsCommandEnabled(107));
    EXPECT_FALSE(f.frame.ExecuteCommand(107));
    g_last = "";
    EXPECT_FALSE(f.frame.TranslateAccelerator("F6"));
    EXPECT_STREQ(g_last, "");
    EXPECT_TRUE(f.frame.TranslateAccelerator("F2"));
    EXPECT_STREQ(g_last, "view");
    // Without its child window the document and view leave the route.
    f.child->DestroyWindow();
    g_last = "";
    EXPECT_TRUE(f.frame.ExecuteCommand(100));
    EXPECT_STREQ(g_last, "app");
    EXPECT_FALSE(f.frame.IsCommandEnabled(102));
}

TEST(Frame, PlacementKeepsTheNormalRectangleAndShowSevenDoesNotActivate)
{
    Fixture f;
    auto second = std::make_unique<TestChild>();
    second->Create(&f.frame, new QWidget());
    second->GetSubWindow()->show();
    TestChild* other = second.get();
    f.frame.AdoptChild(std::move(second));
    f.child->MDIActivate();

    WINDOWPLACEMENT wp;
    wp.rcNormalPosition = CRect(10, 20, 310, 220);
    wp.showCmd = SW_SHOWMINNOACTIVE;
    wp.flags = WPF_RESTORETOMAXIMIZED;
    ASSERT_TRUE(other->SetWindowPlacement(&wp));
    EXPECT_TRUE(other->IsIconic());
    EXPECT_EQ(f.frame.GetChildrenByZOrder().front(), f.child);
    WINDOWPLACEMENT back;
    ASSERT_TRUE(other->GetWindowPlacement(&back));
    EXPECT_EQ(back.showCmd, SW_SHOWMINIMIZED);
    EXPECT_EQ(back.rcNormalPosition, wp.rcNormalPosition);   // kept while minimised
    EXPECT_TRUE(back.flags & WPF_RESTORETOMAXIMIZED);

    for (int show : {SW_SHOWNORMAL, SW_SHOWMAXIMIZED}) {
        f.child->MDIActivate();
        wp.showCmd = show;
        wp.flags = 0;
        ASSERT_TRUE(other->SetWindowPlacement(&wp));
        EXPECT_EQ(f.frame.GetChildrenByZOrder().front(), other) << show;
        ASSERT_TRUE(other->GetWindowPlacement(&back));
        EXPECT_EQ(back.showCmd, show);
        EXPECT_EQ(back.rcNormalPosition, wp.rcNormalPosition) << show;
    }
}

TEST(Frame, DialogBarDisablesOnlyPushButtonsWithoutAHandler)
{
    Fixture f;
    CDialogBar bar;
    ASSERT_TRUE(bar.Create(&f.frame, 7001, 0, 59500));
    EXPECT_FALSE(bar.Create(&f.frame, 7001, 0, 59501));   // made once
    CDialogBar missing;
    EXPECT_FALSE(missing.Create(&f.frame, 7999, 0, 59502));
    f.frame.UpdateAllCommandUI();
    EXPECT_FALSE(bar.GetDlgItem(7002)->IsWindowEnabled());
    EXPECT_TRUE(bar.GetDlgItem(7003)->IsWindowEnabled());
    EXPECT_TRUE(bar.GetDlgItem(104)->IsWindowEnabled());
    // Its controls' notifications go along the frame's route.
    g_last = "";
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(104, BN_CLICKED), 0);
    EXPECT_STREQ(g_last, "frame");
}

TEST(Frame, DockStateRoundTripsThroughItsProfileSections)
{
    // The profile folder the other profile tests of this program use, so the program's one
    // profile object finds the same file whichever test comes first.
    setenv("TAVELO_HOME", (std::string(TAVELO_TEST_SCRATCH) + "/profile-home").c_str(), 1);
    ProfileStore& profile = RegistryKey::Application().store();
    CDockState state;
    state.m_arrBarInfo = {{59425, true, false, 2, 21, 59419, 0, 0}, {59442, false, true, -40, 300, 59423, 0, 0},
                          {59440, true, false, 300, 80, 59422, 1, 2}};
    state.SaveState("TestDock_");
    // Summary plus one section per bar.
    int sections = 0;
    for (const std::string& s : profile.SectionNames())
        sections += s.rfind("TestDock_-", 0) == 0;
    EXPECT_EQ(sections, 4);
    CDockState back;
    back.LoadState("TestDock_");
    EXPECT_EQ(back.m_arrBarInfo, state.m_arrBarInfo);
    // Saving fewer bars leaves no stale bar sections.
    state.m_arrBarInfo.resize(1);
    state.SaveState("TestDock_");
    back.LoadState("TestDock_");
    EXPECT_EQ(back.m_arrBarInfo.size(), 1u);
    for (const std::string& s : profile.SectionNames())
        if (s.rfind("TestDock_-", 0) == 0)
            profile.DeleteSection(s.c_str());
}

// A frame closed from one of its own handlers leaves its window to the event loop; once the frame
// object is gone, nothing of that window (idle updates, shortcuts) may call back into it.
TEST(Frame, AClosedAndDeletedFrameIsNotCalledBackByItsWindow)
{
    TestApp app;
    AfxRegisterMenu(9000, {rc::POPUP("&File", {rc::MENUITEM(100, "&All")})});
    AfxRegisterAccelerators(9000, {{"F2", 100}});
    auto frame = std::make_unique<TestFrame>();
    ASSERT_TRUE(frame->LoadFrame(9000, "Closing"));
    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(frame->IsWindow());
    frame.reset();
    // Longer than the idle update's period.
    tavelo_test::letTimePass(400);
    SUCCEED();
}
