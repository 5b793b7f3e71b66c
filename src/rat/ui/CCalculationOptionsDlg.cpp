/*
 * Runs the calculation options dialog, whose statically registered template lays out the parameter
 * set, bandwidth, microphone, the two measurement channels and the result destinations.
 * DoDataExchange binds the combos and moves the chosen indices and checkbox states to and from the
 * public fields. OnInitDialog then rebuilds the parameter-set list, fills the channel lists from
 * the view's document, and sets the labels and enabling. Selection handlers keep the enabling in
 * step; Settings and Advanced open further dialogs through the view; the Open buttons load a file
 * into one channel list; and a channel change replots that curve.
 */
#include "rat/ui/CCalculationOptionsDlg.h"

#include "core/ui/CTaveloDoc.h"
#include "core/ui/MeasurementCombo.h"
#include "core/ui/ShowHelpTopic.h"
#include "framework/CDialogTemplate.h"
#include "view/CTaveloView.h"
#include "view/PlotViewHost.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CCalculationOptionsDlg;
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Calculation Options", {
    rc::ROW({
        rc::COLUMN({
            rc::GROUPBOX("Parameter(s)", {
                rc::ROW({rc::COMBOBOX(D::IDC_PARAMETER_SET, CBS_DROPDOWNLIST,
                                      {"User defined", "Speech", "Reverb times", "ISO 3382", "Stage",
                                       "Strength (Level)", "Spaciousness"}, 40),
                         rc::PUSHBUTTON(D::IDC_SETTINGS, "Settings...")}),
            }),
            rc::GROUPBOX("Bandwidth", {
                rc::COMBOBOX(D::IDC_BANDWIDTH, CBS_DROPDOWNLIST,
                             {"Octave", "Low-Mid-High", "Broadband", "1/3 Octave (only reverb & strength)"}),
            }),
            rc::GROUPBOX("Microphone type(s)", {
                rc::COMBOBOX(D::IDC_MICROPHONE, CBS_DROPDOWNLIST,
                             {"Single omni-directional", "Dual omni-directional", "Omni-directional and fig-8",
                              "Closely spaced omni pair", "Binaural pair"}),
            }),
        }),
        rc::COLUMN({
            rc::GROUPBOX("Measurement(s)", {
                rc::FORM({
                    rc::FIELD(rc::LTEXT(D::IDC_PRIMARY_LABEL, "Primary:"),
                              rc::ROW({rc::COMBOBOX(D::IDC_PRIMARY, CBS_DROPDOWNLIST, {}, 50),
                                       rc::PUSHBUTTON(D::IDC_OPEN_PRIMARY, "Open...")})),
                    rc::FIELD(rc::LTEXT(D::IDC_SECONDARY_LABEL, "Secondary:"),
                              rc::ROW({rc::COMBOBOX(D::IDC_SECONDARY, CBS_DROPDOWNLIST, {}, 50),
                                       rc::PUSHBUTTON(D::IDC_OPEN_SECONDARY, "Open...")})),
                }),
            }),
            rc::GROUPBOX("Send result to", {
                rc::ROW({rc::AUTOCHECKBOX(D::IDC_TO_POPUP, "&Pop-up window"),
                         rc::AUTOCHECKBOX(D::IDC_TO_TEXT_FILE, "&Text-file")}),
                rc::ROW({rc::AUTOCHECKBOX(D::IDC_TO_CLIPBOARD, "&Clipboard"),
                         rc::AUTOCHECKBOX(D::IDC_TO_PRINTER, "&Printer")}),
            }, D::IDC_SEND_TO_GROUP),
            rc::PUSHBUTTON(D::IDC_ADVANCED, "&Advanced calculation options..."),
        }),
    }),
    rc::AUTOCHECKBOX(D::IDC_DISPLAY_BEFORE, "Display this before calculating parameters"),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "Help")}),
}));

// The positions here are the set codes: kSetUserDefined 0, kSetSpeech 1, kSetStrength 5.
// FillParameterSetCombo replaces the template's list with these names.
const char* const kParameterSets[] = {"User defined",     "Speech", "Reverb times", "ISO 3382", "Stage",
                                      "Strength (level)", "Spaciousness"};

