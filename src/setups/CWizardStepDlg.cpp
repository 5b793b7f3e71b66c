/*
 * Models one wizard step, both as a stored record and as its own window. Three parallel vectors
 * hold the step's languages, titles and texts under one index, and the user language picks which
 * entry is shown or edited. The record is read and written by ReadSetup/WriteSetup, while
 * per-language texts travel through ReadLanguageText/WriteLanguageText. Edit runs the window
 * modally with the settings visible. Show runs it modally when the program is locked, otherwise
 * modelessly. In run mode the buttons set m_nExitCode and close the window. PostNcDestroy then
 * queues the closed step with the owning wizard unless m_bQuiet is set.
 */
#include "setups/CWizardStepDlg.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <istream>
#include <ostream>
#include <unistd.h>

#include "chart/ui/ChartWidget.h"
#include "core/FileUtilities.h"
#include "core/InvalidConfigFileException.h"
#include "core/SetupLines.h"
#include "core/ui/ShowHelpTopic.h"
#include "framework/CComboBox.h"
#include "framework/CDataExchange.h"
#include "framework/CDialogTemplate.h"
#include "framework/CEdit.h"
#include "framework/CFileDialog.h"
#include "framework/DesktopOpener.h"
#include "platform/ProfileStore.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"
#include "setups/CMeasWizard.h"
#include "setups/CSetupDlg.h"
#include "setups/SetupsHost.h"
#include "setups/WizardHost.h"
#include "setups/WizardText.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CWizardStepDlg;
// One layout serves both modes; ShowModeControls hides the settings group and OK/Cancel/Help in
// run mode and the navigation buttons in edit mode.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Wizard step", {
    rc::ROW({
        rc::CONTROL(D::IDC_PICTURE, ChartWidget::kWindowClass, 0, 36),
        rc::COLUMN({
            rc::EDITTEXT(D::IDC_TITLE, ES_AUTOHSCROLL, 40),
            rc::EDITTEXT(D::IDC_TEXT, ES_MULTILINE | ES_WANTRETURN, 40),
            rc::HIDDEN(rc::CONTROL(D::IDC_TEXT_PICTURE, ChartWidget::kWindowClass, 0, 40)),
        }),
    }),
    rc::ROW({
        rc::LTEXT(D::IDC_LANGUAGE_LABEL, "Language:"),
        rc::COMBOBOX(D::IDC_LANGUAGE, CBS_DROPDOWNLIST, {}, 12),
        rc::STRETCH(),
        rc::PUSHBUTTON(D::IDC_STEP_HELP, "&Help"),
        rc::PUSHBUTTON(D::IDC_EXIT, "&Exit"),
        rc::PUSHBUTTON(D::IDC_TOP, "<< &Top"),
        rc::PUSHBUTTON(D::IDC_BACK, "< &Back"),
        rc::DEFPUSHBUTTON(D::IDC_NEXT, "&Next >"),
    }),
    rc::GROUPBOX("Settings", {
        rc::FORM({
            rc::FIELD(rc::LTEXT(D::IDC_FOLDER_LABEL, "Image folder:"), rc::EDITTEXT(D::IDC_FOLDER, ES_AUTOHSCROLL | ES_READONLY, 50)),
            rc::FIELD(rc::LTEXT(D::IDC_IMAGE_LABEL, "Image:"), rc::COMBOBOX(D::IDC_IMAGE, CBS_DROPDOWNLIST, {}, 24)),
            rc::FIELD(rc::LTEXT(D::IDC_AFTER_NEXT_LABEL, "On 'Next >':"),
                      rc::COMBOBOX(D::IDC_AFTER_NEXT, CBS_DROPDOWNLIST,
                                   {"Start measurement", "Display next wizard step immediately", "Wait for user to measure"}, 24)),
            rc::FIELD(rc::LTEXT(D::IDC_HELP_LABEL, "On 'Help':"),
                      rc::ROW({rc::EDITTEXT(D::IDC_HELP_REF, ES_AUTOHSCROLL, 30), rc::PUSHBUTTON(D::IDC_OPEN, "&Open"),
                               rc::PUSHBUTTON(D::IDC_TEST, "&Test")})),
            rc::FIELD(rc::LTEXT(D::IDC_COUNT_LABEL, "No. of meas. before next wizard step:"),
                      rc::EDITTEXT(D::IDC_COUNT, ES_NUMBER, 5)),
        }),
        rc::AUTOCHECKBOX(D::IDC_LOCK, "Lock program while wizard is shown"),
        rc::AUTOCHECKBOX(D::IDC_SHOW, "Show this wizard step"),
    }, D::IDC_SETTINGS),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
}));

// Entry 0 of the image combo. It stands for an empty m_strPicture and is never stored as a file
// name.
constexpr const char* kNoPicture = "<No picture>";
// Screen position of the last step window closed by OnOK; -1 means none yet, and
// ResetStepWindowPosition puts both back to -1.
int g_lastLeft = -1, g_lastTop = -1;

CString replaced(CString s, const char* from, const char* to)
{
    s.Replace(from, to);
    return s;
}

CString bracketsToParentheses(const CString& s) { return replaced(replaced(s, "[", "("), "]", ")"); }

bool hasBrackets(const CString& s) { return s.Find('[') >= 0 || s.Find(']') >= 0; }

