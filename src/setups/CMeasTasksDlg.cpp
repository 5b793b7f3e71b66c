/*
 * Runs the modal "Measurement Tasks" dialog and also serves as the reader and writer of the Tasks
 * section of CMeasBarSettings. AttachTo copies the values the settings already hold and registers
 * the dialog for the section, and the destructor unregisters it. Write and Read go through a
 * SetupKeyTable whose rows come from makeRows. The saving choice is not kept in the dialog; it
 * passes straight between the file and the settings' own table. A browsed log file stays in
 * m_strLogFileChosen until the exchange on OK commits it to m_strLogFile.
 */
#include "setups/CMeasTasksDlg.h"

#include <cmath>
#include <ostream>

#include "core/ui/ComboUtilities.h"
#include "core/ui/FilePrompts.h"
#include "core/ui/ShowHelpTopic.h"
#include "framework/CDataExchange.h"
#include "framework/CDialogTemplate.h"
#include "framework/CFileDialog.h"
#include "platform/StoredPath.h"
#include "setups/CMeasBarSettings.h"
#include "setups/SetupKeyTable.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CMeasTasksDlg;
// Several controls are hidden but still exchanged: saving, averaging, max averages and
// intermediate results. The export list's empty third entry is replaced at runtime by
// UpdateAppendItem, and the parameter-set list is filled in OnInitDialog.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Measurement Tasks", {
    rc::GROUPBOX("When performing or opening a measurement", {
        rc::FORM({
            rc::FIELD(rc::LTEXT(IDC_STATIC, "Plotting:"),
                      rc::COMBOBOX(D::IDC_PLOTTING, CBS_DROPDOWNLIST,
                                   {"Do NOT plot", "Plot in active window", "Plot in all windows"}, 24)),
            rc::FIELD(rc::LTEXT(IDC_STATIC, "Memory:"),
                      rc::ROW({rc::COMBOBOX(D::IDC_MEMORY, CBS_DROPDOWNLIST, {"Don't keep", "Keep"}, 12),
                               rc::LTEXT(IDC_STATIC, "unplotted measurements"), rc::STRETCH()})),
            rc::FIELD(rc::HIDDEN(rc::LTEXT(IDC_STATIC, "Saving:")),
                      rc::HIDDEN(rc::COMBOBOX(D::IDC_SAVING, CBS_DROPDOWNLIST,
                                              {"Do NOT auto-save or ask user to save",
                                               "Ask to save before new meas. is started/opened",
                                               "Ask to save after measurement is performed",
                                               "Automatic save using default filename"}))),
            rc::FIELD(rc::LTEXT(IDC_STATIC, "Export data:"),
                      rc::ROW({rc::COMBOBOX(D::IDC_EXPORT, CBS_DROPDOWNLIST, {"Do not export", "To textfile", ""}, 30),
                               rc::PUSHBUTTON(D::IDC_BROWSE_LOG, "&Browse..."),
                               rc::PUSHBUTTON(D::IDC_EXPORT_OPTIONS, "&Options...")})),
            rc::FIELD(rc::AUTOCHECKBOX(D::IDC_CALCULATE, "&Calculate parameters:"),
                      rc::COMBOBOX(D::IDC_PARAMETER_SET, CBS_DROPDOWNLIST, {}, 20)),
        }),
        rc::HIDDEN(rc::AUTOCHECKBOX(D::IDC_PLOT_CHANNELS, "P&lot channel 1 in upper plot and channel 2 in lower plot")),
        rc::HIDDEN(rc::AUTOCHECKBOX(D::IDC_AUTO_SAVE, "&Automatic save after measurement using default filename")),
    }),
    rc::GROUPBOX("When performing a measurement ", {
        rc::AUTOCHECKBOX(D::IDC_RUN_BEFORE, "&Run executable before measurement:"),
        rc::ROW({rc::EDITTEXT(D::IDC_EXE_BEFORE, ES_AUTOHSCROLL, 40), rc::PUSHBUTTON(D::IDC_BROWSE_BEFORE, "&...")}),
        rc::FORM({
            rc::FIELD(rc::LTEXT(IDC_STATIC, "Add delay before starting measurement [sec]:"),
                      rc::ROW({rc::EDITTEXT(D::IDC_DELAY_BEFORE, ES_AUTOHSCROLL, 8), rc::STRETCH()})),
        }),
        rc::AUTOCHECKBOX(D::IDC_LEVELS, "&Display \"Volume and Input Level(s)\" dialog box"),
        rc::AUTOCHECKBOX(D::IDC_RUN_NEW, "A&utomatic start of new measurement after previous"),
        rc::FORM({
            rc::FIELD(rc::LTEXT(IDC_STATIC, "Add delay between measurements [sec]:"),
                      rc::ROW({rc::EDITTEXT(D::IDC_DELAY_BETWEEN, ES_AUTOHSCROLL, 8), rc::STRETCH()})),
        }),
        rc::HIDDEN(rc::AUTOCHECKBOX(D::IDC_AVERAGE, "Average active measurement with previous measurement")),
        rc::HIDDEN(rc::LTEXT(IDC_STATIC, "Max number of averages")),
        rc::HIDDEN(rc::EDITTEXT(D::IDC_AVERAGE_NO)),
        rc::HIDDEN(rc::AUTOCHECKBOX(D::IDC_INTERMEDIATE, "&If averaging, display intermediate results")),
        rc::AUTOCHECKBOX(D::IDC_RUN_AFTER, "&Run executable after measurement:"),
        rc::ROW({rc::EDITTEXT(D::IDC_EXE_AFTER, ES_AUTOHSCROLL, 40), rc::PUSHBUTTON(D::IDC_BROWSE_AFTER, "&...")}),
    }),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
}));

