/*
 * Builds the "User Defined Settings" dialog, which chooses the parameters of the user-defined set
 * and the times and dB limits they use, and sends its strength and speech option buttons on to
 * further dialogs run through the view. The template lays out check boxes and editable time lists.
 * DoDataExchange moves each box state and list text into the public members and, when saving, runs
 * Validate, which refuses the first time or limit that fails. OnInitDialog greys every parameter
 * check box when m_bParameterChoice is cleared, leaving the time lists and option buttons usable.
 */
#include "rat/ui/CUserDefinedSettingsDlg.h"

#include <cstdlib>

#include "core/ui/ShowHelpTopic.h"
#include "framework/CDialogTemplate.h"
#include "setups/ComboEditText.h"
#include "view/CTaveloView.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CUserDefinedSettingsDlg;

// Every time field is an editable drop-down list, so a value can be picked or typed. Picking the
// "Type in" entry leaves that literal text in the field; it reads as 0, so Validate refuses it
// until a number replaces it.
DlgItem Times(int id, std::vector<CString> entries)
{
    return rc::COMBOBOX(id, CBS_DROPDOWN, std::move(entries), 8);
}

// The control ids must match the DDX calls below. Each check box sits beside the time list it
// governs, and OnInitDialog enables or greys all the check boxes together.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "User Defined Settings", {
    rc::ROW({
        rc::COLUMN({
            rc::GROUPBOX("Various parameters (omni mic)", {
                rc::AUTOCHECKBOX(D::IDC_T30, "&RT-60 Reverberation time (T30)"),
                rc::AUTOCHECKBOX(D::IDC_EDT, "&RT-60 Early decay time (EDT)"),
                rc::AUTOCHECKBOX(D::IDC_TXX, "&RT-60 User defined reverb time (Txx)"),
                rc::ROW({rc::LTEXT(IDC_STATIC, "Limits [dB]:"),
                         Times(D::IDC_TXX_UPPER, {"-5", "-10", "-15", "-20", "Type in"}),
                         Times(D::IDC_TXX_LOWER, {"-20", "-25", "-30", "-35", "Type in"})}),
                rc::ROW({rc::AUTOCHECKBOX(D::IDC_CLARITY, "&Clarity (C),"), rc::LTEXT(IDC_STATIC, "Early time [ms]:"),
                         Times(D::IDC_CLARITY_EARLY, {"50&80", "50", "80", "Type in"})}),
                rc::ROW({rc::AUTOCHECKBOX(D::IDC_DEFINITION, "&Definition (D),  Early time [ms]:"),
                         Times(D::IDC_DEFINITION_EARLY, {"50", "Type in"})}),
                rc::AUTOCHECKBOX(D::IDC_CENTRE_TIME, "Centre &Time (Tc)"),
            }),
            rc::GROUPBOX("Speech (omni mic)", {
                rc::ROW({rc::AUTOCHECKBOX(D::IDC_SPEECH, "Speech parameters"),
                         rc::PUSHBUTTON(D::IDC_SPEECH_OPTIONS, "O&ptions...")}),
            }),
            rc::GROUPBOX("Stage (omni mic 1 meter from source)", {
                rc::AUTOCHECKBOX(D::IDC_SUPPORT, "Support (ST&1),"),
                rc::FORM({
                    rc::FIELD(rc::LTEXT(IDC_STATIC, "Direct time [ms]:"), Times(D::IDC_SUPPORT_DIRECT, {"10", "Type in"})),
                    rc::FIELD(rc::LTEXT(IDC_STATIC, "Early time [ms]:"), Times(D::IDC_SUPPORT_EARLY, {"20", "Type in"})),
                    rc::FIELD(rc::LTEXT(IDC_STATIC, "Late time [ms]:"),
                              Times(D::IDC_SUPPORT_LATE, {"100", "1000", "Type in"})),
                }),
            }),
        }),
        rc::COLUMN({
            rc::GROUPBOX("Level and envelopment", {
                rc::ROW({rc::AUTOCHECKBOX(D::IDC_STRENGTH, "&Strength (G)"),
                         rc::PUSHBUTTON(D::IDC_STRENGTH_OPTIONS, "&Strength options...")}),
                rc::ROW({rc::AUTOCHECKBOX(D::IDC_LG, "&Late lateral strength (LG)"), rc::LTEXT(IDC_STATIC, "Late time [ms]:"),
                         Times(D::IDC_LG_LATE, {"80", "Type in"})}),
            }),
            rc::GROUPBOX("Spaciousness 1 (binaural)", {
                rc::ROW({rc::AUTOCHECKBOX(D::IDC_IACC_EARLY, "IACC ea&rly,"), rc::LTEXT(IDC_STATIC, "Early time [ms]:"),
                         Times(D::IDC_IACC_EARLY_TIME, {"80", "Type in"})}),
                rc::ROW({rc::AUTOCHECKBOX(D::IDC_IACC_LATE, "&IACC late,"), rc::LTEXT(IDC_STATIC, "Late time [ms]:"),
                         Times(D::IDC_IACC_LATE_TIME, {"80", "Type in"})}),
                rc::AUTOCHECKBOX(D::IDC_IACC_TOTAL, "IACC &total"),
            }),
            rc::GROUPBOX("Spaciousness 2 (omni and Fig8)", {
                rc::AUTOCHECKBOX(D::IDC_LF, "L&ateral fraction (LF)"),
                rc::AUTOCHECKBOX(D::IDC_LFC, "L&ateral fraction Cosine (LFC)"),
                rc::FORM({
                    rc::FIELD(rc::LTEXT(IDC_STATIC, "LF and LFC direct time [ms]:"), Times(D::IDC_LF_DIRECT, {"5", "Type in"})),
                    rc::FIELD(rc::LTEXT(IDC_STATIC, "LF and LFC early time [ms]:"), Times(D::IDC_LF_EARLY, {"80", "Type in"})),
                }),
            }),
        }),
    }),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "Help")}),
}));

