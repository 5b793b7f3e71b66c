/*
 * Runs the "Waterfall Settings" dialog over plain member fields that the owner sets before
 * `DoModal` and reads after OK. `OnInitDialog` fills the FFT-size and shift lists, then runs each
 * change handler so that the millisecond texts, enabled fields and mode-specific controls match
 * the loaded values. The mode combo switches between ETF and CSD. In ETF the slice count is
 * derived from the time window and the shift and shown read-only; in CSD it is an editable cycle
 * count kept in `m_nCyclesCSD`. `m_nShownMode` records which of the two the slices field currently
 * shows, so typed cycles are saved before the field is overwritten. The frequency-domain button
 * runs the owner's callback, and the smoothing button opens `m_smoothing`.
 */
#include "plotsettings/CWaterfallSettingsDlg.h"

#include <cstdlib>

#include "core/CAxisType.h"
#include "core/ui/ShowHelpTopic.h"
#include "framework/AfxStrings.h"
#include "framework/CDialogTemplate.h"
#include "platform/AfxNumbers.h"
#include "setups/ComboEditText.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CWaterfallSettingsDlg;
// The FFT-size and shift combos are editable and start with one empty entry, so the sizes added
// later sit at index 1 and above. The handlers depend on this when they skip index 0.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Waterfall Settings", {
    rc::ROW({
        rc::COLUMN({
            rc::GROUPBOX("Axes settings", {rc::FORM({
                rc::FIELD(rc::LTEXT(IDC_STATIC, "Horizontal axis:"),
                          rc::COMBOBOX(D::IDC_XAXIS, CBS_DROPDOWNLIST, {"Hz - Linear", "Hz - Logarithmic"})),
                rc::FIELD(rc::LTEXT(IDC_STATIC, "Vertical axis:"), rc::COMBOBOX(D::IDC_YAXIS, CBS_DROPDOWNLIST, {"Decibels"})),
                rc::FIELD(rc::LTEXT(IDC_STATIC, "Depth axis:"),
                          rc::COMBOBOX(D::IDC_ZAXIS, CBS_DROPDOWNLIST, {"Samples", "Milliseconds", "Meters", "Feet"})),
            })}),
            rc::GROUPBOX("Layout", {
                rc::FORM({rc::FIELD(rc::LTEXT(IDC_STATIC, "Mode:"),
                                    rc::COMBOBOX(D::IDC_LAYOUT_MODE, CBS_DROPDOWNLIST,
                                                 {"Separate lines waterfall ", "Waterfall", "Surface",
                                                  "Spectrogram (ColorGrid)"}))}),
                rc::AUTOCHECKBOX(D::IDC_PERSPECTIVE, "&Increasing z-axis (perspective)"),
                rc::AUTOCHECKBOX(D::IDC_DISPLAY_EACH, "&Display plotting of each slice"),
            }),
            rc::GROUPBOX("ETF/CDS specific parameters", {
                rc::ROW({rc::LTEXT(D::IDC_WINDOW_LABEL, "Window:"),
                         rc::COMBOBOX(D::IDC_WINDOW, CBS_DROPDOWNLIST,
                                      {"Rectangular", "Blackman-Harris", "Hann(ing)/Cosine", "Hamming"})}),
                rc::ROW({rc::LTEXT(D::IDC_FFT_LABEL, "FFT size:"), rc::COMBOBOX(D::IDC_FFT_SIZE, CBS_DROPDOWN, {""}, 8),
                         rc::LTEXT(D::IDC_FFT_EQUALS, "="), rc::EDITTEXT(D::IDC_FFT_MS, ES_READONLY, 6),
                         rc::LTEXT(D::IDC_FFT_MS_UNIT, "[ms]")}),
                rc::AUTOCHECKBOX(D::IDC_CONSTANT_FFT, "&Keep constant FFT size"),
            }),
        }),
        rc::GROUPBOX("General settings", {
            rc::ROW({rc::LTEXT(IDC_STATIC, "Mode:"),
                     rc::COMBOBOX(D::IDC_MODE, CBS_DROPDOWNLIST, {"ETF (Energy Time Frequency)", "CSD (Cumulative Spectral Decay)"})}),
            rc::ROW({rc::LTEXT(IDC_STATIC, "Cycles (number of slices):"), rc::EDITTEXT(D::IDC_SLICES, ES_AUTOHSCROLL, 6)}),
            rc::ROW({rc::LTEXT(IDC_STATIC, "FFT shift:"), rc::COMBOBOX(D::IDC_SHIFT, CBS_DROPDOWN, {""}, 8),
                     rc::LTEXT(IDC_STATIC, "="), rc::EDITTEXT(D::IDC_SHIFT_MS, ES_READONLY, 6), rc::LTEXT(IDC_STATIC, "[ms]")}),
            rc::ROW({rc::LTEXT(IDC_STATIC, "Floor:"),
                     rc::COMBOBOX(D::IDC_FLOOR_TYPE, CBS_DROPDOWNLIST, {"No floor", "Fixed floor:", "Auto floor:"}),
                     rc::EDITTEXT(D::IDC_AUTO_FLOOR, ES_AUTOHSCROLL, 4), rc::LTEXT(IDC_STATIC, "[%]"),
                     rc::EDITTEXT(D::IDC_FLOOR, ES_AUTOHSCROLL, 5), rc::LTEXT(IDC_STATIC, "[dB]")}),
            rc::PUSHBUTTON(D::IDC_FREQ_DOMAIN, "&General frequency domain settings..."),
            rc::ROW({rc::AUTOCHECKBOX(D::IDC_SMOOTHING, "&Use smoothing"), rc::PUSHBUTTON(D::IDC_SMOOTHING_SETTINGS, "&Settings...")}),
            rc::AUTOCHECKBOX(D::IDC_MIC_COMP, "&Apply magn. freq. response mic. compensation"),
            rc::ROW({rc::AUTOCHECKBOX(D::IDC_REFERENCE, "&Reference to slice:"), rc::EDITTEXT(D::IDC_REF_SLICE, ES_AUTOHSCROLL, 5),
                     rc::LTEXT(IDC_STATIC, "="), rc::EDITTEXT(D::IDC_REF_MS, ES_READONLY | WS_DISABLED, 6),
                     rc::LTEXT(IDC_STATIC, "[ms]")}),
            rc::ROW({rc::COMBOBOX(D::IDC_SHIFT_TYPE, CBS_DROPDOWNLIST,
                                  {"No shift or normalization", "Normalize maximum to 0 dB", "Shift level:"}),
                     rc::EDITTEXT(D::IDC_SHIFT_MAGN, ES_AUTOHSCROLL, 5), rc::LTEXT(IDC_STATIC, "[dB]")}),
        }),
    }),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
}));

