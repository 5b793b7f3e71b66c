// Dialogs from templates: controls by id, data exchange and validation for every kind in use,
// notifications as the user's actions cause them, closing, and scripted modal runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include "QtTestApp.h"
#include "framework/CButton.h"
#include "framework/CComboBox.h"
#include "framework/CDC.h"
#include "framework/CDialog.h"
#include "framework/CDialogTemplate.h"
#include "framework/CEdit.h"
#include "framework/CListBox.h"
#include "framework/CProgressCtrl.h"
#include "framework/CSliderCtrl.h"
#include "framework/CSpinButtonCtrl.h"
#include "framework/CStatic.h"
#include "framework/DialogScript.h"
#include "framework/DlgSpinButton.h"
#include "platform/PromptService.h"

namespace {

// Ids of the test template: IDD_TEST names the template, each IDC_ value one control, and that
// value as a decimal string becomes the control's object name.
enum : int {
    IDD_TEST = 9001,
    IDC_NAME = 100,
    IDC_COUNT = 101,
    IDC_GAIN = 102,
    IDC_ENABLE = 103,
    IDC_MODE_A = 104,
    IDC_MODE_B = 105,
    IDC_MODE_C = 106,
    IDC_TYPE = 107,
    IDC_UNIT = 108,
    IDC_SINGLE = 109,
    IDC_MULTI = 110,
    IDC_SLIDER = 111,
    IDC_PROGRESS = 112,
    IDC_SPIN = 113,
    IDC_SWATCH = 114,
    IDC_PICTURE = 115,
    IDC_APPLY = 116,
    IDC_OTHER_A = 117,
    IDC_OTHER_B = 118,
};

// Registering the template under IDD_TEST is what lets TestDlg's Create and DoModal build these
// controls. The modes and the two "Other" buttons each begin a group with WS_GROUP, so the
// DDX_Radio on IDC_MODE_A reads A to C only.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(IDD_TEST, "Test Dialog", {
    rc::FORM({
        rc::FIELD(rc::LTEXT(IDC_STATIC, "&Name:"), rc::EDITTEXT(IDC_NAME)),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Count:"), rc::ROW({rc::EDITTEXT(IDC_COUNT), rc::SPIN(IDC_SPIN)})),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Gain [dB]:"), rc::EDITTEXT(IDC_GAIN)),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Type:"), rc::COMBOBOX(IDC_TYPE, CBS_DROPDOWNLIST, {"Sweep", "MLS", "Noise"})),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Unit:"), rc::COMBOBOX(IDC_UNIT, CBS_DROPDOWN, {"Hz", "kHz", "Octave"})),
    }),
    rc::AUTOCHECKBOX(IDC_ENABLE, "&Enable"),
    rc::GROUPBOX("Mode", {
        rc::AUTORADIOBUTTON(IDC_MODE_A, "A", WS_GROUP),
        rc::AUTORADIOBUTTON(IDC_MODE_B, "B"),
        rc::AUTORADIOBUTTON(IDC_MODE_C, "C"),
    }),
    rc::AUTORADIOBUTTON(IDC_OTHER_A, "Other A", WS_GROUP),
    rc::AUTORADIOBUTTON(IDC_OTHER_B, "Other B"),
    rc::ROW({rc::LISTBOX(IDC_SINGLE), rc::LISTBOX(IDC_MULTI, LBS_EXTENDEDSEL)}),
    rc::SLIDER(IDC_SLIDER),
    rc::PROGRESS(IDC_PROGRESS),
    rc::ROW({rc::OWNERDRAWBUTTON(IDC_SWATCH, "Swatch"), rc::PICTURE(IDC_PICTURE), rc::PUSHBUTTON(IDC_APPLY, "&Apply")}),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel")}),
}));

// The members start with the values that UpdateData(false) loads into the controls; events records
// each notification handler by name in the order they run, drawn counts owner-draw calls for the
// swatch, refuseSpin is the result OnSpin hands back, and deltas records every spin step's iDelta.
class TestDlg : public CDialog {
public:
    TestDlg() : CDialog(IDD_TEST) {}

    CString m_name = "Room";
    int m_count = 5;
    double m_gain = 0.1;
    int m_enable = 1;
    // An index within the group that starts at IDC_MODE_A: 0 is A, so 1 checks IDC_MODE_B.
    int m_mode = 1;
    // An index into the drop list's items, so 2 selects "Noise".
    int m_type = 2;
    // Matched by text against the editable combo's items: "kHz" selects item 1.
    CString m_unit = "kHz";
    int m_slider = 30;
    CButton m_apply;   // bound by DDX_Control