// The times are read as the computation reads them: the leading number, 0 without one; so
// "50&80" counts as 50.
double Number(const CString& text) { return std::atof(text.c_str()); }
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// Only the two option buttons and Help have handlers; the check boxes and time lists take effect
// only through the data exchange on OK.
BEGIN_MESSAGE_MAP(CUserDefinedSettingsDlg, CDialog)
    ON_BN_CLICKED(IDC_STRENGTH_OPTIONS, OnStrengthOptions)
    ON_BN_CLICKED(IDC_SPEECH_OPTIONS, OnSpeechOptions)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

CUserDefinedSettingsDlg::CUserDefinedSettingsDlg(CTaveloView* view) : CDialog(IDD, view), m_pView(view) {}

// Limits and times are compared as numbers taken from their text. For example, lower "-20" with
// upper "-5" passes all three limit tests, while lower "0" fails the first of them, "lower < 0".
bool CUserDefinedSettingsDlg::Validate()
{
    struct Check {
        bool ok;
        const char* message;
    };
    // Both limits are read once because three of the checks use them.
    const double lower = Number(m_strTxxLower);
    const double upper = Number(m_strTxxUpper);
    // Each entry pairs a condition with the message shown when it fails. A time left as "Type in"
    // reads as 0 and fails its "> 0" test.
    const Check checks[] = {
        {Number(m_strClarityEarly) > 0, "Please enter a valid clarity early time"},
        {Number(m_strDefinitionEarly) > 0, "Please enter a valid definition early time"},
        {Number(m_strIaccEarly) > 0, "Please enter a valid IACC early time"},
        {Number(m_strIaccLate) > 0, "Please enter a valid IACC late time"},
        {Number(m_strLfDirect) > 0, "Please enter a valid lateral fraction direct time"},
        {Number(m_strLfEarly) > 0, "Please enter a valid lateral fraction early time"},
        {lower < 0, "Please enter a lower limit user defined reverbration time less than zero"},
        {upper <= 0, "Please enter a upper limit user defined \nreverbration time less than or equal to zero"},
        {lower < upper, "The lower limit user defined reverbration time must be less than the upper"},
        {Number(m_strSupportDirect) > 0, "Please enter a valid support direct time"},
        {Number(m_strSupportEarly) > 0, "Please enter a valid support early time"},
        {Number(m_strSupportLate) > 0, "Please enter a valid support late time"},
    };
    // Only the first failing check is reported, so a user with several bad fields sees them one at
    // a time across repeated OK presses.
    for (const Check& c : checks) {
        if (!c.ok) {
            AfxMessageBox(c.message);
            return false;
        }
    }
    return true;
}