// Parsing stops at the first non-digit, so "512abc" gives 512 and text with no leading number
// gives 0.
int ToInt(const CString& text) { return static_cast<int>(std::strtol(text.c_str(), nullptr, 10)); }

// The depth axis as the time-axis table names it; a stored index outside the table reads as
// milliseconds, the dialog's own default.
CString DepthAxisName(int zAxis)
{
    const auto& units = CAxisType::TimeAxisUnits();
    // For example, a stored 7 with a shorter table reads as the milliseconds name.
    if (zAxis < 0 || zAxis >= static_cast<int>(units.size()))
        zAxis = CAxisType::MILLISECONDS;
    return units[zAxis].m_strName;
}
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// The size and shift combos are handled on edit change as well as selection change, so the
// millisecond texts follow typing as well as picks from the list.
BEGIN_MESSAGE_MAP(CWaterfallSettingsDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_MODE, OnSelchangeMode)
    ON_CBN_SELCHANGE(IDC_FFT_SIZE, OnFFTSizeChanged)
    ON_CBN_EDITCHANGE(IDC_FFT_SIZE, OnFFTSizeChanged)
    ON_CBN_SELCHANGE(IDC_SHIFT, OnShiftChanged)
    ON_CBN_EDITCHANGE(IDC_SHIFT, OnShiftChanged)
    ON_EN_CHANGE(IDC_REF_SLICE, OnRefSliceChanged)
    ON_CBN_SELCHANGE(IDC_FLOOR_TYPE, OnSelchangeFloorType)
    ON_CBN_SELCHANGE(IDC_SHIFT_TYPE, OnSelchangeShiftType)
    ON_BN_CLICKED(IDC_FREQ_DOMAIN, OnGeneralFrequencyDomainSettings)
    ON_BN_CLICKED(IDC_SMOOTHING_SETTINGS, OnSmoothingSettings)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

CWaterfallSettingsDlg::CWaterfallSettingsDlg(CWnd* parent) : CDialog(IDD, parent), m_smoothing(parent) {}