// Anything that is not a regular file counts as executable, so it is refused too. Otherwise the
// extension is compared without case, and a file with execute permission counts as well.
bool isExecutableOrLauncher(const std::string& path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return true;
    const std::string ext = std::filesystem::path(path).extension().string();
    std::string lower = ext;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    if (lower == ".desktop" || lower == ".sh" || lower == ".exe" || lower == ".bat" || lower == ".cmd")
        return true;
    return ::access(path.c_str(), X_OK) == 0;
}

bool isWebAddress(const CString& reference)
{
    std::string lower = reference.str();
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    for (const char* scheme : {"http://", "https://", "ftp://", "mailto:"})
        if (lower.rfind(scheme, 0) == 0)
            return true;
    return false;
}
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CWizardStepDlg, CDialog)
    ON_BN_CLICKED(IDC_NEXT, OnNext)
    ON_BN_CLICKED(IDC_BACK, OnBack)
    ON_BN_CLICKED(IDC_TOP, OnTop)
    ON_BN_CLICKED(IDC_EXIT, OnExit)
    ON_BN_CLICKED(IDC_STEP_HELP, OnStepHelp)
    ON_BN_CLICKED(IDC_TEST, OnStepHelp)
    ON_BN_CLICKED(IDC_OPEN, OnOpenHelpDocument)
    ON_BN_CLICKED(IDHELP, OnHelp)
    ON_CBN_SELCHANGE(IDC_IMAGE, OnImageChanged)
    ON_CBN_SELCHANGE(IDC_AFTER_NEXT, OnAfterNextChanged)
    ON_CBN_SELCHANGE(IDC_LANGUAGE, OnLanguageChanged)
END_MESSAGE_MAP()

CWizardStepDlg::CWizardStepDlg(CWnd* parent) : CDialog(IDD, parent) { ChartWidget::RegisterWindowClass(); }

// Quiet mode is set first so the DestroyWindow below does not queue this object with the wizard.
CWizardStepDlg::~CWizardStepDlg()
{
    // The object goes with its window: nothing may call back into it.
    m_bQuiet = true;
    if (m_hWnd)
        DestroyWindow();
}

// Copies the step's content and settings, not its window, its wizard link or the modal, quiet and
// orphaned flags. The copy therefore starts unattached to any wizard.
CWizardStepDlg* CWizardStepDlg::Clone() const
{
    auto* c = new CWizardStepDlg(m_pParentWnd);
    c->m_languages = m_languages;
    c->m_titles = m_titles;
    c->m_texts = m_texts;
    c->m_strText = m_strText;
    c->m_nAfterNext = m_nAfterNext;
    c->m_bEditMode = m_bEditMode;
    c->m_nPictureMode = m_nPictureMode;
    c->m_bFirstStep = m_bFirstStep;
    c->m_bLastStep = m_bLastStep;
    c->m_nExitCode = m_nExitCode;
    c->m_strPicture = m_strPicture;
    c->m_bShowStep = m_bShowStep;
    c->m_bLockProgram = m_bLockProgram;
    c->m_nMeasRemaining = m_nMeasRemaining;
    c->m_nMeasRequired = m_nMeasRequired;
    c->m_strCaption = m_strCaption;
    c->m_strHelpRef = m_strHelpRef;
    return c;
}

// ---- the step record and the language files ---------------------------------------------------------

bool CWizardStepDlg::WriteSetup(std::ostream& os) const
{
    // The fixed count of 10 tells ReadSetup there are no language triples after the help
    // reference, so count - 10 is 0.
    WriteSetupInt("Guide_SettingsCount", 10, os);
    WriteSetupInt("Guide_MeasurementsCount", m_nMeasRequired, os);
    WriteSetupInt("Guide_EnabledFlag", m_bShowStep, os);
    WriteSetupInt("Guide_AfterNext", m_nAfterNext, os);
    // The record always carries these placeholders; a record with count 10 read back by ReadSetup
    // gets the default language with this title and text.
    WriteSetupString("Guide_Title", "<Untitled>", os);
    WriteSetupEntry("Guide_Text", "<No text>", os);
    WriteSetupString("Guide_Picture", m_strPicture, os);
    // Mode 0 is written as "Stretch" and any other as "Center"; ReadSetup maps "Stretch" back to 0
    // and anything else to 2.
    WriteSetupString("Guide_PictureMode", m_nPictureMode == 0 ? "Stretch" : "Center", os);
    WriteSetupInt("Guide_ShowAsModal", m_bLockProgram, os);
    WriteSetupString("Guide_HelpID", m_strHelpRef, os);
    return !os.bad();
}