// m_nParameterSet is an index into this list, so the order is part of the stored setting.
const char* const kParameterSets[] = {"User defined", "Speech", "Reverb times", "ISO 3382",
                                      "Stage", "Strength (level)", "Spaciousness"};

// The section's rows in file order; "Post_NotUsed" twice.
SetupKeyTable makeRows()
{
    // Rows are written in this order. Post_SavingOfMeas and Post_PerformPlot default to -1 and
    // Post_DisplLevelInfo to 1, matching the defaults AttachTo reads.
    SetupKeyTable t;
    t.AddInt("Post_NotUsed").AddBool("Post_Average").AddInt("Post_AverageNo").AddInt("Post_NotUsed");
    t.AddBool("Post_RunNew").AddInt("Post_SavingOfMeas", -1).AddInt("Post_MemoryMagagementOfPrevMeas");
    t.AddFloat("Post_DelayBefore").AddFloat("Post_DelayInBetween").AddBool("Post_RunExecutable");
    t.AddString("Post_Executable").AddInt("Post_DisplLevelInfo", 1).AddInt("Post_CalculateRoomAc");
    t.AddInt("Post_PerformPlot", -1).AddInt("Post_ExportData");
    return t;
}

// The sheet's saving choice travels in this section; the settings object keeps it for the sheet.
long long savingChoice(const CMeasBarSettings* settings)
{
    // -1 when the dialog is not attached to any settings.
    return settings ? const_cast<CMeasBarSettings*>(settings)->tasks().Int("Post_SavingOfMeas", -1) : -1;
}
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CMeasTasksDlg, CDialog)
    ON_BN_CLICKED(IDC_CALCULATE, OnCalculateParameters)
    ON_BN_CLICKED(IDC_BROWSE_AFTER, OnBrowseExecutableAfter)
    ON_BN_CLICKED(IDC_BROWSE_BEFORE, OnBrowseExecutableBefore)
    ON_BN_CLICKED(IDC_BROWSE_LOG, OnBrowseLogFile)
    ON_CBN_SELCHANGE(IDC_EXPORT, OnExportChoiceChange)
    ON_BN_CLICKED(IDC_EXPORT_OPTIONS, OnExportOptions)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