// The size is parsed as a double, so the range checks in `DoDataExchange` see fractional and
// non-numeric text as it stands. Text with no number reads as 0 and is refused.
double CWaterfallSettingsDlg::SizeOf(const CString& text) { return AfxAtof(text); }

// Returns empty text when the sample rate is not positive. Otherwise it gives milliseconds to two
// decimals; for example, 1024 samples at 48000 Hz gives 1024 × 1000 / 48000 = "21.33".
CString CWaterfallSettingsDlg::SamplesToMsText(int samples) const
{
    if (!(m_dSampleRate > 0))
        return CString();
    CString text;
    text.Format("%4.2f", samples * 1000.0 / m_dSampleRate);
    return text;
}

// Layout mode 3 is the spectrogram entry. There the vertical title names the depth axis, padded
// with leading spaces; every other layout uses "[dB]". The function always returns true.
bool CWaterfallSettingsDlg::GetAxisTitles(CString& x, CString& y) const
{
    x = "Frequency [Hz]";
    y = m_nLayoutMode == 3 ? CString("              ") + DepthAxisName(m_nZAxis) : CString("[dB]");
    return true;
}

bool CWaterfallSettingsDlg::GetDepthAxisTitle(CString& title) const
{
    title = CString("              ") + DepthAxisName(m_nZAxis);
    return true;
}

void CWaterfallSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MODE, m_comboMode);
    DDX_Control(pDX, IDC_FFT_SIZE, m_comboFFTSize);
    DDX_Control(pDX, IDC_SHIFT, m_comboShift);
    DDX_Control(pDX, IDC_FLOOR_TYPE, m_comboFloorType);
    DDX_Control(pDX, IDC_SHIFT_TYPE, m_comboShiftType);
    // Clamping only on load means a stale stored index still selects a valid entry. Floor and
    // shift types may stay at -1, which leaves their combos with no selection.
    if (!pDX->m_bSaveAndValidate) {
        // Stored indices outside the lists show the defaults rather than an empty combo.
        if (m_nXAxis < 0 || m_nXAxis > 1) m_nXAxis = 1;
        if (m_nZAxis < 0 || m_nZAxis > 3) m_nZAxis = 1;
        if (m_nMode < 0 || m_nMode > 1) m_nMode = 0;
        if (m_nWindowType < 0 || m_nWindowType > 3) m_nWindowType = 0;
        if (m_nLayoutMode < 0 || m_nLayoutMode > 3) m_nLayoutMode = 0;
        if (m_nFloorType < -1 || m_nFloorType > 2) m_nFloorType = -1;
        if (m_nShiftType < -1 || m_nShiftType > 2) m_nShiftType = -1;
        // The vertical axis list has a single entry, so the index is forced to 0 on every load.
        m_nYAxis = 0;
    }
    DDX_CBIndex(pDX, IDC_XAXIS, m_nXAxis);
    DDX_CBIndex(pDX, IDC_YAXIS, m_nYAxis);
    DDX_CBIndex(pDX, IDC_ZAXIS, m_nZAxis);
    DDX_CBIndex(pDX, IDC_MODE, m_nMode);
    DDX_CBEditText(pDX, IDC_FFT_SIZE, m_strFFTSize);
    // An FFT size is accepted only in the range (0, 10,000,000]. `Fail` stops the exchange, so OK
    // leaves the dialog open.
    if (pDX->m_bSaveAndValidate) {
        const double size = SizeOf(m_strFFTSize);
        if (!(size > 0) || size > 10000000) {
            AfxMessageBox("Waterfall Error. The FFT size invalid.");
            pDX->Fail();
        }
    }
    DDX_Text(pDX, IDC_FLOOR, m_dFloor);
    DDV_MinMaxDouble(pDX, m_dFloor, -1000, 1000);
    DDX_CBEditText(pDX, IDC_SHIFT, m_strShiftSlices);
    if (pDX->m_bSaveAndValidate) {
        const double shift = SizeOf(m_strShiftSlices);
        // A shift is accepted only in the range (0, 1,000,000]. For example, "0" and "-8" both
        // fail here.
        if (!(shift > 0) || shift > 1000000) {
            AfxMessageBox("Waterfall error. The shift FFT size is invalid.");
            pDX->Fail();
        }
    }
    DDX_CBIndex(pDX, IDC_WINDOW, m_nWindowType);
    DDX_Check(pDX, IDC_DISPLAY_EACH, m_bDisplayEachSlice);
    DDX_CBIndex(pDX, IDC_FLOOR_TYPE, m_nFloorType);
    DDX_Check(pDX, IDC_SMOOTHING, m_bSmoothing);
    DDX_Check(pDX, IDC_PERSPECTIVE, m_bPerspective);
    DDX_Check(pDX, IDC_REFERENCE, m_bReference);
    // The reference slice is limited to 1 through 10000.
    DDX_Text(pDX, IDC_REF_SLICE, m_nRefSliceNr);
    DDV_MinMaxInt(pDX, m_nRefSliceNr, 1, 10000);
    DDX_CBIndex(pDX, IDC_LAYOUT_MODE, m_nLayoutMode);
    DDX_Check(pDX, IDC_MIC_COMP, m_bMicComp);
    // This range check applies on every save, whichever mode the slices field is showing.
    DDX_Text(pDX, IDC_SLICES, m_nSlices);
    DDV_MinMaxInt(pDX, m_nSlices, 0, 2000);
    DDX_Text(pDX, IDC_AUTO_FLOOR, m_nAutoFloorPercentage);
    DDV_MinMaxInt(pDX, m_nAutoFloorPercentage, 0, 100);
    DDX_Text(pDX, IDC_SHIFT_MAGN, m_dShiftMagn);
    DDX_CBIndex(pDX, IDC_SHIFT_TYPE, m_nShiftType);
    DDX_Check(pDX, IDC_CONSTANT_FFT, m_bConstantFFTSize);
}