    std::vector<CString> events;
    int drawn = 0;
    // Non-zero refuses a spin step: the position stays where it was.
    int refuseSpin = 0;
    std::vector<int> deltas;

    bool OnInitDialog() override
    {
        // The slider's range is set before UpdateData(false) loads m_slider, so 30 falls inside
        // 0..100; the lists are filled here because the template gives them no items.
        CDialog::OnInitDialog();
        auto* single = static_cast<CListBox*>(GetDlgItem(IDC_SINGLE));
        for (const char* t : {"one", "two", "three"})
            single->AddString(t);
        auto* multi = static_cast<CListBox*>(GetDlgItem(IDC_MULTI));
        for (const char* t : {"a", "b", "c", "d"})
            multi->AddString(t);
        static_cast<CSliderCtrl*>(GetDlgItem(IDC_SLIDER))->SetRange(0, 100);
        UpdateData(false);
        return true;
    }

    // Each DDV_ check follows the DDX_ that reads its member, so a failed check belongs to that
    // control: the validation test expects the focus on it with its text selected.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_NAME, m_name);
        // At most 8 characters: "Auditorium" (10) is refused on OK, "Hall" passes.
        DDV_MaxChars(pDX, m_name, 8);
        DDX_Text(pDX, IDC_COUNT, m_count);
        // 0 and 101 fall outside 1..100 and give the range message; text that does not read as an
        // integer gives the plain one.
        DDV_MinMaxInt(pDX, m_count, 1, 100);
        DDX_Text(pDX, IDC_GAIN, m_gain);
        // 0.75 lies above 0.5 and is refused with the limits in the message.
        DDV_MinMaxDouble(pDX, m_gain, -80, 0.5);
        DDX_Check(pDX, IDC_ENABLE, m_enable);
        DDX_Radio(pDX, IDC_MODE_A, m_mode);
        DDX_CBIndex(pDX, IDC_TYPE, m_type);
        DDX_CBString(pDX, IDC_UNIT, m_unit);
        DDX_Slider(pDX, IDC_SLIDER, m_slider);
        // Binds m_apply to the IDC_APPLY control, so GetDlgItem(IDC_APPLY) returns &m_apply and
        // DestroyWindow clears m_apply.m_hWnd.
        DDX_Control(pDX, IDC_APPLY, m_apply);
    }

    void OnNameChange() { events.push_back("name"); }
    void OnTypeChange() { events.push_back("type"); }
    void OnUnitEdit() { events.push_back("unit edit"); }
    void OnSingleChange() { events.push_back("single"); }
    void OnApply() { events.push_back("apply"); }
    void OnNameKillFocus() { events.push_back("name left"); }
    void OnUnitKillFocus() { events.push_back("unit left"); }
    // Every step is recorded, even a refused one; the value written to *result decides whether the
    // position moves.
    void OnSpin(NMHDR* hdr, LRESULT* result)
    {
        deltas.push_back(reinterpret_cast<NMUPDOWN*>(hdr)->iDelta);
        *result = refuseSpin;
    }
    // Only the swatch is filled, with the colour the owner-draw test reads back from the centre of
    // the grabbed image.
    void OnDrawItem(int id, DRAWITEMSTRUCT* dis)
    {
        if (id == IDC_SWATCH) {
            ++drawn;
            dis->pDC->FillSolidRect(dis->rcItem, RGB(10, 200, 30));
        }
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestDlg, CDialog)
    ON_EN_CHANGE(IDC_NAME, OnNameChange)
    ON_CBN_SELCHANGE(IDC_TYPE, OnTypeChange)
    ON_CBN_EDITCHANGE(IDC_UNIT, OnUnitEdit)
    ON_LBN_SELCHANGE(IDC_SINGLE, OnSingleChange)
    ON_BN_CLICKED(IDC_APPLY, OnApply)
    ON_EN_KILLFOCUS(IDC_NAME, OnNameKillFocus)
    ON_CBN_KILLFOCUS(IDC_UNIT, OnUnitKillFocus)
    ON_NOTIFY(UDN_DELTAPOS, IDC_SPIN, OnSpin)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

}  // namespace