// Skips an id the dialog does not have.
void Enable(CWnd* dlg, int id, bool on)
{
    if (CWnd* w = dlg->GetDlgItem(id))
        w->EnableWindow(on);
}
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CCalculationOptionsDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_MICROPHONE, OnMicrophoneChange)
    ON_CBN_SELCHANGE(IDC_PARAMETER_SET, OnParameterSetChange)
    ON_CBN_SELCHANGE(IDC_PRIMARY, OnPrimaryChange)
    ON_CBN_SELCHANGE(IDC_SECONDARY, OnSecondaryChange)
    ON_BN_CLICKED(IDC_SETTINGS, OnSettings)
    ON_BN_CLICKED(IDC_ADVANCED, OnAdvanced)
    ON_BN_CLICKED(IDC_OPEN_PRIMARY, OnOpenPrimary)
    ON_BN_CLICKED(IDC_OPEN_SECONDARY, OnOpenSecondary)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

CCalculationOptionsDlg::CCalculationOptionsDlg(CTaveloView* view) : CDialog(IDD, view), m_pView(view) {}

// Static, so any parameter-set combo can be filled. The previous selection survives only if it is
// a valid index of the new list; an empty combo (GetCurSel -1) ends on 0.
void CCalculationOptionsDlg::FillParameterSetCombo(CComboBox& combo)
{
    const int selected = combo.GetCurSel();
    combo.ResetContent();
    for (const char* name : kParameterSets)
        combo.AddString(name);
    combo.SetCurSel(selected >= 0 && selected < combo.GetCount() ? selected : 0);
}

// The channel lists' item records are freed before the base class destroys the controls that hold
// them.
bool CCalculationOptionsDlg::DestroyWindow()
{
    FreeMeasurementComboItems(&m_comboPrimary);
    FreeMeasurementComboItems(&m_comboSecondary);
    return CDialog::DestroyWindow();
}

// The controls are bound before the DDX_CBIndex lines, which read and set their selections.
void CCalculationOptionsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BANDWIDTH, m_comboBandwidth);
    DDX_Control(pDX, IDC_MICROPHONE, m_comboMicrophone);
    DDX_Control(pDX, IDC_PARAMETER_SET, m_comboParameterSet);
    DDX_Control(pDX, IDC_PRIMARY, m_comboPrimary);
    DDX_Control(pDX, IDC_SECONDARY, m_comboSecondary);
    DDX_CBIndex(pDX, IDC_BANDWIDTH, m_nBandwidth);
    DDX_CBIndex(pDX, IDC_MICROPHONE, m_nMicrophoneType);
    DDX_Check(pDX, IDC_TO_TEXT_FILE, m_bToTextFile);
    DDX_Check(pDX, IDC_TO_POPUP, m_bToPopup);
    DDX_CBIndex(pDX, IDC_PARAMETER_SET, m_nParameterSet);
    DDX_CBIndex(pDX, IDC_PRIMARY, m_nPrimary);
    DDX_CBIndex(pDX, IDC_SECONDARY, m_nSecondary);
    DDX_Check(pDX, IDC_DISPLAY_BEFORE, m_bDisplayBeforeCalculating);
    DDX_Check(pDX, IDC_TO_CLIPBOARD, m_bToClipboard);
    DDX_Check(pDX, IDC_TO_PRINTER, m_bToPrinter);
}

bool CCalculationOptionsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Runs after the base initialisation has set the selection from m_nParameterSet, which the
    // refill keeps.
    FillParameterSetCombo(m_comboParameterSet);
    FillChannels();
    // The labels and enabling depend on the selections now in the combos, so they are set after
    // the lists are filled.
    OnMicrophoneChange();
    OnParameterSetChange();
    const bool sendTo = !m_bOpenedFromPlotSettings;
    for (int id : {IDC_SEND_TO_GROUP, IDC_TO_POPUP, IDC_TO_TEXT_FILE, IDC_TO_CLIPBOARD, IDC_TO_PRINTER})
        Enable(this, id, sendTo);
    // With the initial time delay plotted from the plot settings, neither microphones nor bands
    // apply.
    const bool bands = !(m_bOpenedFromPlotSettings && m_bPlotsInitialTimeDelay);
    Enable(this, IDC_MICROPHONE, bands);
    // OnParameterSetChange leaves the bandwidth untouched in this case, so it is greyed here.
    if (!bands)
        Enable(this, IDC_BANDWIDTH, false);
    return true;
}

