/*
 * Builds and runs the parameter plot settings window. A dialog template registered when the
 * program starts lays out the controls, and the message map sends type changes and button clicks
 * to the handlers. DoDataExchange moves the members into the controls and back, and it checks them
 * when they are saved. OnInitDialog enables each outside-settings button only if its callback is
 * set, then sets the band controls to match the loaded type. The three settings buttons only run
 * the std::function callbacks that the owner fills before showing the dialog.
 */
#include "plotsettings/CParameterPlotSettingsDlg.h"

#include "core/ui/ShowHelpTopic.h"
#include "framework/AfxStrings.h"
#include "framework/CDialogTemplate.h"
#include "platform/AfxNumbers.h"
#include "setups/ComboEditText.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CParameterPlotSettingsDlg;
// Third-octave centre frequencies offered by both the start and the end combo. The combos are
// editable, so a user can type a value that is not in the list. ValidateBands only requires the
// number to be above 0.
const std::vector<CString> kBands = {"10", "12.5", "16", "20", "25", "31.5", "40", "50", "62.5", "80", "100", "125",
                                     "160", "200", "250", "315", "400", "500", "630", "800", "1000", "1250", "1600",
                                     "2000", "2500", "3150", "4000", "5000", "6300", "8000", "10000", "12500",
                                     "16000", "20000"};
// The order of the type list sets the index stored in m_nType. It has 14 entries, which matches
// kTypes. Entries 2 to 5 (the linear, dBA, dBB and dBC sums) are the ones OnSelchangeType ties to
// the band range, and the default of 3 is the dBA sum.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Parameter Plot Settings", {
    rc::GROUPBOX("Type of parameter to plot", {
        rc::COMBOBOX(D::IDC_TYPE, CBS_DROPDOWNLIST,
                     {"RMS", "Energy", "Linear sum (1/3 oct.)", "dBA (1/3 oct. sum)", "dBB (1/3 oct. sum)",
                      "dBC (1/3 oct. sum)", "Delay (time of flight)", "THD + N (internal sinusoid)",
                      "THD (internal sinusoid)", "THD + N (external sinusoid)", "Level [fund. frequency]",
                      "Level [# of measurements]", "Polarity", "Level [marker frequency]"}),
    }),
    rc::GROUPBOX("1/3 octave frequency range", {
        rc::ROW({rc::LTEXT(IDC_STATIC, "Start:"), rc::COMBOBOX(D::IDC_OCT_START, CBS_DROPDOWN, kBands, 8),
                 rc::LTEXT(IDC_STATIC, "End:"), rc::COMBOBOX(D::IDC_OCT_END, CBS_DROPDOWN, kBands, 8)}),
        rc::PUSHBUTTON(D::IDC_FREQ_DOMAIN, "&General frequency domain settings..."),
    }),
    rc::GROUPBOX("Time Data processing", {
        rc::AUTOCHECKBOX(D::IDC_USE_TIME_DATA, "&Use Time Data plot type processing"),
        rc::ROW({rc::PUSHBUTTON(D::IDC_TIME_DATA_SETTINGS, "&Time Data plot type settings..."),
                 rc::PUSHBUTTON(D::IDC_TIME_WINDOW, "&General Time Window settings...")}),
    }),
    rc::GROUPBOX("Various", {
        rc::AUTOCHECKBOX(D::IDC_SEVERAL_SLICES, "&Plot in slices with length of time window"),
        rc::AUTOCHECKBOX(D::IDC_SAME_CURVE, "&Add same channel to same curve"),
        rc::ROW({rc::AUTOCHECKBOX(D::IDC_ADD_MARKS, "&Values as Marks, decimals:"),
                 rc::COMBOBOX(D::IDC_MARK_DECIMALS, CBS_DROPDOWNLIST,
                              {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"})}),
    }),
    rc::ROW({rc::LTEXT(IDC_STATIC, "&Polarity-check detection limit [%]:"), rc::EDITTEXT(D::IDC_POLARITY_LIMIT, ES_AUTOHSCROLL, 4)}),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
}));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// Only a type change and the three settings buttons and Help are handled here. OK and Cancel fall
// to CDialog.
BEGIN_MESSAGE_MAP(CParameterPlotSettingsDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_TYPE, OnSelchangeType)
    ON_BN_CLICKED(IDC_TIME_DATA_SETTINGS, OnTimeDataSettings)
    ON_BN_CLICKED(IDC_FREQ_DOMAIN, OnFrequencyDomainSettings)
    ON_BN_CLICKED(IDC_TIME_WINDOW, OnTimeWindowSettings)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

CParameterPlotSettingsDlg::CParameterPlotSettingsDlg(CWnd* parent) : CDialog(IDD, parent) {}

bool CParameterPlotSettingsDlg::ValidateBands()
{
    // Start is checked before end, and the first failure shows one message and stops. Written as
    // "not above 0", the test also rejects a result that is NaN.
    if (!(AfxAtof(m_strOctStart) > 0)) {
        AfxMessageBox("The value for the start octave frequency is invalid.");
        return false;
    }
    if (!(AfxAtof(m_strOctEnd) > 0)) {
        AfxMessageBox("The value for the end octave frequency is invalid.");
        return false;
    }
    return true;
}

int CParameterPlotSettingsDlg::GetMarkDecimals()
{
    // This range is wider than the combo's 0 to 10. A stored 12 is returned here unchanged, but
    // DoDataExchange shows it as 1 when the dialog opens.
    if (m_nMarkDecimals < 0 || m_nMarkDecimals > 15)
        m_nMarkDecimals = 1;
    return m_nMarkDecimals;
}

void CParameterPlotSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // This binds m_comboType. OnSelchangeType reads the current selection through it.
    DDX_Control(pDX, IDC_TYPE, m_comboType);
    // This runs only when loading the controls. It brings stored indices into the combos' ranges
    // before DDX_CBIndex selects them. For example, an m_nMarkDecimals of 11 becomes 1.
    if (!pDX->m_bSaveAndValidate) {
        // A stored type outside the list shows the default rather than no parameter at all.
        if (m_nType < 0 || m_nType >= kTypes)
            m_nType = 3;
        if (m_nMarkDecimals < 0 || m_nMarkDecimals > 10)
            m_nMarkDecimals = 1;
    }
    DDX_CBIndex(pDX, IDC_TYPE, m_nType);
    DDX_CBEditText(pDX, IDC_OCT_END, m_strOctEnd);
    DDX_CBEditText(pDX, IDC_OCT_START, m_strOctStart);
    DDX_Check(pDX, IDC_USE_TIME_DATA, m_bUseTimeDataProcessing);
    DDX_Check(pDX, IDC_SEVERAL_SLICES, m_bSeveralSlices);
    DDX_Check(pDX, IDC_SAME_CURVE, m_bChannelToSameCurve);
    DDX_CBIndex(pDX, IDC_MARK_DECIMALS, m_nMarkDecimals);
    DDX_Check(pDX, IDC_ADD_MARKS, m_bAddMarks);
    // The polarity limit must be from 1 to 100. If it fails, the exchange stops before the band
    // texts are checked.
    DDX_Text(pDX, IDC_POLARITY_LIMIT, m_nPolarityLimit);
    DDV_MinMaxInt(pDX, m_nPolarityLimit, 1, 100);
    // The band check runs only on save, after every field has been read back. Fail ends the
    // exchange, so OK cannot close the dialog while a band text is invalid.
    if (pDX->m_bSaveAndValidate && !ValidateBands())
        pDX->Fail();
}