// Each id in the table yields a control of the expected kind, with that id, an object name of its
// decimal digits and the dialog as its parent; an unknown id yields null.
TEST(Dialog, ControlsAreFoundByIdAndNamedByIt)
{
    TestDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST));
    struct Case {
        int id;
        // Captureless lambdas convert to this plain function pointer.
        bool (*isKind)(CWnd*);
    };
    const Case cases[] = {
        {IDC_NAME, [](CWnd* w) { return dynamic_cast<CEdit*>(w) != nullptr; }},
        {IDC_ENABLE, [](CWnd* w) { return dynamic_cast<CButton*>(w) != nullptr; }},
        {IDC_TYPE, [](CWnd* w) { return dynamic_cast<CComboBox*>(w) != nullptr; }},
        {IDC_MULTI, [](CWnd* w) { return dynamic_cast<CListBox*>(w) != nullptr; }},
        {IDC_SLIDER, [](CWnd* w) { return dynamic_cast<CSliderCtrl*>(w) != nullptr; }},
        {IDC_PROGRESS, [](CWnd* w) { return dynamic_cast<CProgressCtrl*>(w) != nullptr; }},
        {IDC_SPIN, [](CWnd* w) { return dynamic_cast<CSpinButtonCtrl*>(w) != nullptr; }},
        {IDC_PICTURE, [](CWnd* w) { return dynamic_cast<CStatic*>(w) != nullptr; }},
    };
    for (const Case& c : cases) {
        CWnd* w = dlg.GetDlgItem(c.id);
        ASSERT_NE(w, nullptr) << c.id;
        EXPECT_TRUE(c.isKind(w)) << c.id;
        EXPECT_EQ(w->GetDlgCtrlID(), c.id);
        EXPECT_EQ(w->m_hWnd->objectName(), QString::number(c.id));
        EXPECT_EQ(w->GetParent(), &dlg);
    }
    EXPECT_EQ(dlg.GetDlgItem(IDC_APPLY), &dlg.m_apply) << "a member bound by DDX_Control speaks for its control";
    EXPECT_EQ(dlg.GetDlgItem(4242), nullptr);
    EXPECT_EQ(dlg.GetWindowText(), "Test Dialog");
    dlg.DestroyWindow();
    EXPECT_EQ(dlg.m_apply.m_hWnd, nullptr) << "bound members let go when the window goes";
}

TEST(Dialog, DataExchangeLoadsAndSavesEveryKind)
{
    TestDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST));
    EXPECT_EQ(dlg.GetDlgItem(IDC_NAME)->GetWindowText(), "Room");
    EXPECT_EQ(dlg.GetDlgItem(IDC_COUNT)->GetWindowText(), "5");
    // 0.1 stays "0.1" and not its full binary expansion.
    EXPECT_EQ(dlg.GetDlgItem(IDC_GAIN)->GetWindowText(), "0.1") << "doubles show with %.15g";
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_ENABLE), 1);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_MODE_B), 1);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_OTHER_A), 0) << "a second group is not touched";
    EXPECT_EQ(static_cast<CComboBox*>(dlg.GetDlgItem(IDC_TYPE))->GetCurSel(), 2);
    EXPECT_EQ(static_cast<CComboBox*>(dlg.GetDlgItem(IDC_UNIT))->GetCurSel(), 1);
    EXPECT_EQ(static_cast<CSliderCtrl*>(dlg.GetDlgItem(IDC_SLIDER))->GetPos(), 30);
    // Check the other group's button: the first group keeps its choice.
    dlg.CheckRadioButton(IDC_OTHER_A, IDC_OTHER_B, IDC_OTHER_B);

    dlg.SetDlgItemText(IDC_NAME, "Hall");
    // Blanks around the digits still read as 42.
    dlg.SetDlgItemText(IDC_COUNT, " 42 ");
    dlg.SetDlgItemText(IDC_GAIN, "-3.25");
    dlg.CheckDlgButton(IDC_ENABLE, 0);
    dlg.CheckRadioButton(IDC_MODE_A, IDC_MODE_C, IDC_MODE_C);
    static_cast<CComboBox*>(dlg.GetDlgItem(IDC_TYPE))->SetCurSel(0);
    // "MHz" is in none of the items: the editable combo keeps the typed text instead.
    dlg.SetDlgItemText(IDC_UNIT, "MHz");
    static_cast<CSliderCtrl*>(dlg.GetDlgItem(IDC_SLIDER))->SetPos(77);
    ASSERT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.m_name, "Hall");
    EXPECT_EQ(dlg.m_count, 42);
    EXPECT_DOUBLE_EQ(dlg.m_gain, -3.25);
    EXPECT_EQ(dlg.m_enable, 0);
    // IDC_MODE_C is the third button of the group, index 2.
    EXPECT_EQ(dlg.m_mode, 2);
    EXPECT_EQ(dlg.m_type, 0);
    EXPECT_EQ(dlg.m_unit, "MHz") << "an editable combo saves its typed text";
    EXPECT_EQ(dlg.m_slider, 77);
}