void CCalculationOptionsDlg::FillChannels()
{
    // Without a view the channel lists stay empty; index 0 fills the primary list and 1 the
    // secondary.
    if (!m_pView)
        return;
    FillMainDocChannelCombo(&m_comboPrimary, m_pView->GetTaveloDoc(), m_pView, 0);
    FillMainDocChannelCombo(&m_comboSecondary, m_pView->GetTaveloDoc(), m_pView, 1);
}

void CCalculationOptionsDlg::OnMicrophoneChange()
{
    // Indices follow the template: 0 single omni, 1 dual omni, 2 omni and fig-8, 3 closely spaced
    // pair, 4 binaural. For example, type 2 labels the channels Omni and Fig-8, while type 0 or no
    // selection (-1) greys the secondary as unused.
    const int type = m_comboMicrophone.GetCurSel();
    Enable(this, IDC_SECONDARY, type > 0);
    Enable(this, IDC_OPEN_SECONDARY, type > 0);
    const char* primary = type == 4 ? "Binaural mic:" : "Omni mic:";
    const char* secondary = type <= 0 ? "Not used:" : type == 2 ? "Fig-8 mic:" : type == 4 ? "Binaural mic:" : "Omni mic:";
    if (CWnd* w = GetDlgItem(IDC_PRIMARY_LABEL))
        w->SetWindowText(primary);
    if (CWnd* w = GetDlgItem(IDC_SECONDARY_LABEL))
        w->SetWindowText(secondary);
}

void CCalculationOptionsDlg::OnParameterSetChange()
{
    // The microphone labels and secondary enabling are refreshed along with the set's own
    // enabling.
    OnMicrophoneChange();
    const int set = m_comboParameterSet.GetCurSel();
    // Speech is computed in octave bands only.
    if (!(m_bOpenedFromPlotSettings && m_bPlotsInitialTimeDelay))
        Enable(this, IDC_BANDWIDTH, set != kSetSpeech);
    // Only these three sets have a settings dialog of their own.
    Enable(this, IDC_SETTINGS, set == kSetUserDefined || set == kSetSpeech || set == kSetStrength);
}

void CCalculationOptionsDlg::OnSettings()
{
    if (!m_pView)
        return;
    // Each set with settings maps to its dialog template; any other selection does nothing.
    const int set = m_comboParameterSet.GetCurSel();
    if (set == kSetUserDefined)
        m_pView->RunDialog(kUserDefinedTemplate);
    else if (set == kSetSpeech)
        m_pView->RunDialog(kSpeechTemplate);
    else if (set == kSetStrength)
        m_pView->RunDialog(kStrengthTemplate);
}

void CCalculationOptionsDlg::OnAdvanced()
{
    if (m_pView)
        m_pView->RunDialog(kAdvancedTemplate);
}

void CCalculationOptionsDlg::OpenInto(int curve)
{
    CTaveloDoc* doc = m_pView ? m_pView->GetTaveloDoc() : nullptr;
    if (!doc)
        return;
    // The file is opened for this window's calculation: the other windows leave their plots alone
    // while it opens, and the mode is the user's again afterwards.
    PlotViewHost& host = PlotViewHost::Current();
    // The mode is restored on both the normal and the exceptional path, so a failed open never
    // leaves other windows frozen.
    const int mode = host.WindowUpdateMode();
    host.SetWindowUpdateMode(0);
    try {
        doc->OnFileOpen();
    } catch (...) {
        host.SetWindowUpdateMode(mode);
        throw;
    }
    host.SetWindowUpdateMode(mode);
    // Only the list of the curve that received the file is refilled.
    FillMainDocChannelCombo(curve == 0 ? &m_comboPrimary : &m_comboSecondary, doc, m_pView, curve);
}

void CCalculationOptionsDlg::OnOpenPrimary() { OpenInto(0); }

void CCalculationOptionsDlg::OnOpenSecondary() { OpenInto(1); }

void CCalculationOptionsDlg::OnPrimaryChange()
{
    // Replots only when the selection helper reports that the view's measurement changed.
    if (m_pView && ApplyMeasurementComboSelection(&m_comboPrimary, m_pView, 0, true))
        m_pView->ReplotPlot(0);
}

void CCalculationOptionsDlg::OnSecondaryChange()
{
    if (m_pView && ApplyMeasurementComboSelection(&m_comboSecondary, m_pView, 1, true))
        m_pView->ReplotPlot(1);
}

// Opens this dialog's help topic.
void CCalculationOptionsDlg::OnHelp() { ShowHelpTopic(kHelpTopic, this); }