bool CWizardStepDlg::ReadSetup(std::istream& is)
{
    using namespace wizard_text;
    // The three vectors are cleared together so they stay the same length whatever the record
    // holds.
    m_languages.clear();
    m_titles.clear();
    m_texts.clear();
    try {
        readKey(is);
        // The count decides whether a help reference follows (count > 8) and how many language
        // values follow (count - 10).
        const long long count = readInt(is);
        readKey(is);
        const long long required = readInt(is);
        // Out-of-range counts are clamped: -5 becomes 0.
        m_nMeasRequired = static_cast<int>(std::clamp<long long>(required, 0, 1000000));
        readKey(is);
        m_bShowStep = static_cast<int>(readInt(is));
        readKey(is);
        // Only the three combo choices 0, 1 and 2 are kept; 7 becomes 2.
        m_nAfterNext = static_cast<int>(std::clamp<long long>(readInt(is), 0, 2));
        readKey(is);
        const CString title = readString(is);
        readKey(is);
        const CString text = readText(is);
        readKey(is);
        m_strPicture = readString(is);
        readKey(is);
        m_nPictureMode = readString(is).CompareNoCase("Stretch") == 0 ? 0 : 2;
        readKey(is);
        m_bLockProgram = static_cast<int>(readInt(is));
        if (count > 8) {
            readKey(is);
            m_strHelpRef = readString(is);
        }
        // With count 10 or less, the single title and text just read become the default language.
        // With count 16, six values follow, read as two triples of language, title and text.
        long long values = count - 10;
        if (values < 1) {
            m_languages = {kDefaultLanguage};
            m_titles = {title};
            m_texts = {toCrLf(text)};
        } else {
            // A triple cut short by the count leaves its title or text empty. A triple whose
            // language is empty is skipped, so the vectors grow together or not at all.
            while (values > 0 && !atEnd(is)) {
                readKey(is);
                const CString language = readString(is);
                --values;
                CString t, x;
                if (values > 0) {
                    readKey(is);
                    t = readString(is);
                    --values;
                }
                if (values > 0) {
                    readKey(is);
                    x = readText(is);
                    --values;
                }
                if (!language.IsEmpty()) {
                    m_languages.push_back(language);
                    m_titles.push_back(t);
                    m_texts.push_back(toCrLf(x));
                }
            }
        }
    } catch (const InvalidConfigFileException&) {
        // A malformed record clears the stream state and reports false; the fields read before the
        // failure keep their new values.
        is.clear();
        return false;
    }
    return !is.bad();
}

void CWizardStepDlg::WriteLanguageText(std::ostream& os, const CString& language) const
{
    // A step without languages still writes both keys, with placeholders, so the language file
    // keeps its line layout.
    if (m_languages.empty()) {
        WriteSetupString("Guide_Title", "<Untitled>", os);
        WriteSetupString("Guide_Text", "<Empty>", os);
        return;
    }
    // An unknown language falls back to index 0. The text is written with LF line ends; reading
    // converts back to CR/LF.
    const int i = std::max(0, LanguageIndex(language));
    WriteSetupString("Guide_Title", m_titles[static_cast<size_t>(i)], os);
    WriteSetupEntry("Guide_Text", wizard_text::toLf(m_texts[static_cast<size_t>(i)]), os);
}

void CWizardStepDlg::ReadLanguageText(std::istream& is, long long lineCount, const CString& language)
{
    using namespace wizard_text;
    // A language the step does not know yet is appended with default title and text before its
    // values are read.
    int i = LanguageIndex(language);
    if (i < 0) {
        m_languages.push_back(language);
        m_titles.push_back(kDefaultTitle);
        m_texts.push_back(kDefaultText);
        i = static_cast<int>(m_languages.size()) - 1;
    }
    CString title, text;
    try {
        readKey(is);
        title = readString(is);
        readKey(is);
        text = readText(is);
    } catch (const InvalidConfigFileException&) {
        // On a read failure the title and text stay empty and are stored as such.
        is.clear();
    }
    m_titles[static_cast<size_t>(i)] = title;
    m_texts[static_cast<size_t>(i)] = toCrLf(text);
    // The title and text used two of lineCount entries; the rest are read and discarded so the
    // stream ends up past this step. With lineCount 5, three entries are skipped.
    for (long long k = 2; k < lineCount && !atEnd(is); ++k) {
        try {
            readKey(is);
            readString(is);
        } catch (const InvalidConfigFileException&) {
            is.clear();
        }
    }
}

// ---- languages ----------------------------------------------------------------------------------------

int CWizardStepDlg::LanguageIndex(const CString& language) const
{
    const auto it = std::find(m_languages.begin(), m_languages.end(), language);
    return it == m_languages.end() ? -1 : static_cast<int>(it - m_languages.begin());
}

CString CWizardStepDlg::GetTitleForLanguage(const CString& language) const
{
    const int i = LanguageIndex(language);
    if (i >= 0)
        return m_titles[static_cast<size_t>(i)];
    // An unknown language shows the first title, or "Undefined" when there are none. GetTitle
    // below returns an empty string in that last case.
    return m_titles.empty() ? CString("Undefined") : m_titles.front();
}

CString CWizardStepDlg::GetTextForLanguage(const CString& language) const
{
    const int i = LanguageIndex(language);
    if (i >= 0)
        return m_texts[static_cast<size_t>(i)];
    return m_texts.empty() ? CString("Undefined") : m_texts.front();
}

void CWizardStepDlg::SetTitleForLanguage(const CString& language, const CString& title)
{
    // Setting text for a language the step lacks does nothing; AddLanguage or SetLanguages must
    // come first.
    if (const int i = LanguageIndex(language); i >= 0)
        m_titles[static_cast<size_t>(i)] = title;
}

void CWizardStepDlg::SetTextForLanguage(const CString& language, const CString& text)
{
    if (const int i = LanguageIndex(language); i >= 0)
        m_texts[static_cast<size_t>(i)] = text;
}

CString CWizardStepDlg::GetTitle(const CString& language) const
{
    const int i = LanguageIndex(language);
    if (i >= 0)
        return m_titles[static_cast<size_t>(i)];
    return m_titles.empty() ? CString() : m_titles.front();
}

