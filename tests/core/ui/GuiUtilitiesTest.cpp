// The GUI utilities: numbers from dialog items, combo-box helpers, window placement and the
// dialog's "More" part, the file choosers (answered through the prompt service) and the
// pagination of printed text.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/CFilePath.h"
#include "core/ui/ComboUtilities.h"
#include "core/ui/FilePrompts.h"
#include "core/ui/TextPrinting.h"
#include "core/ui/WindowUtilities.h"
#include "framework/CButton.h"
#include "framework/CComboBox.h"
#include "framework/CDialog.h"
#include "framework/CDialogTemplate.h"
#include "framework/QtTestApp.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"
#include "platform/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

// Ids of the test dialog and its controls, used both in the template below and in the GetDlgItem
// lookups.
enum : int {
    IDD_UTIL = 9101,
    IDC_VALUE = 200,
    IDC_LIST = 201,
    IDC_MORE = 202,
    IDC_ANCHOR_TOP = 203,
    IDC_ANCHOR_BOTTOM = 204,
};

// The template is registered at static initialisation so that Dialog() can create IDD_UTIL by id.
// The two labels act as the top anchor and as a control of the part that ShowDialogMorePart hides.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(IDD_UTIL, "Utilities", {
    rc::EDITTEXT(IDC_VALUE),
    rc::COMBOBOX(IDC_LIST, CBS_DROPDOWNLIST),
    rc::AUTOCHECKBOX(IDC_MORE, "More"),
    rc::LTEXT(IDC_ANCHOR_TOP, "top part"),
    rc::LTEXT(IDC_ANCHOR_BOTTOM, "more part"),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel")}),
}));

// Creates the dialog modelessly in its constructor and destroys it in its destructor, so each test
// gets its own live window. The helpers cast controls unchecked and rely on the control types
// declared in the template.
struct Dialog : CDialog {
    Dialog() : CDialog(IDD_UTIL) { EXPECT_TRUE(Create(IDD_UTIL)); }
    ~Dialog() override { DestroyWindow(); }
    void set(const char* text) { GetDlgItem(IDC_VALUE)->SetWindowText(text); }
    CComboBox* combo() { return static_cast<CComboBox*>(GetDlgItem(IDC_LIST)); }
    CButton* more() { return static_cast<CButton*>(GetDlgItem(IDC_MORE)); }
};

fs::path folder(const char* name) { return freshScratchFolder("gui", name); }

// A file-dialog answer as if the user pressed OK with exactly one path chosen; tests queue it with
// QueuedPrompts::queueFile for the next file chooser.
FileDialogAnswer ok(const fs::path& p)
{
    FileDialogAnswer a;
    a.result = IDOK;
    a.paths = {CString(p.string())};
    return a;
}

}  // namespace