// Each bad value is set, OK is pressed and refused with exactly one prompt, the focus is checked,
// and Cancel then ends the run, so DoModal returns IDCANCEL every time.
TEST(Dialog, FailedValidationNamesTheLimitsAndKeepsTheDialogOpen)
{
    struct Case {
        int id;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {IDC_COUNT, "0", "Please enter an integer between 1 and 100."},
        {IDC_COUNT, "101", "Please enter an integer between 1 and 100."},
        {IDC_COUNT, "12abc", "Please enter an integer."},
        {IDC_COUNT, "", "Please enter an integer."},
        {IDC_GAIN, "0.75", "Please enter a number between -80 and 0.5."},
        {IDC_GAIN, "x", "Please enter a number."},
    };
    for (const Case& c : cases) {
        // Records every prompt the dialog raises, read back through asked() and askedTexts().
        QueuedPrompts prompts;
        DialogScript script;
        TestDlg dlg;
        bool focused = false;
        // The steps run in order once the IDD_TEST dialog opens: set the bad text, press OK
        // (refused), inspect the focus, press Cancel.
        script.on(IDD_TEST)
            .set(c.id, c.text)
            .press(IDOK)
            .inspect([&](CDialog& d) {
                focused = CWnd::GetFocus() == d.GetDlgItem(c.id);
                // Only an edit field has text to select; for any other control the focus check
                // alone decides.
                if (auto* e = qobject_cast<QLineEdit*>(d.GetDlgItem(c.id)->m_hWnd))
                    focused = focused && e->selectedText() == e->text();
            })
            .press(IDCANCEL);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << c.text;
        // The streamed message is only evaluated when the expectation fails, so front() is never
        // called on an empty list.
        EXPECT_TRUE(script.problems().empty()) << script.problems().front().c_str();
        ASSERT_EQ(prompts.asked().size(), 1u) << c.text << prompts.askedTexts();
        EXPECT_EQ(prompts.asked()[0].text, c.message) << c.text;
        EXPECT_TRUE(focused) << "the refused control gets the focus, its text selected: " << c.text;
    }
}

// The limit applies both to typing and, on OK, to a text the code put in.
TEST(Dialog, MaxCharsLimitsTypingAndRefusesALongerTextOnOk)
{
    QueuedPrompts prompts;
    DialogScript script;
    TestDlg dlg;
    dlg.m_name = "Auditorium";   // longer than the limit: the code may show it, OK refuses it
    CString shown, typed;
    // Steps: read what is shown, press OK (refused, one prompt), try to type "Concert Hall"
    // (refused, the text stays), read it again, set "Hall" (fits), press OK (accepted).
    script.on(IDD_TEST)
        .inspect([&](CDialog& d) { shown = d.GetDlgItem(IDC_NAME)->GetWindowText(); })
        .press(IDOK)
        .set(IDC_NAME, "Concert Hall")   // typing cannot go past the limit: refused
        .inspect([&](CDialog& d) { typed = d.GetDlgItem(IDC_NAME)->GetWindowText(); })
        .set(IDC_NAME, "Hall")
        .press(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(script.problems().empty());
    EXPECT_EQ(shown, "Auditorium");
    EXPECT_EQ(typed, "Auditorium");
    // Only the first OK asks: "Hall" passes the second.
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, "Please enter no more than 8 characters.");
    EXPECT_EQ(dlg.m_name, "Hall");
}

// Changes made through the framework's own calls raise no notifications; the same changes made
// through the widgets, as the user makes them, raise one each, in order.
TEST(Dialog, UserActionsSendNotificationsAndCodeChangesDoNot)
{
    TestDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST));
    dlg.events.clear();
    auto* single = static_cast<CListBox*>(dlg.GetDlgItem(IDC_SINGLE));
    // SetCurSel from code on the list and on the combo: events must stay empty.
    single->SetCurSel(1);
    static_cast<CComboBox*>(dlg.GetDlgItem(IDC_TYPE))->SetCurSel(1);
    EXPECT_TRUE(dlg.events.empty());

    auto* type = qobject_cast<QComboBox*>(dlg.GetDlgItem(IDC_TYPE)->m_hWnd);
    // Emitting activated stands for the user picking item 0, which reaches OnTypeChange.
    emit type->activated(0);
    auto* list = qobject_cast<QListWidget*>(single->m_hWnd);
    // Setting the row directly on the widget counts as the user's change, unlike SetCurSel, and
    // reaches OnSingleChange.
    list->setCurrentRow(2);
    auto* unit = qobject_cast<QComboBox*>(dlg.GetDlgItem(IDC_UNIT)->m_hWnd);
    // textEdited on the combo's line edit stands for typing and reaches OnUnitEdit.
    emit unit->lineEdit()->textEdited("G");
    qobject_cast<QPushButton*>(dlg.m_apply.m_hWnd)->click();
    dlg.SetDlgItemText(IDC_NAME, "x");   // edit fields report every change, as they did
    const std::vector<CString> expected = {"type", "single", "unit edit", "apply", "name"};
    EXPECT_EQ(dlg.events, expected);
    EXPECT_EQ(single->GetCurSel(), 2);
}

