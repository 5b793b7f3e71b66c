// Texts that are not UTF-8 (the Windows program's setups and files hold Windows-1252) show as
// that code page in every control, and a control hands back the bytes it was given while the
// user leaves its text as it was.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <string>

#include "framework/AfxText.h"
#include "framework/CComboBox.h"
#include "framework/CDialog.h"
#include "framework/CDialogTemplate.h"
#include "framework/CListBox.h"
#include "framework/CTreeCtrl.h"
#include "framework/DialogScript.h"
#include "framework/QtTestApp.h"
#include "platform/PromptService.h"

namespace {
namespace TAVELO_UNITY_ID {

// The code points of a text, for messages that show what a character really is.
QString q(const char16_t* text) { return QString::fromStdU16String(text); }

std::string codePoints(const QString& s)
{
    std::string out;
    for (const QChar c : s)
        out += QString("U+%1 ").arg(c.unicode(), 4, 16, QChar('0')).toUpper().toStdString();
    return out;
}

enum : int { IDD_NAMES = 9401, IDC_NAME = 9402, IDC_PICK = 9403, IDC_LIST = 9404, IDC_CHOICE = 9405, IDC_TREE = 9406 };

const CDialogTemplate::Registrar kTemplate(CDialogTemplate(IDD_NAMES, "Names", {
    rc::EDITTEXT(IDC_NAME),
    rc::COMBOBOX(IDC_PICK, CBS_DROPDOWN),
    rc::COMBOBOX(IDC_CHOICE, CBS_DROPDOWNLIST),
    rc::LISTBOX(IDC_LIST),
    rc::CONTROL(IDC_TREE, CTreeCtrl::kWindowClass),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel")}),
}));

class NamesDlg : public CDialog {
public:
    NamesDlg() : CDialog(IDD_NAMES) {}
    CString m_name;
    CString m_pick;
    CTreeCtrl m_tree;
    int m_limit = 50;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_NAME, m_name);
        DDV_MaxChars(pDX, m_name, m_limit);
        DDX_CBString(pDX, IDC_PICK, m_pick);
        DDX_Control(pDX, IDC_TREE, m_tree);
    }
};

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// The expected characters are those of the code page's published table (Unicode's
// MAPPINGS/VENDORS/MICSFT/WINDOWS/CP1252.TXT; its five unassigned bytes as Windows converts
// them, to the C1 controls of the same value).
TEST(CodePageText, BytesThatAreNotUtf8ReadAsWindows1252)
{
    const struct {
        const char* what;
        std::string bytes;
        std::u16string shown;
    } cases[] = {
        {"ASCII", "Meas.", u"Meas."},
        {"empty", "", u""},
        {"UTF-8", "B\xC3\xBCro", u"B\u00FCro"},
        {"UTF-8 beyond the basic plane", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"Latin-1", "B\xFCro", u"B\u00FCro"},
        {"Latin-1 top and bottom", "\xA0\xFF", u"\u00A0\u00FF"},
        {"the euro", "5 \x80", u"5 \u20AC"},
        {"quotes and dashes", "\x93" "a\x94 \x96 \x97 \x85", u"\u201Ca\u201D \u2013 \u2014 \u2026"},
        {"letters of the code page", "\x8A\x8C\x8E\x9A\x9C\x9E\x9F\x83", u"\u0160\u0152\u017D\u0161\u0153\u017E\u0178\u0192"},
        {"the rest of 0x80-0x9F", "\x82\x84\x86\x87\x88\x89\x8B\x91\x92\x95\x98\x99\x9B",
         u"\u201A\u201E\u2020\u2021\u02C6\u2030\u2039\u2018\u2019\u2022\u02DC\u2122\u203A"},
        {"unassigned bytes", "\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},
        // One byte that is not UTF-8 makes the whole text the code page's: no half-decoded text.
        {"UTF-8 and Latin-1 in one text", "\xC3\xBC\xFC", u"\u00C3\u00BC\u00FC"},
        {"a cut UTF-8 sequence", "x\xE2\x82", u"x\u00E2\u201A"},
    };
    for (const auto& c : cases) {
        const QString shown = AfxTextToQt(c.bytes.c_str());
        const QString expected = q(c.shown.c_str());
        EXPECT_EQ(shown, expected) << c.what << ": " << codePoints(shown) << "instead of " << codePoints(expected);
        EXPECT_FALSE(shown.contains(QChar(0xFFFD))) << c.what;
    }
    // A text the user did not change goes back as it came; a changed one is UTF-8.
    EXPECT_EQ(AfxTextFromQt(q(u"B\u00FCro"), "B\xFCro").str(), "B\xFCro");
    EXPECT_EQ(AfxTextFromQt(q(u"B\u00FCro"), "B\xC3\xBCro").str(), "B\xC3\xBCro");
    EXPECT_EQ(AfxTextFromQt(q(u"B\u00FCro 2"), "B\xFCro").str(), "B\xC3\xBCro 2");
    EXPECT_EQ(AfxTextFromQt(q(u"B\u00FCro")).str(), "B\xC3\xBCro");
}

// Each kind of control shows the Latin-1 name as its letters and gives its bytes back while the
// user leaves it alone; what the user types instead comes back as UTF-8.
TEST(CodePageText, ControlsShowTheCodePageAndGiveBackTheBytesTheyWereGiven)
{
    const std::string latin1 = "B\xFCro";
    const QString shown = q(u"B\u00FCro");
    NamesDlg dlg;
    dlg.m_name = latin1;
    dlg.m_pick = "Halle";
    ASSERT_TRUE(dlg.Create(IDD_NAMES));
    auto* pick = static_cast<CComboBox*>(dlg.GetDlgItem(IDC_PICK));
    auto* choice = static_cast<CComboBox*>(dlg.GetDlgItem(IDC_CHOICE));
    auto* list = static_cast<CListBox*>(dlg.GetDlgItem(IDC_LIST));
    for (CComboBox* box : {pick, choice}) {
        box->AddString("Halle");
        box->AddString(latin1.c_str());
        box->AddString("B\xC3\xBCro");   // the same name in UTF-8: a list may hold both
    }
    list->AddString(latin1.c_str());
    dlg.UpdateData(false);

    EXPECT_EQ(qobject_cast<QLineEdit*>(dlg.GetDlgItem(IDC_NAME)->m_hWnd)->text(), shown);
    EXPECT_EQ(qobject_cast<QComboBox*>(choice->m_hWnd)->itemText(1), shown);
    EXPECT_EQ(qobject_cast<QListWidget*>(list->m_hWnd)->item(0)->text(), shown);
    EXPECT_EQ(dlg.GetDlgItem(IDC_NAME)->GetWindowText().str(), latin1);
    EXPECT_EQ(choice->GetLBText(1).str(), latin1);
    EXPECT_EQ(choice->GetLBText(2).str(), "B\xC3\xBCro");
    CString item;
    list->GetText(0, item);
    EXPECT_EQ(item.str(), latin1);
    EXPECT_EQ(list->FindStringExact(-1, latin1.c_str()), 0) << "a search finds the entry by its bytes";
    choice->SetCurSel(1);
    EXPECT_EQ(choice->GetWindowText().str(), latin1);
    choice->SetCurSel(2);
    EXPECT_EQ(choice->GetWindowText().str(), "B\xC3\xBCro");
    pick->SetCurSel(1);
    ASSERT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.m_name.str(), latin1) << "a field the user left alone keeps its bytes";
    EXPECT_EQ(dlg.m_pick.str(), latin1) << "an entry chosen from the list is its bytes";

    // Typed: UTF-8 (and the same letters typed back are the bytes they were shown from).
    qobject_cast<QLineEdit*>(dlg.GetDlgItem(IDC_NAME)->m_hWnd)->setText(shown + "2");
    qobject_cast<QComboBox*>(pick->m_hWnd)->setEditText(shown + "3");
    ASSERT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.m_name.str(), "B\xC3\xBCro2");
    EXPECT_EQ(dlg.m_pick.str(), "B\xC3\xBCro3");
    qobject_cast<QLineEdit*>(dlg.GetDlgItem(IDC_NAME)->m_hWnd)->setText(shown);
    ASSERT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.m_name.str(), latin1);
    dlg.DestroyWindow();
}