CString CWizardStepDlg::GetText(const CString& language) const
{
    const int i = LanguageIndex(language);
    // An unknown language gives an empty text here, unlike GetTextForLanguage.
    return i >= 0 ? m_texts[static_cast<size_t>(i)] : CString();
}

void CWizardStepDlg::AddLanguage(const CString& language)
{
    if (LanguageIndex(language) >= 0)
        return;
    m_languages.push_back(language);
    m_titles.push_back(kDefaultTitle);
    m_texts.push_back(kDefaultText);
}

// Reorders and trims the texts to the given list. An empty list becomes the default language. A
// missing or empty entry takes the first existing value. With {English:"Start", German:"Anfang"},
// the list {German, French} gives titles {"Anfang", "Start"}.
void CWizardStepDlg::SetLanguages(const std::vector<CString>& list)
{
    const std::vector<CString> languages = list.empty() ? std::vector<CString>{kDefaultLanguage} : list;
    std::vector<CString> titles, texts;
    auto pick = [this](const std::vector<CString>& values, const CString& language) {
        const int i = LanguageIndex(language);
        if (i >= 0 && !values[static_cast<size_t>(i)].IsEmpty())
            return values[static_cast<size_t>(i)];
        return values.empty() ? CString() : values.front();
    };
    for (const CString& l : languages) {
        titles.push_back(pick(m_titles, l));
        texts.push_back(pick(m_texts, l));
    }
    m_languages = languages;
    m_titles = titles;
    m_texts = texts;
    // Keeps the user language valid: if the new list lacks it, the first language becomes the user
    // language.
    if (LanguageIndex(GetUserLanguage()) < 0)
        SetUserLanguage(m_languages.front());
}

CString CWizardStepDlg::GetHelpPageName(const CString& helpHome) const
{
    // "IDH_Meas_Levels" becomes helpHome + "measlevels.htm": the prefix goes, underscores and
    // spaces go and the rest is made lower case. Any other reference is returned unchanged.
    if (m_strHelpRef.Left(4) != "IDH_")
        return m_strHelpRef;
    // Held by name: the loop would otherwise walk the text of a temporary already destroyed.
    const CString name = m_strHelpRef.Mid(4);
    std::string rest;
    for (char c : name.str())
        if (c != '_' && c != ' ')
            rest += static_cast<char>(::tolower(static_cast<unsigned char>(c)));
    return helpHome + CString(rest) + ".htm";
}

// ---- running ------------------------------------------------------------------------------------------

void CWizardStepDlg::ResetStepWindowPosition() { g_lastLeft = g_lastTop = -1; }

CString CWizardStepDlg::PicturesFolder() { return CSetupDlg::SetupsRoot() + "Pictures/"; }

// Plain DoModal does nothing and returns IDCANCEL; Edit and Show are the only ways into the modal
// loop, and they set the mode flags around it.
int CWizardStepDlg::DoModal() { return IDCANCEL; }

// The flags are set only while the loop runs, so PostNcDestroy during an edit never reports to the
// wizard.
int CWizardStepDlg::Edit(const CString& language)
{
    SetUserLanguage(language);
    if (!m_pParentWnd)
        m_pParentWnd = WizardHost::Current().MainWindow();
    m_bEditMode = true;
    m_bInModalLoop = true;
    const int result = CDialog::DoModal();
    m_bInModalLoop = false;
    m_bEditMode = false;
    return result;
}

CString CWizardStepDlg::Show(const CString& language)
{
    CString used = language;
    // A language the step lacks falls back to its first language. In the locked case the language
    // used is returned to the caller.
    if (LanguageIndex(used) < 0 && !m_languages.empty())
        used = m_languages.front();
    SetUserLanguage(used);
    // Each showing restarts the count of measurements still needed before the next step.
    m_nMeasRemaining = m_nMeasRequired;
    m_bEditMode = false;
    m_bQuiet = false;
    m_pParentWnd = WizardHost::Current().MainWindow();
    if (m_bLockProgram) {
        m_bInModalLoop = true;
        CDialog::DoModal();
        m_bInModalLoop = false;
        // After the loop the wizard may have given up the step; then the step deletes itself and
        // nothing may touch it afterwards.
        if (m_bOrphaned) {
            // The wizard let go of the step while its loop ran.
            delete this;
            return CString();
        }
        return GetUserLanguage();
    }
    // The modeless window is created only once; a second Show while it is open creates nothing.
    if (!m_hWnd && Create(IDD, m_pParentWnd) && m_hWnd)
        m_hWnd->show();
    return CString();
}

void CWizardStepDlg::SetPosition(CWizardStepDlg* previous, CWizardStepDlg* next, int n, int count, const CString& language)
{
    m_bFirstStep = previous == nullptr;
    m_bLastStep = next == nullptr;
    // The caption uses the setup's file name without folders: "C:\Setups\Bench" with n = 2 and
    // count = 5 gives "Bench Wizard step 3 of 5".
    CString name = SetupsHost::Current().GetMeasSetupName();
    name.Replace("\\", "/");
    if (const int slash = name.ReverseFind('/'); slash >= 0)
        name = name.Mid(slash + 1);
    m_strCaption = name + " Wizard step " + CString::Formatted("%d", n + 1) + " of " + CString::Formatted("%d", count);
    SetUserLanguage(language);
}