// With no range set the spin runs from 100 down to 0, so "up" lowers the position; the sign of
// each reported delta follows the range's direction.
TEST(Dialog, SpinUpStepsDownInTheDefaultRangeAndAHandlerCanRefuse)
{
    TestDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST));
    auto* spinCtl = static_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(IDC_SPIN));
    auto* spin = dynamic_cast<DlgSpinButton*>(spinCtl->m_hWnd);
    ASSERT_NE(spin, nullptr);
    int lower = 0, upper = 0;
    spinCtl->GetRange(lower, upper);
    EXPECT_EQ(lower, 100);
    EXPECT_EQ(upper, 0);
    spinCtl->SetPos(50);
    // Up in the inverted default range: 50 becomes 49, delta -1.
    spin->step(true);
    EXPECT_EQ(spinCtl->GetPos(), 49);
    // Down: 49 becomes 50 again, delta +1.
    spin->step(false);
    EXPECT_EQ(spinCtl->GetPos(), 50);
    spinCtl->SetRange(0, 10);
    // Range 0..10 now runs upward: up from 50 gives delta +1, and the result is clamped to 10.
    spin->step(true);
    EXPECT_EQ(spinCtl->GetPos(), 10) << "clamped to the new range";
    // OnSpin now returns 1, so the next step is reported (delta -1) but refused: the position
    // stays 10.
    dlg.refuseSpin = 1;
    spin->step(false);
    EXPECT_EQ(spinCtl->GetPos(), 10);
    // Four deltas, one per step, the refused one included.
    const std::vector<int> expected = {-1, 1, 1, -1};
    EXPECT_EQ(dlg.deltas, expected);
}

TEST(Dialog, OwnerDrawnButtonsAreDrawnByTheirOwner)
{
    TestDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST));
    dlg.ShowWindow(SW_SHOW);
    QWidget* swatch = dlg.GetDlgItem(IDC_SWATCH)->m_hWnd;
    // grab() renders the button, which runs OnDrawItem; the centre pixel must be the fill colour.
    const QImage image = swatch->grab().toImage();
    EXPECT_GE(dlg.drawn, 1);
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(10, 200, 30));
}

// Every way of ending a modal run gives its result from DoModal and leaves the dialog without a
// window.
TEST(Dialog, CloseBoxAndEscapeCancelAndOkEndsWithOk)
{
    struct Case {
        const char* what;
        std::function<void(DialogScript::Steps&)> steps;
        int result;
    };
    const Case cases[] = {
        {"close box", [](DialogScript::Steps& s) { s.close(); }, IDCANCEL},
        {"escape", [](DialogScript::Steps& s) { s.inspect([](CDialog& d) { static_cast<QDialog*>(d.m_hWnd)->reject(); }); }, IDCANCEL},
        {"ok", [](DialogScript::Steps& s) { s.press(IDOK); }, IDOK},
        {"end dialog", [](DialogScript::Steps& s) { s.inspect([](CDialog& d) { d.EndDialog(7); }); }, 7},
    };
    for (const Case& c : cases) {
        DialogScript script;
        c.steps(script.on(IDD_TEST));
        TestDlg dlg;
        EXPECT_EQ(dlg.DoModal(), c.result) << c.what;
        EXPECT_EQ(dlg.m_hWnd, nullptr) << c.what;
        EXPECT_TRUE(script.problems().empty()) << c.what;
    }
}

// A script that presses no button, and a dialog with no script at all, both end as IDCANCEL; each
// adds one entry to problems(), and opened counts both runs of IDD_TEST.
TEST(Dialog, ScriptsNeverLeaveADialogHanging)
{
    DialogScript script;
    script.on(IDD_TEST).set(IDC_COUNT, "7");   // no button pressed
    TestDlg first;
    EXPECT_EQ(first.DoModal(), IDCANCEL);
    TestDlg second;   // nothing queued at all
    EXPECT_EQ(second.DoModal(), IDCANCEL);
    ASSERT_EQ(script.problems().size(), 2u);
    EXPECT_EQ(script.opened(IDD_TEST), 2);
    // The "7" was set but the run was cancelled, so no save took place and m_count keeps its
    // starting 5.
    EXPECT_EQ(first.m_count, 5) << "a cancelled dialog keeps its members";
}