CMeasTasksDlg::CMeasTasksDlg(CWnd* parent) : CDialog(IDD, parent) {}

// Detaches so the settings no longer refer to this dialog after it is destroyed.
CMeasTasksDlg::~CMeasTasksDlg()
{
    if (m_pSettings)
        m_pSettings->SetSection(CMeasBarSettings::Tasks, nullptr);
}

// The saving choice is not copied; Write takes it from the settings each time. The dialog
// registers itself only after its fields are filled.
void CMeasTasksDlg::AttachTo(CMeasBarSettings& settings)
{
    // The values the settings held so far become the dialog's, so nothing read before is lost.
    const SetupKeyTable& t = settings.tasks();
    m_bAverage = t.Int("Post_Average") == 1;
    m_nAverageNo = static_cast<unsigned>(t.Int("Post_AverageNo"));
    m_bRunNew = t.Int("Post_RunNew") == 1;
    m_nMemory = static_cast<int>(t.Int("Post_MemoryMagagementOfPrevMeas"));
    m_fDelayBefore = static_cast<float>(t.Double("Post_DelayBefore"));
    m_fDelayInBetween = static_cast<float>(t.Double("Post_DelayInBetween"));
    m_bRunExecutable = t.Int("Post_RunExecutable") == 1;
    m_strExecutable = t.String("Post_Executable");
    m_bDisplayLevels = static_cast<int>(t.Int("Post_DisplLevelInfo", 1));
    m_bCalculateParameters = static_cast<int>(t.Int("Post_CalculateRoomAc"));
    m_nPlotting = static_cast<int>(t.Int("Post_PerformPlot", -1));
    m_nExport = static_cast<int>(t.Int("Post_ExportData"));
    m_pSettings = &settings;
    settings.SetSection(CMeasBarSettings::Tasks, this);
}

// A flag is written as 1 only when it equals exactly 1, otherwise as 0. The two Post_NotUsed rows
// keep the defaults from makeRows.
bool CMeasTasksDlg::Write(std::ostream& os) const
{
    SetupKeyTable t = makeRows();
    t.SetInt("Post_Average", m_bAverage == 1);
    t.SetInt("Post_AverageNo", m_nAverageNo);
    t.SetInt("Post_RunNew", m_bRunNew == 1);
    t.SetInt("Post_SavingOfMeas", savingChoice(m_pSettings));
    t.SetInt("Post_MemoryMagagementOfPrevMeas", m_nMemory);
    t.SetDouble("Post_DelayBefore", m_fDelayBefore);
    t.SetDouble("Post_DelayInBetween", m_fDelayInBetween);
    t.SetInt("Post_RunExecutable", m_bRunExecutable == 1);
    t.SetString("Post_Executable", m_strExecutable);
    t.SetInt("Post_DisplLevelInfo", m_bDisplayLevels);
    t.SetInt("Post_CalculateRoomAc", m_bCalculateParameters);
    t.SetInt("Post_PerformPlot", m_nPlotting);
    t.SetInt("Post_ExportData", m_nExport);
    return t.Write(os);
}

// On a failed read, every field keeps its previous value. The saving choice goes to the settings'
// table only while attached; otherwise it is dropped.
bool CMeasTasksDlg::Read(std::istream& is)
{
    SetupKeyTable t = makeRows();
    if (!t.Read(is))
        return false;
    m_bAverage = t.Int("Post_Average") == 1;
    m_nAverageNo = static_cast<unsigned>(t.Int("Post_AverageNo"));
    m_bRunNew = t.Int("Post_RunNew") == 1;
    if (m_pSettings)
        m_pSettings->tasks().SetInt("Post_SavingOfMeas", t.Int("Post_SavingOfMeas", -1));
    m_nMemory = static_cast<int>(t.Int("Post_MemoryMagagementOfPrevMeas"));
    m_fDelayBefore = static_cast<float>(t.Double("Post_DelayBefore"));
    m_fDelayInBetween = static_cast<float>(t.Double("Post_DelayInBetween"));
    m_bRunExecutable = t.Int("Post_RunExecutable") == 1;
    m_strExecutable = t.String("Post_Executable");
    m_bDisplayLevels = static_cast<int>(t.Int("Post_DisplLevelInfo"));
    m_bCalculateParameters = static_cast<int>(t.Int("Post_CalculateRoomAc"));
    m_nPlotting = static_cast<int>(t.Int("Post_PerformPlot"));
    m_nExport = static_cast<int>(t.Int("Post_ExportData"));
    return true;
}

