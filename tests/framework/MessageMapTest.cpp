// Message maps: which handler answers, in what order posted messages and timers arrive, how
// commands without handlers are disabled, and how a control's own handler can keep a
// notification from its owner.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "QtTestApp.h"
#include "framework/CButton.h"
#include "framework/CCmdUI.h"
#include "framework/CWnd.h"

namespace {

// Message numbers above WM_USER, the range Windows leaves for a program's own messages.
constexpr unsigned WM_PING = WM_USER + 1;
constexpr unsigned WM_STOP = WM_USER + 2;

// Every handler appends to log, so the tests read back which handler answered and in what order.
class BaseWnd : public CWnd {
public:
    std::vector<CString> log;
    void OnA() { log.push_back("base A"); }
    void OnB() { log.push_back("base B"); }
    // Returns w + l so that SendMessage's result shows the handler's value came back: 3 and 4 give
    // 7.
    LRESULT OnPing(WPARAM w, LPARAM l)
    {
        log.push_back(CString::Formatted("ping %d %d", static_cast<int>(w), static_cast<int>(l)));
        return static_cast<LRESULT>(w + l);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BaseWnd, CWnd)
    ON_COMMAND(100, OnA)
    ON_COMMAND(101, OnB)
    ON_MESSAGE(WM_PING, OnPing)
END_MESSAGE_MAP()

class DerivedWnd : public BaseWnd {
public:
    std::vector<unsigned> timers;
    void OnDerivedA() { log.push_back("derived A"); }
    void OnRange(unsigned id) { log.push_back(CString::Formatted("range %u", id)); }
    void OnUpdateB(CCmdUI* ui) { ui->Enable(false); ui->SetCheck(1); }
    void OnTimer(unsigned id) { timers.push_back(id); }
    LRESULT OnStop(WPARAM, LPARAM)
    {
        DestroyWindow();   // a window may end itself inside its own handler
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// Overrides command 100, adds the inclusive range 200 to 210 and an update handler for 101, whose
// command still goes to BaseWnd::OnB.
BEGIN_MESSAGE_MAP(DerivedWnd, BaseWnd)
    ON_COMMAND(100, OnDerivedA)
    ON_COMMAND_RANGE(200, 210, OnRange)
    ON_UPDATE_COMMAND_UI(101, OnUpdateB)
    ON_WM_TIMER()
    ON_MESSAGE(WM_STOP, OnStop)
END_MESSAGE_MAP()

}  // namespace

TEST(MessageMap, DerivedEntriesComeFirstThenTheBaseClasses)
{
    DerivedWnd w;
    ASSERT_TRUE(w.CreateMessageOnly());
    // 100 is in both maps and DerivedWnd's entry wins; 101 is found only in BaseWnd's; 205 lies in
    // the range and 211 just past its end.
    EXPECT_TRUE(w.OnCmdMsg(100, CN_COMMAND));
    EXPECT_TRUE(w.OnCmdMsg(101, CN_COMMAND));
    EXPECT_TRUE(w.OnCmdMsg(205, CN_COMMAND));
    EXPECT_FALSE(w.OnCmdMsg(211, CN_COMMAND));
    EXPECT_EQ(w.SendMessage(WM_PING, 3, 4), 7);
    // A click from control 101 arrives as WM_COMMAND with BN_CLICKED in the high word and reaches
    // the same handler, OnB, logged as the second "base B".
    EXPECT_EQ(w.SendMessage(WM_COMMAND, MAKEWPARAM(101, BN_CLICKED), 0), 1);
    const std::vector<CString> expected = {"derived A", "base B", "range 205", "ping 3 4", "base B"};
    EXPECT_EQ(w.log, expected);
}

TEST(MessageMap, UpdateHandlersAndCommandsWithoutHandlers)
{
    DerivedWnd w;
    struct Case {
        unsigned id;
        bool enabled;
        int check;
    };
    // 101 has an update handler (disables, checks); 100 only a command handler (enabled);
    // 300 has neither (disabled).
    for (const Case c : {Case{101, false, 1}, Case{100, true, 0}, Case{300, false, 0}}) {
        CCmdUI ui;
        ui.m_nID = c.id;
        // The window is never created here; DoUpdate still fills m_bEnabled and m_nCheck from the
        // map.
        ui.DoUpdate(&w, true);
        EXPECT_EQ(ui.m_bEnabled, c.enabled) << c.id;
        EXPECT_EQ(ui.m_nCheck, c.check) << c.id;
    }
    EXPECT_TRUE(w.log.empty()) << "the update pass must not run commands";
}

TEST(MessageMap, PostedMessagesArriveInOrderThroughTheEventLoop)
{
    DerivedWnd w;
    ASSERT_TRUE(w.CreateMessageOnly());
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(w.PostMessage(WM_PING, i, 0));
    // PostMessage only queues, so nothing is handled until spinUntil turns the event loop.
    EXPECT_TRUE(w.log.empty()) << "posted messages wait for the event loop";
    ASSERT_TRUE(tavelo_test::spinUntil([&] { return w.log.size() == 3; }));
    EXPECT_EQ(w.log[0], "ping 1 0");
    EXPECT_EQ(w.log[2], "ping 3 0");
}

TEST(MessageMap, PostingFromAnotherThreadIsHandledOnTheGuiThread)
{
    BaseWnd w;
    ASSERT_TRUE(w.CreateMessageOnly());
    std::thread producer([&] {
        for (int i = 0; i < 50; ++i)
            w.PostMessage(WM_PING, static_cast<WPARAM>(i), 0);
    });
    // Joining first means all 50 are queued before the loop handles any, so the log also shows
    // they keep the producer's order.
    producer.join();
    ASSERT_TRUE(tavelo_test::spinUntil([&] { return w.log.size() == 50; }));
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(w.log[static_cast<size_t>(i)], CString::Formatted("ping %d 0", i));
}

TEST(MessageMap, TimersRepeatUntilKilledAndDieWithTheWindow)
{
    DerivedWnd w;
    ASSERT_TRUE(w.CreateMessageOnly());
    EXPECT_EQ(w.SetTimer(7, 10), 7u);
    ASSERT_TRUE(tavelo_test::spinUntil([&] { return w.timers.size() >= 3; }));
    EXPECT_TRUE(w.KillTimer(7));
    // The second KillTimer fails because timer 7 is already gone.
    EXPECT_FALSE(w.KillTimer(7));
    const size_t after = w.timers.size();
    // At a 10 ms interval, 60 ms would bring several more ticks if the timer still ran.
    tavelo_test::letTimePass(60);
    EXPECT_EQ(w.timers.size(), after);
    for (unsigned id : w.timers)
        EXPECT_EQ(id, 7u);

    w.SetTimer(8, 10);
    // WM_STOP is queued right after timer 8 starts and its handler destroys the window, so timer 8
    // must never tick at all.
    w.PostMessage(WM_STOP);
    ASSERT_TRUE(tavelo_test::spinUntil([&] { return !w.IsWindow(); }, 20000));
    tavelo_test::letTimePass(80);
    EXPECT_FALSE(w.IsWindow());
    EXPECT_EQ(std::count(w.timers.begin(), w.timers.end(), 8u), 0) << "no timer after the window ended";
    // Posting to a destroyed window fails rather than queueing.
    EXPECT_FALSE(w.PostMessage(WM_PING));
}

namespace {

// A check-like button that handles its own click and lets the owner see it or not.
class SelfClickButton : public CButton {
public:
    bool passOn = true;
    int clicks = 0;
    // Returning false lets the notification go on to the owner's map.
    bool OnClicked()
    {
        ++clicks;
        return !passOn;   // true: handled here only
    }
    DECLARE_MESSAGE_MAP()
};

// The button gets the click its owner receives, and OnClicked's result decides whether the owner's
// map sees it too.
BEGIN_MESSAGE_MAP(SelfClickButton, CButton)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

class OwnerWnd : public CWnd {
public:
    int clicks = 0;
    void OnButton() { ++clicks; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(OwnerWnd, CWnd)
    ON_BN_CLICKED(55, OnButton)
END_MESSAGE_MAP()

}  // namespace

TEST(MessageMap, AControlsOwnHandlerDecidesWhetherItsOwnerSeesTheNotification)
{
    OwnerWnd owner;
    ASSERT_TRUE(owner.CreateMessageOnly());
    SelfClickButton button;
    for (const bool passOn : {true, false}) {
        button.passOn = passOn;
        // The button is never created; lParam carries its pointer, which is how the owner's
        // WM_COMMAND handling reaches the control to reflect to.
        owner.SendMessage(WM_COMMAND, MAKEWPARAM(55, BN_CLICKED), reinterpret_cast<LPARAM>(&button));
    }
    EXPECT_EQ(button.clicks, 2);
    // Both sends reach the button; only the first, with passOn true, reaches OwnerWnd::OnButton.
    EXPECT_EQ(owner.clicks, 1);
}