// A window closed a moment ago can still be the active one (the window system tells later) and is
// deleted at the next turn of the event loop: a dialog opened now must neither belong to it nor
// vanish with it.
TEST(Dialog, AModalDialogOutlivesAClosedWindowThatIsStillActive)
{
    // Shown, activated, hidden and queued for deletion: after processEvents the assertion below
    // requires the window to be still alive and still the active one.
    QPointer<QWidget> closed = new QWidget;
    closed->show();
    closed->activateWindow();
    closed->hide();
    closed->deleteLater();
    QApplication::processEvents();   // the window system's word on the activation comes in late
    ASSERT_EQ(QApplication::activeWindow(), closed.data());

    // Starts at the closed window so that the inspect step must overwrite it for the check below
    // to pass.
    QWidget* owner = closed;
    DialogScript script;
    script.on(IDD_TEST)
        .inspect([&owner](CDialog& d) { owner = d.m_hWnd->parentWidget(); })
        .set(IDC_COUNT, "7")
        .press(IDOK);
    TestDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_count, 7);
    EXPECT_TRUE(script.problems().empty());
    // The dialog got no parent at all, neither the dying window nor anything else.
    EXPECT_EQ(owner, nullptr);
    // Waits up to 200 ms for the deferred deletion; deleting data() afterwards is harmless because
    // it is null once the window is gone.
    tavelo_test::spinUntil([&] { return closed.isNull(); }, 200);
    delete closed.data();
}

// A modeless dialog's OK hides it but keeps its window and result; DestroyWindow ends the window,
// and Create builds it again with all its controls.
TEST(Dialog, ModelessDialogsHideOnEndAndComeBack)
{
    TestDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST));
    dlg.ShowWindow(SW_SHOW);
    EXPECT_TRUE(dlg.IsWindowVisible());
    // The same WM_COMMAND that a click on OK would send.
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_TRUE(dlg.IsWindow());
    EXPECT_EQ(dlg.GetModalResult(), IDOK);
    EXPECT_TRUE(dlg.DestroyWindow());
    EXPECT_FALSE(dlg.IsWindow());
    ASSERT_TRUE(dlg.Create(IDD_TEST));
    EXPECT_NE(dlg.GetDlgItem(IDC_APPLY), nullptr);
}

// Searches ignore case; FindString matches a prefix, FindStringExact the whole text.
TEST(Dialog, ListsSearchWithoutCaseAndWrapRound)
{
    TestDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST));
    auto* combo = static_cast<CComboBox*>(dlg.GetDlgItem(IDC_UNIT));
    // "k" is a prefix of "kHz", item 1.
    EXPECT_EQ(combo->FindString(-1, "k"), 1);
    // The search starts after item 1: "Octave" does not match, so it wraps round to "Hz" at 0.
    EXPECT_EQ(combo->FindString(1, "h"), 0) << "searches after the start, wrapping round";
    EXPECT_EQ(combo->FindStringExact(-1, "OCTAVE"), 2);
    // "Oct" is only a prefix of "Octave": no exact match, CB_ERR.
    EXPECT_EQ(combo->FindStringExact(-1, "Oct"), CB_ERR);
    combo->SetItemData(2, 12345);
    EXPECT_EQ(combo->GetItemData(2), 12345u);
    combo->SetDroppedWidth(400);
    EXPECT_EQ(combo->GetDroppedWidth(), 400);
    // Returns the count left, 3 - 1 = 2, and "kHz" moves up to index 0.
    EXPECT_EQ(combo->DeleteString(0), 2);
    EXPECT_EQ(combo->GetLBText(0), "kHz");

    auto* multi = static_cast<CListBox*>(dlg.GetDlgItem(IDC_MULTI));
    multi->SetSel(1);
    multi->SetSel(3);
    EXPECT_EQ(multi->GetSelCount(), 2);
    EXPECT_EQ(multi->GetSelItems(), (std::vector<int>{1, 3}));
    // Index -1 applies to every item: nothing stays selected.
    multi->SetSel(-1, false);
    EXPECT_EQ(multi->GetSelCount(), 0);
    // A single-selection list has no selection count and answers LB_ERR.
    EXPECT_EQ(static_cast<CListBox*>(dlg.GetDlgItem(IDC_SINGLE))->GetSelCount(), LB_ERR);
}

