// The buttons of the measurement settings sheet's pages as a user clicks them in the running
// program: each page's Help and the Imp/Freq Res page's step buttons open their help topics, the
// Scope page's "&D..." and "&T..." open the saving defaults and the measurement tasks, and its
// "Multi" hides what only a single measurement saves; the small buttons carry their icons.
#include <QAbstractButton>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdlib>
#include <string>
#include <vector>

#include "LoopbackFixture.h"
#include "core/ui/CSavingDefaultsDlg.h"
#include "core/ui/ShowHelpTopic.h"
#include "framework/AfxResources.h"
#include "framework/CComboBox.h"
#include "setups/CMeasSheet.h"
#include "setups/CMeasTasksDlg.h"

namespace {
namespace TAVELO_UNITY_ID {

class SheetPagesButtonsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        SetHelpViewer([this](const CString&, unsigned topic) {
            topics.push_back(topic);
            return true;
        });
    }
    void TearDown() override
    {
        SetHelpViewer({});
        ShellTest::TearDown();
    }

    // Measurement > Settings in the mode given (the sheet's mode combo as the user picks it).
    CMeasSheet* openSheet(int mode)
    {
        CMeasSheet* s = frame()->GetMeasSheet();
        if (!s->IsOpen()) {
            EXPECT_TRUE(frame()->ExecuteCommand(33158));
        }
        EXPECT_TRUE(s->IsOpen());
        s->GetModeCombo()->SetCurSel(mode);
        s->SendMessage(WM_COMMAND, MAKEWPARAM(CMeasSheet::IDC_MODE_COMBO, CBN_SELCHANGE), 0);
        return s;
    }
    // A push button as the mouse clicks it; false when the page has no such visible button.
    static bool click(CWnd* page, int id)
    {
        CWnd* w = page->GetDlgItem(id);
        auto* button = w ? qobject_cast<QAbstractButton*>(w->m_hWnd) : nullptr;
        if (!button || !button->isVisibleTo(page->m_hWnd))
            return false;
        button->click();
        return true;
    }
    // The lower part of the pages (steps 6 to 9, the Scope page's mode and saving) shows after
    // "&More", which the sheet remembers for every page.
    static void showMore(CMeasSheet* s, CMeasPage* page)
    {
        if (!s->m_bShowMore) {
            ASSERT_TRUE(click(page, CMeasPage::IDC_MORE));
        }
        ASSERT_TRUE(s->m_bShowMore);
    }
    static bool shown(CWnd* page, int id)
    {
        CWnd* w = page->GetDlgItem(id);
        return w && w->m_hWnd->isVisibleTo(page->m_hWnd);
    }
    // With TAVELO_SCREENSHOT_DIR set, the sheet as the user sees it, saved there under name.
    void grabSheet(CMeasSheet* s, const char* name)
    {
        const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR");
        if (!dir || !*dir)
            return;
        tavelo_test::letTheScreenDraw();
        QWidget* w = s->GetSafeHwnd();
        QPixmap picture = w->screen() ? w->screen()->grabWindow(0) : QPixmap();
        if (picture.isNull() || picture.size().isEmpty())
            picture = w->grab();
        EXPECT_TRUE(picture.save(QString::fromStdString(std::string(dir) + "/" + name)));
    }

    std::vector<unsigned> topics;
};

TEST_F(SheetPagesButtonsTest, EveryPagesHelpAndTheNumberedStepsOpenTheirTopics)
{
    ASSERT_TRUE(start());
    // Impulse/Frequency Response Advanced with a sweep: Imp/Freq Res, Sweep, Levels.
    CMeasSheet* s = openSheet(3);
    static_cast<CComboBox*>(s->m_pageGeneral.GetDlgItem(CMeasGeneral::IDC_STIMULUS))->SetCurSel(0);
    s->m_pageGeneral.SendMessage(WM_COMMAND, MAKEWPARAM(CMeasGeneral::IDC_STIMULUS, CBN_SELCHANGE), 0);
    ASSERT_TRUE(s->SetActivePage(&s->m_pageGeneral));
    showMore(s, &s->m_pageGeneral);
    grabSheet(s, "sheet-imp-freq-res-steps.png");
    ASSERT_TRUE(click(&s->m_pageGeneral, CMeasPage::IDC_HELP));
    for (int id = CMeasGeneral::IDC_STEP_FIRST; id <= CMeasGeneral::IDC_STEP_LAST; ++id)
        EXPECT_TRUE(click(&s->m_pageGeneral, id)) << "no step button " << id;
    EXPECT_EQ(topics, (std::vector<unsigned>{641, 642, 646, 648, 649, 650, 651, 652, 653, 656}));

    topics.clear();
    ASSERT_TRUE(s->SetActivePage(&s->m_pageSweep));
    EXPECT_TRUE(click(&s->m_pageSweep, CMeasPage::IDC_HELP));
    ASSERT_TRUE(s->SetActivePage(&s->m_pageLevels));
    EXPECT_TRUE(click(&s->m_pageLevels, CMeasPage::IDC_HELP));
    // MLS as the stimulus brings the MLS page.
    ASSERT_TRUE(s->SetActivePage(&s->m_pageGeneral));
    static_cast<CComboBox*>(s->m_pageGeneral.GetDlgItem(CMeasGeneral::IDC_STIMULUS))->SetCurSel(2);
    s->m_pageGeneral.SendMessage(WM_COMMAND, MAKEWPARAM(CMeasGeneral::IDC_STIMULUS, CBN_SELCHANGE), 0);
    ASSERT_TRUE(s->SetActivePage(&s->m_pageMLS));
    EXPECT_TRUE(click(&s->m_pageMLS, CMeasPage::IDC_HELP));
    // The Scope page: its own topic in scope mode, the generator's in "Signal Generator Only".
    s = openSheet(1);
    ASSERT_TRUE(s->SetActivePage(&s->m_pageScope));
    EXPECT_TRUE(click(&s->m_pageScope, CMeasPage::IDC_HELP));
    s = openSheet(0);
    ASSERT_TRUE(s->SetActivePage(&s->m_pageScope));
    EXPECT_TRUE(click(&s->m_pageScope, CMeasPage::IDC_HELP));
    EXPECT_EQ(topics, (std::vector<unsigned>{658, 668, 662, 633, 626}));
    s->OnClose();
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
}