// Converts to milliseconds, capped at kMaxDelaySeconds and truncated: 2.5 → 2500, 0.0015 → 1.
// Zero, negative and NaN give 0.
unsigned CMeasTasksDlg::DelayMilliseconds(double seconds)
{
    // A setup file may hold any float: a wait past a day, or of NaN, is no wait the user meant.
    if (!std::isfinite(seconds) || seconds <= 0)
        return 0;
    return static_cast<unsigned>(std::min(seconds, kMaxDelaySeconds) * 1000.0);
}

void CMeasTasksDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The combo members are bound before any index is exchanged.
    DDX_Control(pDX, IDC_EXPORT, m_cbExport);
    DDX_Control(pDX, IDC_PARAMETER_SET, m_cbParameterSet);
    DDX_Check(pDX, IDC_AVERAGE, m_bAverage);
    DDX_Check(pDX, IDC_RUN_NEW, m_bRunNew);
    DDX_Text(pDX, IDC_AVERAGE_NO, m_nAverageNo);
    // Max averages is accepted only within 0 to 100000.
    DDV_MinMaxUInt(pDX, m_nAverageNo, 0, 100000);
    DDX_Text(pDX, IDC_DELAY_BEFORE, m_fDelayBefore);
    DDX_Text(pDX, IDC_DELAY_BETWEEN, m_fDelayInBetween);
    DDX_Text(pDX, IDC_EXE_AFTER, m_strExecutable);
    DDX_Check(pDX, IDC_RUN_AFTER, m_bRunExecutable);
    DDX_CBIndex(pDX, IDC_MEMORY, m_nMemory);
    DDX_CBIndex(pDX, IDC_SAVING, m_nSaving);
    DDX_Check(pDX, IDC_LEVELS, m_bDisplayLevels);
    DDX_Check(pDX, IDC_CALCULATE, m_bCalculateParameters);
    // A choice never made (-1) plots in all windows: the list shows that rather than nothing, and
    // the setup keeps -1 until the user picks another entry.
    int plotting = m_nPlotting < 0 ? 2 : m_nPlotting;
    DDX_CBIndex(pDX, IDC_PLOTTING, plotting);
    // A stored -1 with "all windows" left selected stays -1. Picking index 1 stores 1, and a
    // stored 2 stays 2.
    if (pDX->m_bSaveAndValidate && !(m_nPlotting < 0 && plotting == 2))
        m_nPlotting = plotting;
    DDX_Check(pDX, IDC_INTERMEDIATE, m_bIntermediate);
    DDX_CBIndex(pDX, IDC_PARAMETER_SET, m_nParameterSet);
    DDX_CBIndex(pDX, IDC_EXPORT, m_nExport);
    DDX_Check(pDX, IDC_RUN_BEFORE, m_bPreRunExe);
    DDX_Text(pDX, IDC_EXE_BEFORE, m_strPreRunExe);
    // The log file is committed only on the save pass, so closing with Cancel leaves m_strLogFile
    // unchanged.
    if (pDX->m_bSaveAndValidate)
        m_strLogFile = m_strLogFileChosen;
}