bool CWizardStepDlg::OnMeasurementDone()
{
    // Returns false when the step moves on without measuring. Otherwise it counts down to 0 and
    // not below.
    if (m_nAfterNext == NextImmediately)
        return false;
    if (m_nMeasRemaining > 0)
        --m_nMeasRemaining;
    return true;
}

bool CWizardStepDlg::NeedsMoreMeasurements() const { return m_nMeasRemaining > 0 && m_nAfterNext != NextImmediately; }

// Quiet mode keeps PostNcDestroy from queueing the step. A modal step ends its loop with ExitStop;
// a modeless one is destroyed.
void CWizardStepDlg::CloseQuietly()
{
    if (!m_hWnd)
        return;
    m_bQuiet = true;
    if (m_bInModalLoop) {
        m_nExitCode = ExitStop;
        EndDialog(0);
    } else {
        DestroyWindow();
    }
}

void CWizardStepDlg::PostNcDestroy()
{
    // Only a run-mode window closed by the user or by OnOK reaches the wizard. The flag is then
    // reset so a later showing reports normally.
    if (!m_bEditMode && !m_bQuiet && m_pWizard)
        m_pWizard->QueueStepClosed(this);
    m_bQuiet = false;
}

// ---- the window ------------------------------------------------------------------------------------------

void CWizardStepDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PICTURE, m_picture);
    DDX_Control(pDX, IDC_TEXT_PICTURE, m_textPicture);
    const CString language = GetUserLanguage();
    if (!pDX->m_bSaveAndValidate) {
        // On load the fields come from the current language, so a language switch before
        // UpdateData shows that language's text.
        m_strTitleShown = GetTitleForLanguage(language);
        m_strText = wizard_text::toCrLf(GetTextForLanguage(language));
    }
    DDX_Text(pDX, IDC_TITLE, m_strTitleShown);
    DDX_Text(pDX, IDC_TEXT, m_strText);
    DDX_Text(pDX, IDC_COUNT, m_nMeasRequired);
    DDX_Check(pDX, IDC_SHOW, m_bShowStep);
    DDX_Check(pDX, IDC_LOCK, m_bLockProgram);
    DDX_Text(pDX, IDC_HELP_REF, m_strHelpRef);
    // Only an edit stores text. Line ends become CR/LF, a doubled "\r" collapses to one, and
    // brackets become parentheses before the text goes under the current language.
    if (pDX->m_bSaveAndValidate && m_bEditMode) {
        CString text = wizard_text::toCrLf(m_strText);
        text.Replace("\r\r", "\r");
        SetTextForLanguage(language, bracketsToParentheses(text));
        SetTitleForLanguage(language, bracketsToParentheses(m_strTitleShown));
        if (auto* images = static_cast<CComboBox*>(GetDlgItem(IDC_IMAGE))) {
            const int sel = images->GetCurSel();
            const CString picture = sel >= 0 ? images->GetLBText(sel) : CString(kNoPicture);
            // Selecting the sentinel entry clears the picture; with no selection the sentinel is
            // assumed.
            m_strPicture = picture == kNoPicture ? CString() : picture;
        }
        if (auto* after = static_cast<CComboBox*>(GetDlgItem(IDC_AFTER_NEXT)); after && after->GetCurSel() >= 0)
            m_nAfterNext = after->GetCurSel();
    }
}