// Moving the focus out of the name field or the unit combo tells the dialog once per leaving;
// leaving the count field, which has no kill-focus handler, tells nothing.
TEST(Dialog, LeavingAFieldTellsItsOwnerOnce)
{
    TestDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST));
    dlg.ShowWindow(SW_SHOW);
    // Focus changes need the dialog to be the active window before they produce focus-out events.
    QApplication::setActiveWindow(dlg.m_hWnd);
    tavelo_test::spinUntil([&] { return QApplication::activeWindow() == dlg.m_hWnd; });
    dlg.events.clear();
    const auto focusOn = [&](int id) {
        dlg.GetDlgItem(id)->SetFocus();
        // Delivers the focus events before the next move, so each leaving is seen on its own.
        QApplication::processEvents();
    };
    focusOn(IDC_NAME);
    focusOn(IDC_UNIT);    // name left
    focusOn(IDC_COUNT);   // unit left
    focusOn(IDC_UNIT);
    focusOn(IDC_TYPE);    // unit left
    const std::vector<CString> expected = {"name left", "unit left", "unit left"};
    EXPECT_EQ(dlg.events, expected);
}

// ShowWindow returns whether the window was visible before; EnableWindow returns true only if it
// was disabled before.
TEST(Dialog, WindowsShowHideEnableAndMove)
{
    TestDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST));
    dlg.ShowWindow(SW_SHOW);
    CWnd* apply = dlg.GetDlgItem(IDC_APPLY);
    EXPECT_TRUE(apply->ShowWindow(SW_HIDE)) << "was visible";
    EXPECT_FALSE(apply->IsWindowVisible());
    EXPECT_FALSE(apply->ShowWindow(SW_SHOW));
    EXPECT_FALSE(apply->EnableWindow(false)) << "was enabled";
    EXPECT_FALSE(apply->IsWindowEnabled());
    // Disabling also shows in the style bits as WS_DISABLED.
    EXPECT_TRUE(apply->GetStyle() & WS_DISABLED);
    EXPECT_TRUE(apply->EnableWindow(true));
    CWnd* picture = dlg.GetDlgItem(IDC_PICTURE);
    picture->MoveWindow(5, 6, 40, 30);
    CRect client;
    picture->GetClientRect(&client);
    // The client rectangle starts at 0,0 and has the size given to MoveWindow.
    EXPECT_EQ(client, CRect(0, 0, 40, 30));
    CRect screen;
    picture->GetWindowRect(&screen);
    dlg.ScreenToClient(&screen);
    // Back in dialog coordinates the window rectangle is the position plus the size: 5 + 40 = 45
    // and 6 + 30 = 36.
    EXPECT_EQ(screen, CRect(5, 6, 45, 36));
    apply->SetWindowText("&Apply now");
    EXPECT_EQ(apply->GetWindowText(), "&Apply now");
    // The length counts the ampersand too: "&Apply now" has 10 characters.
    EXPECT_EQ(apply->GetWindowTextLength(), 10);
}

TEST(Dialog, NumbersShowAndReadWithADecimalPointInAnyLocale)
{
    // The previous locale is restored before any assertion, so that a failing ASSERT's early
    // return does not leave the German locale to the tests that follow.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    TestDlg dlg;
    dlg.m_gain = -0.25;
    // Under de_DE the C library writes and reads a decimal comma; the dialog still has to show
    // "-0.25" and read "0.375" with a point.
    const bool created = dlg.Create(IDD_TEST);
    const CString shown = created ? dlg.GetDlgItem(IDC_GAIN)->GetWindowText() : CString();
    if (created)
        dlg.SetDlgItemText(IDC_GAIN, "0.375");
    const bool saved = created && dlg.UpdateData(true);
    std::setlocale(LC_ALL, before.c_str());
    ASSERT_TRUE(created);
    EXPECT_EQ(shown, "-0.25");
    EXPECT_TRUE(saved);
    EXPECT_DOUBLE_EQ(dlg.m_gain, 0.375);
}

