/*
 * Registers a dialog with a topics list, an assist list, two hint lines, a don't-show box and
 * Load, Close and Help buttons, then drives it through message-map handlers. OnInitDialog puts
 * both lists on their prompt entries and picks the hints from m_bFromMenu and m_nInitType.
 * Choosing a topic opens its help page and puts the list back on its prompt. Choosing an assist
 * entry asks first, then writes profile keys and hands the value to onAssistingDialogs. Close is
 * refused while the profile records no configured hardware, unless unattended mode is on.
 */
#include "shell/CStartupHelpDlg.h"

#include "core/ui/ShowHelpTopic.h"
#include "framework/AfxStrings.h"
#include "framework/CButton.h"
#include "framework/CComboBox.h"
#include "framework/CDataExchange.h"
#include "framework/CDialogTemplate.h"
#include "framework/UnattendedMode.h"
#include "platform/ProfileStore.h"
#include "platform/PromptService.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CStartupHelpDlg;
// The profile section for every key this dialog reads or writes.
const char* const kSection = "Tavelo";

const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Tavelo Startup Help", {
    rc::LTEXT(D::IDC_TITLE, ""),
    rc::PUSHBUTTON(D::IDC_FIRST_TIME, "First time user: Click here to get started"),
    rc::GROUPBOX("Recommended Help sections", {
        rc::COMBOBOX(D::IDC_TOPICS, CBS_DROPDOWNLIST,
                     {"Select a help-topic from this list...", "How to get help on using Tavelo",
                      "User interface overview", "The first measurements walk-through", "Sound card information",
                      "Calibration of hardward (input chain)", "Shortcut keys", "Troubleshooting"},
                     40),
    }),
    rc::GROUPBOX("Display dialog boxes to help you get started", {
        rc::COMBOBOX(D::IDC_ASSIST, CBS_DROPDOWNLIST,
                     {"Yes, display dialog boxes which are currently chosen", "All,   display all assisting dialog boxes",
                      "No,  turn off all assisting dialog boxes"},
                     40),
    }),
    rc::LTEXT(D::IDC_HINT, ""),
    rc::LTEXT(D::IDC_HINT2, ""),
    rc::AUTOCHECKBOX(D::IDC_DONT_SHOW, "Do not show this when starting Tavelo"),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "&Load..."), rc::PUSHBUTTON(IDCANCEL, "&Close"),
                 rc::PUSHBUTTON(D::IDC_HELP_BUTTON, "&Help")}),
}));

// The questions that both assist choices write directly. The questions in kManual are written only
// when turning them on.
const char* const kListed =
    "* Ask what setup to be loaded when Tavelo is started.\n* Ask how to plot curves after opening files or measuring.\n"
    "* Ask when changing plot settings if active or all curves are to be refreshed\n"
    "* Confirm when clicking a button in the Measurement Panel Toolbar\n";
const char* const kManual =
    "* Show warning if input is overloaded during measurement\n* Remind user if wizard has multiple languages\n"
    "* Display Options dialog before exporting data to file or clipboard\n* Display Options dialog before creating report\n";

// Builds a message-box request owned by the dialog and returns the prompt service's answer, such
// as IDYES.
int ask(CWnd* owner, const CString& text, unsigned type)
{
    MessageBoxRequest r;
    r.text = text;
    r.type = type;
    r.owner = owner;
    return PromptService::current().messageBox(r);
}
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CStartupHelpDlg, CDialog)
    ON_CBN_SELCHANGE(CStartupHelpDlg::IDC_TOPICS, OnTopic)
    ON_CBN_SELCHANGE(CStartupHelpDlg::IDC_ASSIST, OnAssist)
    ON_BN_CLICKED(CStartupHelpDlg::IDC_DONT_SHOW, OnDontShow)
    ON_BN_CLICKED(CStartupHelpDlg::IDC_HELP_BUTTON, OnHelpButton)
    ON_BN_CLICKED(CStartupHelpDlg::IDC_FIRST_TIME, OnFirstTime)
END_MESSAGE_MAP()

CStartupHelpDlg::CStartupHelpDlg(CWnd* parent) : CDialog(IDD, parent) {}

unsigned CStartupHelpDlg::TopicOfEntry(int entry)
{
    static const unsigned topics[] = {13, 12, 174, 100, 297, 1066, 264};
    // Entries 1 to 7 index the table at entry - 1, so entry 3 yields 174. Entry 0 and anything out
    // of range yield 0, which OnTopic treats as no topic.
    return entry >= 1 && entry <= 7 ? topics[entry - 1] : 0;
}