bool CWaterfallSettingsDlg::OnInitDialog()
{
    // The base call runs first, so the combo members are attached through `DDX_Control` before the
    // lists are added below.
    CDialog::OnInitDialog();
    // The size lists: powers of two after the template's empty first entry, the current texts kept.
    CString fft = m_strFFTSize, shift = m_strShiftSlices;
    // The FFT sizes are 16 through 131072 (14 entries) and the shifts 8 through 131072 (15
    // entries), each doubling the one before.
    for (int n = 16; n <= 131072; n *= 2) {
        CString t;
        t.Format("%d", n);
        m_comboFFTSize.AddString(t);
    }
    for (int n = 8; n <= 131072; n *= 2) {
        CString t;
        t.Format("%d", n);
        m_comboShift.AddString(t);
    }
    m_comboFFTSize.SetWindowText(fft);
    m_comboShift.SetWindowText(shift);
    // Disabled because the vertical axis offers only decibels.
    GetDlgItem(IDC_YAXIS)->EnableWindow(false);
    // The button is enabled only when the owner has supplied a frequency-domain callback.
    GetDlgItem(IDC_FREQ_DOMAIN)->EnableWindow(static_cast<bool>(m_runFreqDomainSettings));
    m_nShownMode = m_nMode;
    // These calls run in this order to derive every dependent field from the control values that
    // were just loaded.
    UpdateSlicesField();
    OnSelchangeFloorType();
    OnFFTSizeChanged();
    OnShiftChanged();
    OnRefSliceChanged();
    UpdateModeControls();
    OnSelchangeShiftType();
    return true;
}

int CWaterfallSettingsDlg::SelectedMode()
{
    const int mode = m_comboMode.GetCurSel();
    // Any selection other than 1, including -1 for none, counts as ETF.
    return mode == 1 ? 1 : 0;
}

void CWaterfallSettingsDlg::UpdateSlicesField()
{
    const int mode = SelectedMode();
    CString text;
    if (mode == 1) {
        text.Format("%d", m_nCyclesCSD);
    } else {
        // The slices that fit the time window; a shift below one sample fits no number.
        CString shiftText;
        m_comboShift.GetWindowText(shiftText);
        // For example, an upper limit of 4800 samples with a shift of 256 gives 4800 / 256 + 1 =
        // 19.75, which is truncated to 19. A shift of 0 or text with no number leaves the field
        // empty.
        const int shift = ToInt(shiftText);
        if (shift >= 1)
            text.Format("%d", static_cast<int>(static_cast<float>(m_nUpperLimitSamples) / static_cast<float>(shift) + 1.0f));
    }
    SetDlgItemText(IDC_SLICES, text);
    // Only the CSD cycle count is typed by the user; in ETF the field shows a derived value and
    // stays disabled.
    GetDlgItem(IDC_SLICES)->EnableWindow(mode == 1);
    m_nShownMode = mode;
}