bool CWizardStepDlg::OnInitDialog()
{
    // The text is set from the user language before the base init runs the data exchange.
    m_strText = wizard_text::toCrLf(GetTextForLanguage(GetUserLanguage()));
    CDialog::OnInitDialog();
    ShowModeControls();
    // Both picture frames are chart controls with axes 1 to 5, the legend hidden and a white
    // panel, so only the image shows.
    for (CChartCtrl* chart : {&m_picture, &m_textPicture}) {
        ChartModel& m = chart->Model();
        for (int a = 1; a <= 5; ++a)
            if (ChartAxis* axis = m.Axis(a))
                axis->visible = false;
        m.legend.visible = false;
        m.panel.color = 0xFFFFFF;
        m.Repaint();
    }
    if (!m_strPicture.IsEmpty())
        ShowPicture(m_picture, PicturesFolder() + m_strPicture);
    auto* language = static_cast<CComboBox*>(GetDlgItem(IDC_LANGUAGE));
    if (m_bEditMode) {
        SetDlgItemText(IDC_FOLDER, PicturesFolder().c_str());
        if (auto* images = static_cast<CComboBox*>(GetDlgItem(IDC_IMAGE))) {
            images->ResetContent();
            for (const CString& f : FindFiles(PicturesFolder() + "*.*")) {
                std::error_code ec;
                if (std::filesystem::is_regular_file(StoredPath::Resolve((PicturesFolder() + f).str()), ec))
                    images->AddString(f.c_str());
            }
            // The sentinel goes in at 0 after the files. The stored picture is then found by a
            // case-insensitive prefix match from index 1 on, or 0 is kept.
            images->InsertString(0, kNoPicture);
            int sel = 0;
            if (!m_strPicture.IsEmpty())
                for (int i = 1; i < images->GetCount(); ++i)
                    if (images->GetLBText(i).Left(m_strPicture.GetLength()).CompareNoCase(m_strPicture) == 0) {
                        sel = i;
                        break;
                    }
            images->SetCurSel(sel);
        }
        if (auto* after = static_cast<CComboBox*>(GetDlgItem(IDC_AFTER_NEXT)))
            after->SetCurSel(std::clamp(m_nAfterNext, 0, 2));
        // Sets the enabled state of the count controls to match the chosen action.
        OnAfterNextChanged();
    } else {
        const bool first = m_bFirstStep;
        for (int id : {IDC_BACK, IDC_TOP})
            if (CWnd* b = GetDlgItem(id))
                b->EnableWindow(!first);
        if (CWnd* help = GetDlgItem(IDC_STEP_HELP))
            help->ShowWindow(m_strHelpRef.IsEmpty() ? SW_HIDE : SW_SHOW);
    }
    // In run mode the last step's Next reads "Finished"; the button still calls OnNext.
    if (m_bLastStep && !m_bEditMode)
        SetDlgItemText(IDC_NEXT, "Finished");
    m_nExitCode = ExitNext;
    SetWindowText(m_bEditMode ? "Wizard step" : m_strCaption.c_str());
    if (language) {
        language->ResetContent();
        for (const CString& l : m_languages)
            language->AddString(l.c_str());
        const CString user = GetUserLanguage();
        // The user language selects its entry by prefix, otherwise the first. The exact entry text
        // then becomes the user language, so later lookups match whole names.
        int sel = language->GetCount() > 0 ? 0 : -1;
        for (int i = 0; i < language->GetCount(); ++i)
            if (!user.IsEmpty() && language->GetLBText(i).Left(user.GetLength()).CompareNoCase(user) == 0) {
                sel = i;
                break;
            }
        if (sel >= 0) {
            language->SetCurSel(sel);
            SetUserLanguage(language->GetLBText(sel));
        }
        // With one language the combo is disabled while editing and hidden with its label while
        // running.
        const bool several = m_languages.size() > 1;
        if (m_bEditMode)
            language->EnableWindow(several);
        else
            for (int id : {IDC_LANGUAGE, IDC_LANGUAGE_LABEL})
                if (CWnd* c = GetDlgItem(id))
                    c->ShowWindow(several ? SW_SHOW : SW_HIDE);
    }
    ShowTextOrPicture();
    // Position: centred over the main window, or where the last step window closed.
    if (m_hWnd) {
        m_hWnd->adjustSize();
        QWidget* main = WizardHost::Current().MainWindow() ? WizardHost::Current().MainWindow()->m_hWnd : nullptr;
        // Run mode reopens where the last step window was closed. Edit mode, or the first step
        // window, is centred on the main window.
        if (!m_bEditMode && g_lastLeft != -1 && g_lastTop != -1)
            m_hWnd->move(g_lastLeft, g_lastTop);
        else if (main)
            m_hWnd->move(main->geometry().center() - QPoint(m_hWnd->width() / 2, m_hWnd->height() / 2));
    }
    if (auto* next = GetDlgItem(IDC_NEXT); next && !m_bEditMode)
        next->SetFocus();
    return false;
}

void CWizardStepDlg::ShowModeControls()
{
    // Everything in the first loop is for editing only; the help-test buttons sit among them.
    const int editShow = m_bEditMode ? SW_SHOW : SW_HIDE;
    for (int id : std::initializer_list<int>{IDC_IMAGE, IDCANCEL, IDOK, IDC_LOCK, IDC_AFTER_NEXT_LABEL, IDC_AFTER_NEXT, IDC_SETTINGS, IDC_IMAGE_LABEL,
                   IDC_COUNT_LABEL, IDC_COUNT, IDC_SHOW, IDC_FOLDER_LABEL, IDC_FOLDER, IDC_HELP_REF, IDC_STEP_HELP,
                   IDC_HELP_LABEL, IDC_OPEN, IDC_TEST, IDHELP})
        if (CWnd* c = GetDlgItem(id))
            c->ShowWindow(editShow);
    const int runShow = m_bEditMode ? SW_HIDE : SW_SHOW;
    for (int id : {IDC_BACK, IDC_NEXT, IDC_TOP, IDC_EXIT})
        if (CWnd* c = GetDlgItem(id)) {
            c->ShowWindow(runShow);
            c->EnableWindow(!m_bEditMode);
        }
    // In run mode the title and text are read-only but stay visible.
    for (int id : {IDC_TITLE, IDC_TEXT})
        if (auto* e = static_cast<CEdit*>(GetDlgItem(id)))
            e->SetReadOnly(!m_bEditMode);
    if (m_bEditMode)
        if (CWnd* help = GetDlgItem(IDC_STEP_HELP))
            help->ShowWindow(SW_HIDE);
}

void CWizardStepDlg::ShowPicture(CChartCtrl& chart, const CString& path)
{
    ChartModel& m = chart.Model();
    // A file that cannot be read leaves the frame empty; no message.
    std::error_code ec;
    const std::string native = StoredPath::Resolve(CString(path).str());
    // The path must resolve to an existing regular file; otherwise the frame is cleared and its
    // picture hidden.
    const bool readable = !path.IsEmpty() && std::filesystem::is_regular_file(native, ec) && FileExists(CString(native));
    m.panel.picturePath = readable ? CString(native) : CString();
    m.panel.pictureMode = m_nPictureMode;
    m.panel.pictureVisible = readable;
    m.Repaint();
}