bool CStartupHelpDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (auto* topics = dynamic_cast<CComboBox*>(GetDlgItem(IDC_TOPICS)))
        topics->SetCurSel(0);
    SetDlgItemText(IDC_TITLE, "How to use Tavelo");
    if (m_bFromMenu) {
        SetDlgItemText(IDC_HINT,
                       "Click the 'Load' button below to load a setup for the type of measurement you wish to perform.");
        SetDlgItemText(IDC_HINT2, "");
    } else {
        static const char* const hints[] = {
            "Click the 'Close' button to load the setup specified in Setup->Options...",
            "Click the 'Close' button to continue using Tavelo as it was when it was closed.",
            "Tavelo is set up to ask the user which setup to load at startup.",
            "Click the 'Close' button to load the setup that was last used.",
        };
        // Any other m_nInitType leaves the first hint as the template's empty text.
        if (m_nInitType >= 0 && m_nInitType <= 3)
            SetDlgItemText(IDC_HINT, hints[m_nInitType]);
        SetDlgItemText(IDC_HINT2, "Go to Setup->Options... to specify which setup Tavelo loads at startup.");
    }
    if (auto* assist = dynamic_cast<CComboBox*>(GetDlgItem(IDC_ASSIST)))
        assist->SetCurSel(0);
    return true;
}

void CStartupHelpDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_DONT_SHOW, m_nDontShow);
    DDX_CBIndex(pDX, IDC_TOPICS, m_nHelpTopic);
}

void CStartupHelpDlg::OnOK() { CDialog::OnOK(); }

void CStartupHelpDlg::OnCancel()
{
    // Without a configured sound card there is nothing sensible to go on with. When nobody can
    // answer (the program leaves on a signal) the dialog gives up like any other.
    if (ProfileStore::instance().GetProfileInt(kSection, "Has configured hardware", 0) == 0 &&
        !UnattendedMode::IsOn()) {
        ask(this, "Please click the 'Load' button to load a setup to get started.", MB_OK);
        return;
    }
    // Stores the check box and the topic index in the members before closing. If that fails, the
    // dialog stays open.
    if (!UpdateData(true))
        return;
    EndDialog(IDCANCEL);
}

void CStartupHelpDlg::OnTopic()
{
    auto* topics = dynamic_cast<CComboBox*>(GetDlgItem(IDC_TOPICS));
    if (!topics)
        return;
    const unsigned topic = TopicOfEntry(topics->GetCurSel());
    // Reset before the help shows, so the list again reads as its prompt.
    topics->SetCurSel(0);
    if (topic != 0)
        ShowHelpTopic(topic, this);
}

void CStartupHelpDlg::OnAssist()
{
    auto* assist = dynamic_cast<CComboBox*>(GetDlgItem(IDC_ASSIST));
    if (!assist)
        return;
    const int choice = assist->GetCurSel();
    // Entry 0 keeps the current choices and does nothing. Only 1 (all on) and 2 (all off) act.
    if (choice != 1 && choice != 2)
        return;
    const bool on = choice == 1;
    CString text = on ? "This will turn ON all the assisting dialog boxes shown below.\nDo you wish to do this?\n\n"
                      : "This will turn OFF all assisting dialogs shown below.\nDo you wish to do this?\n\n";
    text += kListed;
    if (!on)
        text += "\nThese must be turned off manually when the dialog boxes are displayed (if not already turned off):\n";
    text += kManual;
    // Any answer but Yes puts the list back on its prompt and writes nothing.
    if (ask(this, text, MB_YESNO | MB_ICONINFORMATION) != IDYES) {
        assist->SetCurSel(0);
        return;
    }
    ProfileStore& profile = ProfileStore::instance();
    const int value = on ? 1 : 0;
    // The start-up dialog's own flag is the inverse: on gives 0 (show it), off gives 1. Checking
    // the box too keeps the close-time exchange from writing the old state back.
    m_nDontShow = on ? 0 : 1;
    profile.WriteProfileInt(kSection, "DontDisplayStartupDialogBox", m_nDontShow);
    CheckDlgButton(IDC_DONT_SHOW, m_nDontShow);
    profile.WriteProfileInt(kSection, "DisplayOverlaySettingsBeforePlot", value);
    profile.WriteProfileInt(kSection, "AskToRefreshPlot", value);
    profile.WriteProfileInt(kSection, "Ask if assign", value);
    if (onAssistingDialogs)
        onAssistingDialogs(value);
    // The four manual keys are set only when turning on. Turning off leaves them as they were.
    if (on) {
        profile.WriteProfileInt(kSection, "Warn Overload", 1);
        profile.WriteProfileInt(kSection, "AskShowLanguage", 1);
        profile.WriteProfileInt(kSection, "Show options before copy", 1);
        profile.WriteProfileInt(kSection, "ShowReportInfoDlg", 1);
    }
}

void CStartupHelpDlg::OnDontShow()
{
    // Only checking the box shows the message. The value reaches the profile only through
    // m_nDontShow when the dialog closes.
    if (IsDlgButtonChecked(IDC_DONT_SHOW))
        ask(this, AfxLoadString(62500), MB_OK);
}

void CStartupHelpDlg::OnHelpButton() { ShowHelpTopic(kHelpTopic, this); }

void CStartupHelpDlg::OnFirstTime() { ShowHelpTopic(kFirstTimeTopic, this); }