void CWaterfallSettingsDlg::UpdateModeControls()
{
    // ETF shows the window and FFT-size controls and hides the constant-FFT check box; CSD does
    // the reverse.
    const bool etf = SelectedMode() == 0;
    for (int id : {int(IDC_WINDOW), int(IDC_FFT_SIZE), int(IDC_WINDOW_LABEL), int(IDC_FFT_LABEL), int(IDC_FFT_EQUALS),
                   int(IDC_FFT_MS_UNIT), int(IDC_FFT_MS)})
        if (CWnd* w = GetDlgItem(id))
            w->ShowWindow(etf ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_CONSTANT_FFT)->ShowWindow(etf ? SW_HIDE : SW_SHOW);
}

void CWaterfallSettingsDlg::OnSelchangeMode()
{
    // `m_nShownMode` still holds the mode before the change. Coming from CSD, the cycles typed so
    // far are saved before the field is rewritten.
    if (m_nShownMode == 1) {
        CString text;
        GetDlgItemText(IDC_SLICES, text);
        m_nCyclesCSD = ToInt(text);
    }
    UpdateSlicesField();
    UpdateModeControls();
}

void CWaterfallSettingsDlg::OnOK()
{
    // The cycle count typed in CSD mode is taken only once the values were accepted, so that a
    // refused OK followed by Cancel leaves it as it was.
    const int shownMode = m_nShownMode;
    CString slices;
    GetDlgItemText(IDC_SLICES, slices);
    // If validation fails, the dialog stays open and `m_nCyclesCSD` is left unchanged.
    if (!UpdateData(true))
        return;
    if (shownMode == 1)
        m_nCyclesCSD = ToInt(slices);
    EndDialog(IDOK);
}

void CWaterfallSettingsDlg::OnFFTSizeChanged()
{
    CString text;
    m_comboFFTSize.GetWindowText(text);
    // A pick from the list arrives before the edit shows it.
    const int sel = m_comboFFTSize.GetCurSel();
    // Index 0 is the template's empty entry, and -1 means no pick. In both cases the edit text is
    // used.
    if (sel > 0)
        m_comboFFTSize.GetLBText(sel, text);
    SetDlgItemText(IDC_FFT_MS, SamplesToMsText(ToInt(text)));
}

void CWaterfallSettingsDlg::OnShiftChanged()
{
    CString text;
    m_comboShift.GetWindowText(text);
    const int sel = m_comboShift.GetCurSel();
    if (sel > 0)
        m_comboShift.GetLBText(sel, text);
    SetDlgItemText(IDC_SHIFT_MS, SamplesToMsText(ToInt(text)));
}

void CWaterfallSettingsDlg::OnRefSliceChanged()
{
    CString text;
    GetDlgItemText(IDC_REF_SLICE, text);
    // The slice number typed here is converted as if it were a count of samples.
    SetDlgItemText(IDC_REF_MS, SamplesToMsText(ToInt(text)));
}

void CWaterfallSettingsDlg::OnSelchangeFloorType()
{
    // The percentage edit is enabled only for "Auto floor:" and the dB edit only for "Fixed
    // floor:". No floor and no selection disable both.
    const int type = m_comboFloorType.GetCurSel();
    GetDlgItem(IDC_AUTO_FLOOR)->EnableWindow(type == 2);
    GetDlgItem(IDC_FLOOR)->EnableWindow(type == 1);
}

void CWaterfallSettingsDlg::OnSelchangeShiftType()
{
    // The level edit is enabled only for "Shift level:", index 2.
    GetDlgItem(IDC_SHIFT_MAGN)->EnableWindow(m_comboShiftType.GetCurSel() == 2);
}

void CWaterfallSettingsDlg::OnGeneralFrequencyDomainSettings()
{
    // `m_nMode` is set from the combo before the callback, so the callback sees the mode on
    // screen. It is set again afterwards so it still matches the combo once the callback returns.
    m_nMode = SelectedMode();
    if (m_runFreqDomainSettings)
        m_runFreqDomainSettings();
    m_nMode = SelectedMode();
}

void CWaterfallSettingsDlg::OnSmoothingSettings()
{
    // The flag is set before every run of the smoothing dialog.
    m_smoothing.m_bOpenedFromFreqResponse = true;
    m_smoothing.DoModal();
}

void CWaterfallSettingsDlg::OnHelp() { ShowHelpTopic(kHelpTopic, this); }