TEST_F(SheetPagesButtonsTest, ScopeSavingButtonsOpenTheirDialogsAndMultiHidesThem)
{
    ASSERT_TRUE(start());
    CMeasSheet* s = openSheet(1);
    ASSERT_TRUE(s->SetActivePage(&s->m_pageScope));
    CMeasSinusoid& page = s->m_pageScope;
    showMore(s, &page);
    static_cast<CComboBox*>(page.GetDlgItem(CMeasSinusoid::IDC_MODE))->SetCurSel(0);
    page.SendMessage(WM_COMMAND, MAKEWPARAM(CMeasSinusoid::IDC_MODE, CBN_SELCHANGE), 0);
    grabSheet(s, "sheet-scope-single.png");
    for (int id : {CMeasSinusoid::IDC_SAVING, CMeasSinusoid::IDC_SAVING_DEFAULTS, CMeasSinusoid::IDC_TASKS})
        EXPECT_TRUE(shown(&page, id)) << id;

    script.on(CSavingDefaultsDlg::IDD).press(IDCANCEL);
    EXPECT_TRUE(click(&page, CMeasSinusoid::IDC_SAVING_DEFAULTS));
    script.on(CMeasTasksDlg::IDD).press(IDCANCEL);
    EXPECT_TRUE(click(&page, CMeasSinusoid::IDC_TASKS));
    EXPECT_EQ(script.opened(CSavingDefaultsDlg::IDD), 1);
    EXPECT_EQ(script.opened(CMeasTasksDlg::IDD), 1);
    for (const auto& p : script.problems())
        ADD_FAILURE() << p.str();

    static_cast<CComboBox*>(page.GetDlgItem(CMeasSinusoid::IDC_MODE))->SetCurSel(1);   // Multi
    page.SendMessage(WM_COMMAND, MAKEWPARAM(CMeasSinusoid::IDC_MODE, CBN_SELCHANGE), 0);
    grabSheet(s, "sheet-scope-multi.png");
    for (int id : {CMeasSinusoid::IDC_SAVING, CMeasSinusoid::IDC_SAVING_DEFAULTS, CMeasSinusoid::IDC_TASKS})
        EXPECT_FALSE(shown(&page, id)) << id;
    EXPECT_TRUE(shown(&page, CMeasSinusoid::IDC_MODE));
    s->OnClose();
}

// The small buttons beside the delay, the sound card, the saving defaults and the tasks carry
// the program's pictures for them, on the Imp/Freq Res page and the Scope page alike.
TEST_F(SheetPagesButtonsTest, TheSmallButtonsCarryTheirIcons)
{
    ASSERT_TRUE(start());
    CMeasSheet* s = openSheet(2);
    ASSERT_TRUE(s->SetActivePage(&s->m_pageGeneral));
    showMore(s, &s->m_pageGeneral);
    auto iconOf = [](CWnd* page, int id) {
        CWnd* w = page->GetDlgItem(id);
        auto* button = w ? qobject_cast<QAbstractButton*>(w->m_hWnd) : nullptr;
        return button && !button->icon().isNull() ? button->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32)
                                                  : QImage();
    };
    struct Case {
        CMeasPage* page;
        int id;
        int icon;
    };
    std::vector<Case> cases = {{&s->m_pageGeneral, CMeasGeneral::IDC_DELAY, 348},
                               {&s->m_pageGeneral, CMeasGeneral::IDC_CARD, 349},
                               {&s->m_pageGeneral, CMeasGeneral::IDC_SAVING_DEFAULTS, 350},
                               {&s->m_pageGeneral, CMeasGeneral::IDC_TASKS, 351}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        const QImage expected = AfxLoadIconImage(c.icon, 16, 16);
        ASSERT_FALSE(expected.isNull()) << "no picture " << c.icon << " among the resources";
        EXPECT_EQ(iconOf(c.page, c.id), expected);
    }
    grabSheet(s, "sheet-imp-freq-res-icons.png");
    s = openSheet(1);
    ASSERT_TRUE(s->SetActivePage(&s->m_pageScope));
    for (const Case& c : {Case{&s->m_pageScope, CMeasSinusoid::IDC_SAVING_DEFAULTS, 350},
                          Case{&s->m_pageScope, CMeasSinusoid::IDC_TASKS, 351}}) {
        SCOPED_TRACE(c.icon);
        EXPECT_EQ(iconOf(c.page, c.id), AfxLoadIconImage(c.icon, 16, 16));
    }
    // Four pictures, not one picture four times.
    for (int a = 348; a <= 351; ++a)
        for (int b = a + 1; b <= 351; ++b)
            EXPECT_NE(AfxLoadIconImage(a, 16, 16), AfxLoadIconImage(b, 16, 16)) << a << " " << b;
    s->OnClose();
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
