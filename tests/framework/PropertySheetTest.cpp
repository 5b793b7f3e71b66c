// Property sheets: page windows made on first activation and gone when removed, a refused
// OnKillActive keeping the page, run-time combos notifying the sheet, Esc before anything else.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTabWidget>

#include "framework/CComboBox.h"
#include "framework/CDialogTemplate.h"
#include "framework/CPropertyPage.h"
#include "framework/CPropertySheet.h"
#include "framework/QtTestApp.h"
#include "platform/PromptService.h"

namespace {

// Resource ids for the two page templates and their controls. Both pages use the same edit id,
// IDC_VALUE, because each page is its own dialog. IDC_COMBO is the id that OnCommand must receive
// when the combo's selection arrives.
enum : int { IDD_PAGE_A = 9301, IDD_PAGE_B = 9302, IDC_VALUE = 400, IDC_COMBO = 401 };

// Registration runs during static initialisation, so the template already exists when the sheet
// creates a page from IDD_PAGE_A.
const CDialogTemplate::Registrar kA(CDialogTemplate(IDD_PAGE_A, "First", {rc::EDITTEXT(IDC_VALUE)}, DS_CHILD));
const CDialogTemplate::Registrar kB(CDialogTemplate(IDD_PAGE_B, "Second", {rc::EDITTEXT(IDC_VALUE)}, DS_CHILD));

// Page that counts its activations and exchanges IDC_VALUE with `value`. The value must lie in
// 0..10; text outside that range fails the exchange, and that is what keeps the sheet on this page
// in the test.
class Page : public CPropertyPage {
public:
    explicit Page(int id) : CPropertyPage(id) {}
    int value = 1;
    int activations = 0;
    bool OnSetActive() override
    {
        ++activations;
        return CPropertyPage::OnSetActive();
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_VALUE, value);
        DDV_MinMaxInt(pDX, value, 0, 10);
    }
};

// Sheet that creates a combo at run time, records the control id of each command, and consumes
// Escape before any other handling while counting it.
class Sheet : public CPropertySheet {
public:
    Sheet() : CPropertySheet("Sheet") {}
    std::vector<unsigned> commands;
    int escapes = 0;
    CComboBox combo;
    bool OnInitDialog() override
    {
        // The sheet itself is the parent; the test checks this later with GetParent.
        combo.Create(CBS_DROPDOWNLIST | WS_VISIBLE, CRect(0, 0, 100, 200), this, IDC_COMBO);
        combo.AddString("a");
        combo.AddString("b");
        return true;
    }
    bool OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // LOWORD of wParam is the control id. It is recorded before the base class handles the
        // command.
        commands.push_back(LOWORD(wParam));
        return CPropertySheet::OnCommand(wParam, lParam);
    }
    bool PreTranslateMessage(MSG* msg) override
    {
        // Only an Escape key-down is consumed; every other message returns false and goes on to
        // normal handling.
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
            ++escapes;
            return true;
        }
        return false;
    }
};

}  // namespace

TEST(PropertySheet, PageWindowsAndSwitching)
{
    QueuedPrompts prompts;
    Page a(IDD_PAGE_A), b(IDD_PAGE_B);
    Sheet sheet;
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    // Creating the sheet gives only the first page a window. Page b gets its window when it is
    // first activated.
    ASSERT_TRUE(sheet.Create());
    EXPECT_NE(a.m_hWnd, nullptr);
    EXPECT_EQ(b.m_hWnd, nullptr);   // not activated yet
    EXPECT_EQ(sheet.GetTabControl()->count(), 2);

    a.SetDlgItemText(IDC_VALUE, "11");   // out of range: the page stays
    // The switch fails because page a's exchange rejects 11, so the index stays 0 and b still has
    // no window.
    EXPECT_FALSE(sheet.SetActivePage(1));
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(b.m_hWnd, nullptr);
    a.SetDlgItemText(IDC_VALUE, "7");
    // Setting the tab index takes the same path as a click: a's 7 is exchanged into `value`, and
    // b's window is created.
    sheet.GetTabControl()->setCurrentIndex(1);   // the user's click
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_EQ(a.value, 7);
    ASSERT_NE(b.m_hWnd, nullptr);

    // Removing the active page destroys its window and leaves the sheet with no active page. After
    // that, index 0 is valid and index 3 is past the one remaining page.
    sheet.RemovePage(&b);
    EXPECT_EQ(b.m_hWnd, nullptr);
    EXPECT_EQ(sheet.GetPageCount(), 1);
    EXPECT_EQ(sheet.GetActivePage(), nullptr);
    EXPECT_TRUE(sheet.SetActivePage(0));
    EXPECT_FALSE(sheet.SetActivePage(3));

    // A run-time combo's selection reaches the sheet.
    sheet.combo.SetCurSel(1);
    // A combo's m_hWnd holds its QComboBox. Emitting activated(1) delivers the selection, which
    // reaches OnCommand as IDC_COMBO.
    emit qobject_cast<QComboBox*>(sheet.combo.m_hWnd)->activated(1);
    EXPECT_EQ(sheet.commands, (std::vector<unsigned>{IDC_COMBO}));
    MSG esc;
    esc.message = WM_KEYDOWN;
    esc.wParam = VK_ESCAPE;
    // Only message and wParam are set, and they are the only fields Sheet's override reads.
    EXPECT_TRUE(sheet.PreTranslateMessage(&esc));
    EXPECT_EQ(sheet.escapes, 1);
    EXPECT_EQ(sheet.combo.GetParent(), &sheet);

    // Destroying the sheet also destroys the remaining page's window, while the page object keeps
    // its last exchanged value.
    sheet.DestroyWindow();
    EXPECT_EQ(a.m_hWnd, nullptr);
    EXPECT_EQ(a.value, 7);
}