TEST(GuiUtilities, NumbersFromDialogItems)
{
    Dialog dlg;
    // Parsing follows strtod rules. Leading blanks and a sign are accepted, and trailing text such
    // as " Hz" is ignored. Text with no number gives 0, and a comma ends the number, so "1,5"
    // gives 1. Overflow saturates at ±HUGE_VAL, and underflow gives 0.
    const std::pair<const char*, double> doubles[] = {
        {"1.5", 1.5}, {"  -2.5e3 Hz", -2500}, {"+0.25", 0.25}, {"abc", 0}, {"", 0}, {"1,5", 1},
        {"1e999", HUGE_VAL}, {"-1e999", -HUGE_VAL}, {"1e-999", 0}};
    for (const auto& [text, value] : doubles) {
        dlg.set(text);
        EXPECT_DOUBLE_EQ(GetDlgItemDouble(&dlg, IDC_VALUE), value) << text;
    }
    // A null dialog and an id with no control both give 0 instead of failing.
    EXPECT_EQ(GetDlgItemDouble(nullptr, IDC_VALUE), 0.0);
    EXPECT_EQ(GetDlgItemDouble(&dlg, 4242), 0.0);

    // Integers saturate at INT_MAX and INT_MIN instead of wrapping. In the last case, 999 blanks
    // then "12", the result is 1, not 12: reading stops at the 1000th character, which is the '1'.
    const std::pair<std::string, int> ints[] = {{"42x", 42},         {" -7", -7},       {"+3", 3},
                                                {"x1", 0},           {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
                                                {std::string(999, ' ') + "12", 1}};
    for (const auto& [text, value] : ints) {
        dlg.set(text.c_str());
        EXPECT_EQ(GetDlgItemAtoi(IDC_VALUE, &dlg), value) << text;
    }
    // GetDlgItemAtoi takes the id first and the window second, the reverse of GetDlgItemDouble.
    EXPECT_EQ(GetDlgItemAtoi(IDC_VALUE, nullptr), 0);
}

TEST(GuiUtilities, ComboBoxHelpers)
{
    Dialog dlg;
    CComboBox* c = dlg.combo();
    // An empty combo measures 0 wide.
    EXPECT_EQ(GetComboMaxTextWidth(c), 0);
    // AddComboStringWithData returns the index of the new item and stores the data value, or
    // returns CB_ERR for a null combo. Indexes 0, 1 and 2 here follow insertion order, not
    // alphabetical order.
    EXPECT_EQ(AddComboStringWithData(c, "Sweep", 11), 0);
    EXPECT_EQ(AddComboStringWithData(c, "Maximum length sequence", 22), 1);
    EXPECT_EQ(AddComboStringWithData(c, "MLS", 33), 2);
    EXPECT_EQ(c->GetItemData(1), 22u);
    EXPECT_EQ(AddComboStringWithData(nullptr, "x", 1), CB_ERR);

    EXPECT_EQ(GetComboSelectedText(c), "");
    // Matching ignores case but must be exact, so "mls" selects "MLS" at index 2. Searching from
    // -1 covers the whole list. A failed or null search leaves the earlier selection in place.
    EXPECT_TRUE(SelectComboStringExact(c, -1, "mls"));
    EXPECT_EQ(c->GetCurSel(), 2);
    EXPECT_EQ(GetComboSelectedText(c), "MLS");
    EXPECT_FALSE(SelectComboStringExact(c, -1, "ML"));   // exact, not a prefix
    EXPECT_FALSE(SelectComboStringExact(c, -1, nullptr));
    EXPECT_EQ(c->GetCurSel(), 2);

    // Widths are measured with the combo's own font. The widest must reach the longest item's
    // advance, and being strictly greater than "Sweep" shows that more than the first item was
    // measured.
    const QFontMetrics fm(c->GetSafeHwnd()->font());
    const int widest = GetComboMaxTextWidth(c);
    EXPECT_GE(widest, fm.horizontalAdvance("Maximum length sequence"));
    EXPECT_GT(widest, fm.horizontalAdvance("Sweep"));
    EXPECT_EQ(GetComboMaxTextWidth(nullptr), 0);
}

TEST(GuiUtilities, WindowIsKeptOnScreen)
{
    Dialog dlg;
    dlg.ShowWindow(SW_SHOW);
    CRect before;
    dlg.GetWindowRect(&before);
    // A window pushed 40 pixels above the screen is moved down to top 0, keeping its left edge and
    // its size.
    dlg.MoveWindow(50, -40, before.Width(), before.Height());
    KeepWindowOnScreen(&dlg);
    CRect after;
    dlg.GetWindowRect(&after);
    EXPECT_EQ(after.top, 0);
    EXPECT_EQ(after.left, 50);
    EXPECT_EQ(after.Width(), before.Width());
    EXPECT_EQ(after.Height(), before.Height());

    // Far off to the lower left, the window is pulled back so that its right edge lands at 100 and
    // its top is at least 100 pixels above the primary screen's bottom.
    dlg.MoveWindow(-5000, 100000, before.Width(), before.Height());
    KeepWindowOnScreen(&dlg);
    dlg.GetWindowRect(&after);
    EXPECT_EQ(after.right, 100);
    EXPECT_LE(after.top, QGuiApplication::primaryScreen()->geometry().height() - 100);
    // A null window is ignored.
    KeepWindowOnScreen(nullptr);
}

TEST(GuiUtilities, MorePartFollowsTheAnchor)
{
    Dialog dlg;
    dlg.ShowWindow(SW_SHOW);
    CRect full, r;
    dlg.GetWindowRect(&full);
    CWnd* morePart = dlg.GetDlgItem(IDC_ANCHOR_BOTTOM);

    // Collapsing (second argument true) unchecks the button and hides the more part, including
    // IDOK. It keeps the anchor visible and shortens the window while the top-left corner stays
    // put.
    ShowDialogMorePart(&dlg, true, dlg.more(), IDCANCEL, IDC_ANCHOR_TOP);
    EXPECT_EQ(dlg.more()->GetCheck(), 0);
    EXPECT_FALSE(morePart->IsWindowVisible());
    EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowVisible());
    EXPECT_TRUE(dlg.GetDlgItem(IDC_ANCHOR_TOP)->IsWindowVisible());
    dlg.GetWindowRect(&r);
    EXPECT_LT(r.Height(), full.Height());
    EXPECT_EQ(r.top, full.top);
    EXPECT_EQ(r.left, full.left);

    // Expanding checks the button, shows the part again and restores the full height.
    ShowDialogMorePart(&dlg, false, dlg.more(), IDCANCEL, IDC_ANCHOR_TOP);
    EXPECT_EQ(dlg.more()->GetCheck(), 1);
    EXPECT_TRUE(morePart->IsWindowVisible());
    dlg.GetWindowRect(&r);
    EXPECT_EQ(r.Height(), full.Height());

    // A control hidden by the dialog itself stays hidden when the part comes back.
    morePart->ShowWindow(SW_HIDE);
    // Here the third argument picks the direction: false collapses and true expands, the opposite
    // sense of ShowDialogMorePart's second argument.
    ResizeDialogToAnchor(&dlg, &dlg, false, dlg.more(), IDC_ANCHOR_TOP);
    EXPECT_EQ(dlg.more()->GetCheck(), 0);
    EXPECT_FALSE(dlg.GetDlgItem(IDCANCEL)->IsWindowVisible());
    // When a single control is passed as the window to show, only that control comes back with the
    // part, so IDCANCEL reappears.
    ResizeDialogToAnchor(&dlg, dlg.GetDlgItem(IDCANCEL), true, dlg.more(), IDC_ANCHOR_TOP);
    EXPECT_EQ(dlg.more()->GetCheck(), 1);
    EXPECT_TRUE(dlg.GetDlgItem(IDCANCEL)->IsWindowVisible());
    EXPECT_FALSE(morePart->IsWindowVisible());

    // Missing pieces: nothing changes, not even the button.
    ResizeDialogToAnchor(&dlg, &dlg, false, dlg.more(), 4242);
    ResizeDialogToAnchor(&dlg, nullptr, false, dlg.more(), IDC_ANCHOR_TOP);
    EXPECT_EQ(dlg.more()->GetCheck(), 1);
    EXPECT_TRUE(dlg.GetDlgItem(IDCANCEL)->IsWindowVisible());
}