// A field's limit counts the characters the field shows: a code-page letter is one, so eight
// Latin-1 letters fill a field of eight and come back as they were, while a text that is not
// UTF-8 because of one byte shows (and counts) each of its bytes as a letter.
TEST(CodePageText, AFieldsLimitCountsTheCharactersItShows)
{
    const struct {
        const char* what;
        std::string name;
        bool accepted;
    } cases[] = {
        {"eight Latin-1 letters", std::string(8, '\xFC'), true},
        {"a UTF-8 pair among Latin-1 letters, nine shown", "\xC3\xBC" + std::string(7, '\xFC'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QueuedPrompts prompts;
        DialogScript script;
        NamesDlg dlg;
        dlg.m_name = c.name;
        dlg.m_limit = 8;
        QString shown;
        auto& steps = script.on(IDD_NAMES)
                          .inspect([&](CDialog& d) { shown = qobject_cast<QLineEdit*>(d.GetDlgItem(IDC_NAME)->m_hWnd)->text(); })
                          .press(IDOK);
        if (!c.accepted)
            steps.press(IDCANCEL);   // the refused OK keeps the dialog open
        EXPECT_EQ(dlg.DoModal(), c.accepted ? IDOK : IDCANCEL);
        EXPECT_EQ(shown.size(), c.accepted ? 8 : 9);
        if (c.accepted) {
            EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
            EXPECT_EQ(dlg.m_name.str(), c.name);
        } else {
            ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
            EXPECT_EQ(prompts.asked()[0].text, "Please enter no more than 8 characters.");
        }
    }
}

// A tree of names read from the disk (the setups' folders) gives back the bytes of each name,
// so that the folder it names is found again.
TEST(CodePageText, TreeItemsGiveBackTheirBytes)
{
    NamesDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_NAMES));
    ASSERT_NE(dlg.m_tree.m_hWnd, nullptr);
    CTreeCtrl* tree = &dlg.m_tree;
    HTREEITEM item = tree->InsertItem("Ger\xE4te", 0);
    EXPECT_EQ(item->text(0), q(u"Ger\u00E4te"));
    EXPECT_EQ(tree->GetItemText(item).str(), "Ger\xE4te");
    dlg.DestroyWindow();
}