bool CParameterPlotSettingsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The std::function converts to false when empty. The button is then greyed out instead of
    // doing nothing when clicked.
    GetDlgItem(IDC_TIME_DATA_SETTINGS)->EnableWindow(static_cast<bool>(m_runTimeDataSettings));
    GetDlgItem(IDC_TIME_WINDOW)->EnableWindow(static_cast<bool>(m_runTimeWindowSettings));
    // Run once so that the band controls match the type loaded from m_nType.
    OnSelchangeType();
    // Bad stored band texts are reported when the dialog opens. The result is ignored, so the
    // dialog still opens.
    ValidateBands();
    return true;
}

void CParameterPlotSettingsDlg::OnSelchangeType()
{
    const int type = m_comboType.GetCurSel();
    // For example, choosing "Delay" (index 6) disables both band combos and the frequency-domain
    // button. A selection of -1 (none) also disables them.
    const bool bands = type >= 2 && type <= 5;
    GetDlgItem(IDC_OCT_START)->EnableWindow(bands);
    GetDlgItem(IDC_OCT_END)->EnableWindow(bands);
    // The frequency-domain button needs both a band-sum type and a callback.
    GetDlgItem(IDC_FREQ_DOMAIN)->EnableWindow(bands && static_cast<bool>(m_runFreqDomainSettings));
}

void CParameterPlotSettingsDlg::OnTimeDataSettings()
{
    // The button is disabled when the callback is empty, but the check is kept so that a click can
    // never call an empty function.
    if (m_runTimeDataSettings)
        m_runTimeDataSettings();
}

void CParameterPlotSettingsDlg::OnFrequencyDomainSettings()
{
    // The button can be enabled only with a callback set (see OnSelchangeType). The check still
    // guards the call.
    if (m_runFreqDomainSettings)
        m_runFreqDomainSettings();
}

void CParameterPlotSettingsDlg::OnTimeWindowSettings()
{
    if (m_runTimeWindowSettings)
        m_runTimeWindowSettings();
}

void CParameterPlotSettingsDlg::OnHelp() { ShowHelpTopic(kHelpTopic, this); }