void CWizardStepDlg::ShowTextOrPicture()
{
    CString text;
    GetDlgItemText(IDC_TEXT, text);
    const CString path = CMeasWizard::StepsFolder(false) + text;
    std::error_code ec;
    // In run mode a single-line text that names an existing file in the steps folder is shown as a
    // picture in place of the title and text.
    const bool picture = !m_bEditMode && !text.IsEmpty() && text.Find('\n') < 0 &&
                         std::filesystem::is_regular_file(StoredPath::Resolve(path.str()), ec) && FileExists(path);
    if (CWnd* chart = GetDlgItem(IDC_TEXT_PICTURE))
        chart->ShowWindow(picture ? SW_SHOW : SW_HIDE);
    if (picture)
        ShowPicture(m_textPicture, path);
    for (int id : {IDC_TITLE, IDC_TEXT})
        if (CWnd* c = GetDlgItem(id))
            c->ShowWindow(picture ? SW_HIDE : SW_SHOW);
}

void CWizardStepDlg::OnOK()
{
    if (m_hWnd) {
        // The position is saved before closing so the next step window opens at the same place.
        const QPoint at = m_hWnd->pos();
        g_lastLeft = at.x();
        g_lastTop = at.y();
    }
    WizardHost::Current().ForgetViewFocus();
    const bool stopped = m_nExitCode == ExitStop;
    const bool last = m_bLastStep;
    const bool locked = m_bLockProgram != 0;
    // A modeless run-mode window just closes; PostNcDestroy reports it to the wizard.
    if (!m_bEditMode && !locked) {
        DestroyWindow();   // tells the wizard, from the event loop
    } else {
        CString title, text;
        GetDlgItemText(IDC_TITLE, title);
        GetDlgItemText(IDC_TEXT, text);
        // With brackets present OK does not close, even after they are converted; the user checks
        // the text and presses OK again.
        if (m_bEditMode && (hasBrackets(title) || hasBrackets(text))) {
            if (AfxMessageBox("Sorry, it is not possible to use brackets('[' or ']') in the text fields.\nDo you want to "
                              "convert them to regular parentheses?",
                              MB_YESNO | MB_ICONEXCLAMATION) == IDYES) {
                SetDlgItemText(IDC_TITLE, bracketsToParentheses(title).c_str());
                SetDlgItemText(IDC_TEXT, bracketsToParentheses(text).c_str());
            }
            return;
        }
        if (!UpdateData(true))
            return;
        EndDialog(IDOK);
    }
    // After the last step or a stop, non-locked runs ask about the sound card setup;
    // AskStoreSoundCardSetup checks the setup name.
    if (!m_bEditMode && (last || stopped) && !locked)
        AskStoreSoundCardSetup();
}

void CWizardStepDlg::OnCancel()
{
    // In run mode Escape or closing the window counts as Next.
    if (m_bEditMode)
        CDialog::OnCancel();
    else
        OnNext();
}

void CWizardStepDlg::AskStoreSoundCardSetup()
{
    CString name = SetupsHost::Current().GetMeasSetupName();
    // Only setups named with the 12-character prefix "Sound Cards_" get the prompt.
    if (name.Left(12) == "Sound Cards_")
        WizardHost::Current().SoundCardChangedPrompt();
}

void CWizardStepDlg::OnNext()
{
    m_nExitCode = ExitNext;
    // The measurement start is posted, so it runs after this step has closed.
    if (m_nAfterNext == StartMeasurement)
        WizardHost::Current().PostStartMeasurement();
    OnOK();
}

void CWizardStepDlg::OnBack()
{
    m_nExitCode = ExitBack;
    OnOK();
}

void CWizardStepDlg::OnTop()
{
    m_nExitCode = ExitTop;
    OnOK();
}

void CWizardStepDlg::Stop()
{
    m_nExitCode = ExitStop;
    OnOK();
}

void CWizardStepDlg::OnExit()
{
    const CString path = WizardHost::Current().GetMeasSetupPath();
    CString value;
    // If the stored setup already has the wizard flag at 0, the step is stopped before the
    // question.
    if (!path.IsEmpty() && FileExists(path) && ReadSetupKeyValue(path, "[Guides_EnabledFlag]", value, 1) &&
        std::atoi(value.c_str()) == 0)
        Stop();
    const int answer = AfxMessageBox("Would you like to start the wizard the next time the setup is loaded?\n\n(If you "
                                     "answer 'No', you can later start the wizard from 'Measurement->Wizard->Start'.)",
                                     MB_YESNOCANCEL | MB_ICONINFORMATION);
    // Cancel leaves both the wizard flag and the setup file unchanged.
    if (answer == IDCANCEL)
        return;
    const bool yes = answer == IDYES;
    if (CMeasWizard* wizard = WizardHost::Current().MainWizard())
        wizard->SetEnabled(yes);
    if (!path.IsEmpty() && FileExists(path))
        SetSetupFileValue(path, "[Guides_EnabledFlag]", yes ? "1" : "0");
    // Disabling the wizard closes the window quietly: the run then ends here.
    if (m_hWnd)
        Stop();
    else if (m_pWizard)
        m_pWizard->SetRunning(false);
}