namespace {
// A second template with a single BS_PUSHLIKE check box for the push-like test.
enum : int { IDD_PUSHLIKE = 9902, IDC_TOGGLE = 1101 };
const CDialogTemplate::Registrar kPushLike(CDialogTemplate(IDD_PUSHLIKE, "Push-like", {
    rc::AUTOCHECKBOX(IDC_TOGGLE, "Left", BS_PUSHLIKE),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK")}),
}));

class PushLikeDlg : public CDialog {
public:
    PushLikeDlg() : CDialog(IDD_PUSHLIKE) {}
    int clicks = 0;
    void OnToggle() { ++clicks; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(PushLikeDlg, CDialog)
    ON_BN_CLICKED(IDC_TOGGLE, OnToggle)
END_MESSAGE_MAP()
}  // namespace

TEST(Dialog, APushLikeCheckBoxIsAButtonThatStaysDownWhileChecked)
{
    PushLikeDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_PUSHLIKE));
    auto* push = qobject_cast<QPushButton*>(dlg.GetDlgItem(IDC_TOGGLE)->m_hWnd);
    ASSERT_NE(push, nullptr) << "drawn as a push button, not a box with a tick";
    auto* button = static_cast<CButton*>(dlg.GetDlgItem(IDC_TOGGLE));
    EXPECT_EQ(button->GetCheck(), 0);
    // A click toggles the check and reaches OnToggle.
    push->click();
    EXPECT_EQ(dlg.clicks, 1);
    EXPECT_EQ(button->GetCheck(), 1);
    // Either state counts as the button staying down.
    EXPECT_TRUE(push->isDown() || push->isChecked());
    push->click();
    EXPECT_EQ(button->GetCheck(), 0);
    // Set from code: no click reported.
    button->SetCheck(1);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_TOGGLE), 1);
    dlg.CheckDlgButton(IDC_TOGGLE, 0);
    EXPECT_FALSE(push->isChecked());
    EXPECT_EQ(dlg.clicks, 2);
}

// A form row whose label column holds a button beside its label (a numbered step that opens
// its help): both controls exist, side by side left of the field, and the button clicks.
namespace {
// The second step button uses IDC_STEP + 10 (140) without a name of its own; only IDC_STEP is in
// the message map.
enum : int { IDD_LABEL_ROW = 9003, IDC_STEP = 130, IDC_STEP_LABEL = 131, IDC_STEP_CHECK = 132, IDC_FIELD = 133,
             IDC_FIELD2 = 134 };

const CDialogTemplate::Registrar kLabelRowTemplate(CDialogTemplate(IDD_LABEL_ROW, "Label Row", {
    rc::FORM({
        rc::FIELD(rc::ROW({rc::PUSHBUTTON(IDC_STEP, "&1."), rc::LTEXT(IDC_STEP_LABEL, "Decay [s]:")}),
                  rc::EDITTEXT(IDC_FIELD)),
        rc::FIELD(rc::ROW({rc::PUSHBUTTON(IDC_STEP + 10, "&2."), rc::AUTOCHECKBOX(IDC_STEP_CHECK, "&Correct:")}),
                  rc::EDITTEXT(IDC_FIELD2)),
    }),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK")}),
}));

class LabelRowDlg : public CDialog {
public:
    LabelRowDlg() : CDialog(IDD_LABEL_ROW) {}
    int steps = 0;
    void OnStep() { ++steps; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(LabelRowDlg, CDialog)
    ON_BN_CLICKED(IDC_STEP, OnStep)
END_MESSAGE_MAP()
}  // namespace

TEST(Dialog, AFormLabelMayBeARowOfControls)
{
    LabelRowDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_LABEL_ROW));
    // Lays the form out so that the geometries compared below are real ones.
    dlg.m_hWnd->adjustSize();
    for (int id : {int(IDC_STEP), int(IDC_STEP_LABEL), IDC_STEP + 10, int(IDC_STEP_CHECK), int(IDC_FIELD), int(IDC_FIELD2)})
        ASSERT_NE(dlg.GetDlgItem(id), nullptr) << id;
    EXPECT_EQ(dlg.GetDlgItem(IDC_STEP_LABEL)->GetWindowText(), "Decay [s]:");
    EXPECT_NE(dynamic_cast<CButton*>(dlg.GetDlgItem(IDC_STEP_CHECK)), nullptr);
    // Button, label, field from left to right on one line.
    const QWidget* button = dlg.GetDlgItem(IDC_STEP)->m_hWnd;
    const QWidget* label = dlg.GetDlgItem(IDC_STEP_LABEL)->m_hWnd;
    const QWidget* field = dlg.GetDlgItem(IDC_FIELD)->m_hWnd;
    // Strict order: each control's right edge lies before the next one's left edge.
    EXPECT_LT(button->geometry().right(), label->geometry().left());
    EXPECT_LT(label->geometry().right(), field->geometry().left());
    // Centres closer than the field's height put the button and the field on one line.
    EXPECT_LT(std::abs(button->geometry().center().y() - field->geometry().center().y()), field->height());
    // Clicking the step button reaches OnStep through the message map.
    qobject_cast<QPushButton*>(dlg.GetDlgItem(IDC_STEP)->m_hWnd)->click();
    EXPECT_EQ(dlg.steps, 1);
    dlg.DestroyWindow();
}