bool CMeasTasksDlg::OnInitDialog()
{
    // The parameter sets first, so the exchange can select the one in use.
    if (auto* sets = static_cast<CComboBox*>(GetDlgItem(IDC_PARAMETER_SET))) {
        sets->ResetContent();
        for (const char* name : kParameterSets)
            sets->AddString(name);
    }
    // A negative stored set selects the first entry, "User defined".
    if (m_nParameterSet < 0)
        m_nParameterSet = 0;
    CDialog::OnInitDialog();
    if (auto* sets = static_cast<CComboBox*>(GetDlgItem(IDC_PARAMETER_SET)))
        sets->SetDroppedWidth(GetComboMaxTextWidth(sets));
    OnCalculateParameters();
    // The browse choice starts from the committed file so the append entry names it.
    m_strLogFileChosen = m_strLogFile;
    UpdateAppendItem();
    // Shows the browse or options button that matches the export choice just exchanged.
    OnExportChoiceChange();
    return true;
}

void CMeasTasksDlg::OnCalculateParameters()
{
    if (CWnd* sets = GetDlgItem(IDC_PARAMETER_SET))
        sets->EnableWindow(IsDlgButtonChecked(IDC_CALCULATE) == BST_CHECKED);
}

// Index 2 is deleted and reinserted to change its text, and the selection is restored so a chosen
// "Append" stays selected. The template's three entries make index 2 exist.
void CMeasTasksDlg::UpdateAppendItem()
{
    auto* box = static_cast<CComboBox*>(GetDlgItem(IDC_EXPORT));
    if (!box)
        return;
    const int selected = box->GetCurSel();
    box->DeleteString(2);
    CString text;
    if (m_strLogFileChosen.IsEmpty())
        text = "Append to file - Click browse button to select file.";
    else
        text.Format("Append to \"%s\"", m_strLogFileChosen.c_str());
    box->InsertString(2, text.c_str());
    box->SetDroppedWidth(GetComboMaxTextWidth(box));
    box->SetCurSel(selected);
}

void CMeasTasksDlg::BrowseExecutable(int editId)
{
    // The folder string must outlive DoModal, because lpstrInitialDir points into it.
    const std::string folder = StoredPath::ExpandSetupsMacro(StoredPath::SetupsRoot());
    CFileDialog dlg(true, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    "Executable files (*.exe, *.bat, *.com)|*.exe;*.bat;*.com|All files (*.*)|*.*||", this);
    dlg.m_ofn.lpstrInitialDir = folder.c_str();
    // Cancel leaves the edit unchanged.
    if (dlg.DoModal() == IDOK)
        SetDlgItemText(editId, dlg.GetPathName().c_str());
}

void CMeasTasksDlg::OnBrowseLogFile()
{
    CString chosen;
    // Cancel keeps the earlier choice; a new one stays uncommitted until OK.
    if (!BrowseForFile(false, "Tavelo Log Files (*.txt)|*.txt||", m_strLogFileChosen, chosen,
                       "Select file to export log to", OFN_OVERWRITEPROMPT))
        return;
    m_strLogFileChosen = chosen;
    UpdateAppendItem();
}

// Browse shows only for "Append" (index 2) and Options only for the text file (index 1); no
// selection hides both.
void CMeasTasksDlg::OnExportChoiceChange()
{
    auto* box = static_cast<CComboBox*>(GetDlgItem(IDC_EXPORT));
    const int selected = box ? box->GetCurSel() : -1;
    if (CWnd* browse = GetDlgItem(IDC_BROWSE_LOG))
        browse->ShowWindow(selected == 2 ? SW_SHOW : SW_HIDE);
    if (CWnd* options = GetDlgItem(IDC_EXPORT_OPTIONS))
        options->ShowWindow(selected == 1 ? SW_SHOW : SW_HIDE);
}

void CMeasTasksDlg::OnExportOptions()
{
    // With no callback set, the button does nothing.
    if (onExportOptions)
        onExportOptions();
}

void CMeasTasksDlg::OnHelp() { ShowHelpTopic(695, this); }