// Validate must come after every exchange call so that it sees the texts just read from the
// controls.
void CUserDefinedSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_CLARITY, m_bClarity);
    DDX_Check(pDX, IDC_DEFINITION, m_bDefinition);
    DDX_Check(pDX, IDC_EDT, m_bEdt);
    DDX_Check(pDX, IDC_STRENGTH, m_bStrength);
    DDX_Check(pDX, IDC_IACC_EARLY, m_bIaccEarly);
    // DDX_CBEditText exchanges the edit text of the drop-down list rather than a selected index,
    // so typed values are kept.
    DDX_CBEditText(pDX, IDC_CLARITY_EARLY, m_strClarityEarly);
    DDX_CBEditText(pDX, IDC_DEFINITION_EARLY, m_strDefinitionEarly);
    DDX_CBEditText(pDX, IDC_IACC_EARLY_TIME, m_strIaccEarly);
    DDX_Check(pDX, IDC_IACC_LATE, m_bIaccLate);
    DDX_CBEditText(pDX, IDC_IACC_LATE_TIME, m_strIaccLate);
    DDX_Check(pDX, IDC_IACC_TOTAL, m_bIaccTotal);
    DDX_Check(pDX, IDC_LF, m_bLf);
    DDX_Check(pDX, IDC_LFC, m_bLfc);
    DDX_CBEditText(pDX, IDC_LF_DIRECT, m_strLfDirect);
    DDX_CBEditText(pDX, IDC_LF_EARLY, m_strLfEarly);
    DDX_Check(pDX, IDC_LG, m_bLg);
    DDX_Check(pDX, IDC_TXX, m_bTxx);
    DDX_CBEditText(pDX, IDC_TXX_LOWER, m_strTxxLower);
    DDX_CBEditText(pDX, IDC_TXX_UPPER, m_strTxxUpper);
    DDX_Check(pDX, IDC_SUPPORT, m_bSupport);
    DDX_CBEditText(pDX, IDC_SUPPORT_DIRECT, m_strSupportDirect);
    DDX_CBEditText(pDX, IDC_SUPPORT_EARLY, m_strSupportEarly);
    DDX_CBEditText(pDX, IDC_SUPPORT_LATE, m_strSupportLate);
    DDX_Check(pDX, IDC_T30, m_bT30);
    DDX_Check(pDX, IDC_CENTRE_TIME, m_bCentreTime);
    DDX_Check(pDX, IDC_SPEECH, m_bSpeech);
    DDX_CBEditText(pDX, IDC_LG_LATE, m_strLgLate);
    // Validation runs only in the save direction; filling the controls never shows a message. Fail
    // aborts the save exchange once the message has been shown.
    if (pDX->m_bSaveAndValidate && !Validate())
        pDX->Fail();
}

bool CUserDefinedSettingsDlg::OnInitDialog()
{
    // The base call runs first, so the boxes already show the member values by the time they are
    // enabled or greyed.
    CDialog::OnInitDialog();
    // The list holds all fifteen check boxes of the template. The Options buttons and time lists
    // stay enabled either way.
    for (int id : {IDC_CLARITY, IDC_DEFINITION, IDC_EDT, IDC_STRENGTH, IDC_IACC_EARLY, IDC_IACC_LATE, IDC_IACC_TOTAL,
                   IDC_LF, IDC_LG, IDC_TXX, IDC_SUPPORT, IDC_T30, IDC_CENTRE_TIME, IDC_SPEECH, IDC_LFC})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(m_bParameterChoice);
    return true;
}

void CUserDefinedSettingsDlg::OnStrengthOptions()
{
    // Without a view the button does nothing. After OK in the strength dialog, the view checks
    // whether the setup has changed.
    if (m_pView && m_pView->RunDialog(kStrengthTemplate) == IDOK)
        m_pView->CheckSetupModified();
}

void CUserDefinedSettingsDlg::OnSpeechOptions()
{
    // The extra argument makes the speech dialog opened from here leave out its EDT and Definition
    // boxes. Otherwise this works the same as the strength button.
    if (m_pView && m_pView->RunDialog(kSpeechTemplate, kSpeechWithoutEdtAndDefinition) == IDOK)
        m_pView->CheckSetupModified();
}

// Help opens topic kHelpTopic with this dialog as its owner.
void CUserDefinedSettingsDlg::OnHelp() { ShowHelpTopic(kHelpTopic, this); }