TEST(GuiUtilities, BrowseForFile)
{
    const fs::path dir = folder("browse");
    std::ofstream(dir / "there.tvm") << "x";
    // The provider resolves "$(Setups)" in the start path to the scratch folder.
    // "$(Setups)\\start.tvm" thus becomes an initial folder of dir plus "/" and a file name of
    // "start.tvm".
    StoredPath::SetSetupsRootProvider([dir] { return dir.string(); });
    QueuedPrompts prompts;
    CString chosen = "unchanged";

    prompts.queueFile(ok(dir / "there.tvm"));
    // Opening an existing file uses filter index 1 with OFN_HIDEREADONLY and OFN_OVERWRITEPROMPT
    // among the flags, and the chosen path is written back into chosen.
    ASSERT_TRUE(BrowseForFile(true, "Setups (*.tvm)|*.tvm||", "$(Setups)\\start.tvm", chosen, "Pick"));
    EXPECT_EQ(chosen, CString((dir / "there.tvm").string()));
    ASSERT_FALSE(prompts.askedFiles().empty());
    const FileDialogRequest& r = prompts.askedFiles().back();
    EXPECT_TRUE(r.open);
    EXPECT_EQ(r.fileName, "start.tvm");
    EXPECT_EQ(r.initialFolder, CString(dir.string() + "/"));
    EXPECT_EQ(r.title, "Pick");
    EXPECT_EQ(r.filterIndex, 1);
    EXPECT_EQ(r.flags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT), static_cast<unsigned>(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));

    chosen = "unchanged";
    prompts.queueFile(ok(dir / "missing.tvm"));
    // When opening, a missing file is refused with one message, and chosen keeps its old value.
    EXPECT_FALSE(BrowseForFile(true, nullptr, "", chosen, "Pick"));
    EXPECT_EQ(chosen, "unchanged");
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, "The selected file does not exist");

    prompts.queueFile(ok(dir / "missing.tvm"));
    // OFN_CREATEPROMPT lifts the existence check, and a save of a new file is accepted as well;
    // neither adds a message.
    EXPECT_TRUE(BrowseForFile(true, nullptr, "", chosen, "Pick", OFN_CREATEPROMPT));
    prompts.queueFile(ok(dir / "new.tvm"));
    EXPECT_TRUE(BrowseForFile(false, nullptr, "", chosen, "Save"));
    EXPECT_EQ(chosen, CString((dir / "new.tvm").string()));
    // With nothing queued there is no OK answer, so BrowseForFile returns false and the message
    // count stays at one.
    EXPECT_FALSE(BrowseForFile(true, nullptr, "", chosen, "Pick"));   // cancelled
    EXPECT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    // The provider is global, so it is cleared for later tests.
    StoredPath::SetSetupsRootProvider({});
}