bool CWizardStepDlg::OpenHelpReference(CWnd* window, const CString& reference)
{
    const CString setups = CSetupDlg::SetupsRoot();
    const CString document = setups + "Docs/" + reference;
    // The lookup is tried only when the reference contains "IDH_" and neither the Docs file nor
    // the reference exists as a file.
    if (reference.Find("IDH_") >= 0 && !FileExists(document) && !FileExists(reference)) {
        // The help map header: "#define IDH_Levels 1200"; the number follows the reference and
        // one separator on the first line that holds it.
        const CString header = setups + "tavelo.h";
        if (!FileExists(header))
            return false;
        std::string text;
        std::vector<std::string> lines;
        ReadTextFileLines(header, lines);
        for (const std::string& l : lines)
            if (const size_t at = l.find(reference.str()); at != std::string::npos) {
                text = l.substr(std::min(l.size(), at + reference.str().size() + 1));
                break;
            }
        // A reference missing from every line leaves the text empty, so atoi gives 0 and the call
        // reports failure.
        const int topic = std::atoi(text.c_str());
        if (topic == 0)
            return false;
        ShowHelpTopic(static_cast<unsigned>(topic), window);
        return true;
    }
    // Only documents and web addresses are opened: a program or a desktop launcher is never run.
    if (FileExists(document)) {
        const std::string native = StoredPath::Resolve(document.str());
        return !isExecutableOrLauncher(native) && LaunchWithDesktop(CString(native));
    }
    if (isWebAddress(reference))
        return LaunchWithDesktop(reference);
    if (FileExists(reference)) {
        const std::string native = StoredPath::Resolve(reference.str());
        return !isExecutableOrLauncher(native) && LaunchWithDesktop(CString(native));
    }
    return false;
}

void CWizardStepDlg::OnStepHelp()
{
    CString reference;
    GetDlgItemText(IDC_HELP_REF, reference);
    // While editing, only the typed reference is used. In run mode an empty field falls back to
    // the stored one.
    if (!m_bEditMode && reference.IsEmpty())
        reference = m_strHelpRef;
    if (!reference.IsEmpty() && OpenHelpReference(this, reference))
        return;
    AfxMessageBox("Please specify a valid help topic identifier, a file to open, or an URL.", MB_OK | MB_ICONEXCLAMATION);
}

void CWizardStepDlg::OnOpenHelpDocument()
{
    const CString folder = CSetupDlg::SetupsRoot() + "Docs/";
    CFileDialog dlg(true, nullptr, nullptr, OFN_HIDEREADONLY, "All files (*.*)|*.*||", this);
    dlg.m_ofn.lpstrTitle = "Select Help Document";
    dlg.m_ofn.lpstrInitialDir = folder;
    if (dlg.DoModal() != IDOK)
        return;
    CString chosen = dlg.GetPathName();
    CString lowerChosen = chosen, lowerFolder = CString(StoredPath::Resolve(folder.str()));
    lowerChosen.MakeLower();
    lowerFolder.MakeLower();
    // A file inside the Docs folder is stored relative to it: with the folder resolving to
    // "/data/Setups/Docs/", a chosen "/data/Setups/Docs/guide/levels.pdf" becomes
    // "guide/levels.pdf". The match ignores case.
    if (const int at = lowerChosen.Find(lowerFolder); at >= 0)
        chosen = chosen.Mid(at + lowerFolder.GetLength());
    SetDlgItemText(IDC_HELP_REF, chosen.c_str());
}

void CWizardStepDlg::OnHelp() { ShowHelpTopic(715, this); }

void CWizardStepDlg::OnImageChanged()
{
    auto* images = static_cast<CComboBox*>(GetDlgItem(IDC_IMAGE));
    if (!images || images->GetCurSel() < 0)
        return;
    const CString name = images->GetLBText(images->GetCurSel());
    // Previews the choice at once; the sentinel clears the frame. The choice reaches m_strPicture
    // only in the save pass of DoDataExchange.
    if (name != kNoPicture) {
        ShowPicture(m_picture, PicturesFolder() + name);
    } else {
        m_picture.Model().panel.pictureVisible = false;
        m_picture.Model().panel.picturePath = CString();
        m_picture.Model().Repaint();
    }
}

void CWizardStepDlg::OnAfterNextChanged()
{
    if (!m_bEditMode)
        return;
    auto* after = static_cast<CComboBox*>(GetDlgItem(IDC_AFTER_NEXT));
    // A measurement count matters only when Next does not skip straight to the next step; without
    // the combo, the count stays enabled.
    const bool counts = !after || after->GetCurSel() != NextImmediately;
    for (int id : {IDC_COUNT, IDC_COUNT_LABEL})
        if (CWnd* c = GetDlgItem(id))
            c->EnableWindow(counts);
}

void CWizardStepDlg::OnLanguageChanged()
{
    auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_LANGUAGE));
    if (!list || list->GetCurSel() < 0)
        return;
    const CString selected = list->GetLBText(list->GetCurSel());
    // While editing, the visible text and title are first stored under the old language so
    // switching loses nothing.
    if (m_bEditMode) {
        CString text, title;
        GetDlgItemText(IDC_TEXT, text);
        GetDlgItemText(IDC_TITLE, title);
        SetTextForLanguage(GetUserLanguage(), wizard_text::toCrLf(text));
        SetTitleForLanguage(GetUserLanguage(), title);
    }
    m_strTitleShown = GetTitleForLanguage(selected);
    m_strText = wizard_text::toCrLf(GetTextForLanguage(selected));
    SetDlgItemText(IDC_TITLE, m_strTitleShown.c_str());
    SetDlgItemText(IDC_TEXT, m_strText.c_str());
    SetUserLanguage(selected);
    ShowTextOrPicture();
}