TEST(GuiUtilities, PromptFileName)
{
    QueuedPrompts prompts;
    CFilePath path("/data/meas/old.tvx");
    prompts.queueFile(ok("/data/meas/new.tvx"));
    // The current path is offered whole as the file name with an empty initial folder, and the
    // chosen path replaces it on OK.
    ASSERT_TRUE(PromptFileName(true, path, nullptr, "Save Measurement", "tvx", "Binary (*.tvx)|*.tvx||"));
    EXPECT_EQ(path.GetPath(), "/data/meas/new.tvx");
    ASSERT_FALSE(prompts.askedFiles().empty());
    const FileDialogRequest& r = prompts.askedFiles().back();
    EXPECT_FALSE(r.open);
    EXPECT_EQ(r.fileName, "/data/meas/old.tvx");
    EXPECT_EQ(r.initialFolder, "");
    EXPECT_EQ(r.flags & 516u, 516u);
    EXPECT_EQ(r.defaultExt, "tvx");
    // With nothing queued the call returns false and the path is left unchanged.
    EXPECT_FALSE(PromptFileName(false, path, nullptr, "Open", nullptr, nullptr));
    EXPECT_EQ(path.GetPath(), "/data/meas/new.tvx");
}

TEST(GuiUtilities, PrintedPagesHoldAsMuchAsFits)
{
    QImage device(400, 300, QImage::Format_RGB32);
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(14);
    const QRect page(0, 0, 400, 300);
    QString text;
    // 300 tab-separated words with a line break after every ninth give enough text for several 400
    // by 300 pages.
    for (int k = 0; k < 300; ++k)
        text += QStringLiteral("word%1\t").arg(k) + (k % 9 == 8 ? QStringLiteral("\n") : QString());
    // PaginateText returns the start offset of each page.
    const std::vector<int> starts = PaginateText(text, font, page, &device);
    ASSERT_GT(starts.size(), 1u);
    EXPECT_EQ(starts.front(), 0);
    const QFontMetrics fm(font, &device);
    const int flags = Qt::TextWordWrap | Qt::TextExpandTabs | Qt::AlignLeft | Qt::AlignTop;
    // Each page's text must fit the page height when wrapped with tabs expanded, and one more
    // character must overflow it, so no page ends early.
    for (size_t k = 0; k < starts.size(); ++k) {
        // The last page runs to the end of the text.
        const int end = k + 1 < starts.size() ? starts[k + 1] : static_cast<int>(text.size());
        ASSERT_GT(end, starts[k]);
        EXPECT_LE(fm.boundingRect(page, flags, text.mid(starts[k], end - starts[k])).height(), page.height());
        if (k + 1 < starts.size()) {   // one more character would not fit
            EXPECT_GT(fm.boundingRect(page, flags, text.mid(starts[k], end - starts[k] + 1)).height(), page.height());
        }
    }
    // Empty text has no pages. Text that cannot fit even one line into a 1 by 1 page still gets a
    // single page starting at 0, rather than none.
    EXPECT_TRUE(PaginateText(QString(), font, page, &device).empty());
    EXPECT_EQ(PaginateText(QStringLiteral("x"), font, QRect(0, 0, 1, 1), &device), std::vector<int>{0});
}
