/*
 * Builds the harmonic distortion dialog and keeps the selected orders and their weights in arrays
 * indexed by harmonic order. OnInitDialog fills the window combo, runs the base exchange, then
 * lists orders 2 to 49 with their selection and a second list with their weights. A click on a
 * weight opens an input box, and the result goes straight into m_nWeight; a copy taken when the
 * dialog opens is put back by OnCancel. OnOK reads the order list's selection into
 * m_bOrderSelected only after the exchange succeeds.
 */
#include "plotsettings/CHarmonicDistortionSettingsDlg.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "core/ui/CInputBoxDlg.h"
#include "core/ui/ShowHelpTopic.h"
#include "framework/CComboBox.h"
#include "framework/CDialogTemplate.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CHarmonicDistortionSettingsDlg;
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Harmonic Distortion Settings", {
    rc::ROW({
        rc::COLUMN({rc::LTEXT(IDC_STATIC, "Harmonics"), rc::LISTBOX(D::IDC_ORDERS, LBS_MULTIPLESEL, 8),
                    rc::PUSHBUTTON(D::IDC_SELECT_ALL, "Select all")}),
        rc::COLUMN({rc::AUTOCHECKBOX(D::IDC_USE_WEIGHTS, "Weights"), rc::LISTBOX(D::IDC_WEIGHTS, 0, 6)}),
        rc::COLUMN({
            rc::HIDDEN(rc::COMBOBOX(D::IDC_WINDOW_TYPE, CBS_DROPDOWNLIST)),
            rc::HIDDEN(rc::COMBOBOX(D::IDC_INTERP, CBS_DROPDOWNLIST, {"Straight line (fast)", "Spline (slow)"})),
            rc::AUTOCHECKBOX(D::IDC_SWEEP_INVERTED, "&Sweep is inverted"),
            rc::AUTOCHECKBOX(D::IDC_DIV_FUNDAMENTAL, "&Divide with fundamental"),
            rc::AUTOCHECKBOX(D::IDC_PLOT_FUNDAMENTAL, "&Plot fundamental"),
            rc::COMBOBOX(D::IDC_FUNDAMENTAL_OPTION, CBS_DROPDOWNLIST,
                         {"Together with HD (harmonic distortion)", "In first plot, HD in second plot"}),
            rc::FORM({
                rc::FIELD(rc::LTEXT(IDC_STATIC, "Frequency resolution [%]:"), rc::EDITTEXT(D::IDC_WIN_LEN, ES_AUTOHSCROLL, 4)),
                rc::FIELD(rc::LTEXT(IDC_STATIC, "Upper frequency [%]:"), rc::EDITTEXT(D::IDC_FREQ_RANGE, ES_AUTOHSCROLL, 4)),
            }),
            rc::STRETCH(),
        }),
    }),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
}));

// Nine names in this order; m_nWindowType is an index into them.
const char* const kWindowNames[] = {"Rectangular", "Blackman-Harris (full)", "Hann(ing)/Cosine (full)",
                                    "Hamming (full)", "Kaiser-Bessel (full)", "Blackman-Harris (half)",
                                    "Hann(ing)/Cosine (half)", "Hamming (half)", "Kaiser-Bessel (half)"};

CString OrderText(int n)
{
    CString t;
    // Example: 2 gives "2nd.", 3 gives "3rd." and 4 gives "4th.".
    t.Format("%d%s", n, n == 2 ? "nd." : (n == 3 ? "rd." : "th."));
    return t;
}
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CHarmonicDistortionSettingsDlg, CDialog)
    ON_BN_CLICKED(IDC_USE_WEIGHTS, OnWeights)
    ON_BN_CLICKED(IDC_PLOT_FUNDAMENTAL, OnPlotFundamental)
    ON_BN_CLICKED(IDC_SELECT_ALL, OnSelectAll)
    ON_LBN_SELCHANGE(IDC_WEIGHTS, OnSetWeight)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

CHarmonicDistortionSettingsDlg::CHarmonicDistortionSettingsDlg(CWnd* parent) : CDialog(IDD, parent)
{
    // Every weight starts at 100, and the backup matches, so a Cancel before any edit restores
    // 100s.
    std::fill(std::begin(m_nWeight), std::end(m_nWeight), 100);
    std::copy(std::begin(m_nWeight), std::end(m_nWeight), std::begin(m_nWeightBackup));
}

int CHarmonicDistortionSettingsDlg::CountSelectedHarmonics() const
{
    // The end pointer is exclusive, so indices 2 to 49 are counted; 0, 1, 50 and 51 never are.
    return static_cast<int>(std::count(m_bOrderSelected + 2, m_bOrderSelected + 50, true));
}

int CHarmonicDistortionSettingsDlg::ParseWeight(const CString& text, int current)
{
    // The power sum divides by the sum of the weights and takes its root: a zero or negative
    // weight would break it, so what is typed is held to the range the prompt names.
    const char* s = text.c_str();
    char* end = nullptr;
    errno = 0;
    // Base 10 reads the leading digits: "35abc" gives 35, "250" gives 100, "0" and "-7" give 1, an
    // overflow saturates and clamps to 100, and "abc" keeps current.
    const long v = std::strtol(s, &end, 10);
    if (end == s)
        return current;
    return static_cast<int>(std::clamp<long>(v, 1, 100));
}

void CHarmonicDistortionSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ORDERS, m_listOrders);
    DDX_Control(pDX, IDC_WEIGHTS, m_listWeights);
    DDX_Check(pDX, IDC_USE_WEIGHTS, m_bUseWeights);
    DDX_CBIndex(pDX, IDC_WINDOW_TYPE, m_nWindowType);
    DDX_Text(pDX, IDC_WIN_LEN, m_nWinLenPercent);
    // Both percentages must be 1-100 before a save passes.
    DDV_MinMaxInt(pDX, m_nWinLenPercent, 1, 100);
    DDX_Check(pDX, IDC_SWEEP_INVERTED, m_bSweepInverted);
    DDX_CBIndex(pDX, IDC_INTERP, m_nInterpType);
    DDX_Check(pDX, IDC_DIV_FUNDAMENTAL, m_bDivWithFundamental);
    DDX_Text(pDX, IDC_FREQ_RANGE, m_nFreqRangePercent);
    DDV_MinMaxInt(pDX, m_nFreqRangePercent, 1, 100);
    DDX_Check(pDX, IDC_PLOT_FUNDAMENTAL, m_bPlotFundamental);
    DDX_CBIndex(pDX, IDC_FUNDAMENTAL_OPTION, m_nPlotFundamentalOption);
}

bool CHarmonicDistortionSettingsDlg::OnInitDialog()
{
    // The names go in before the base OnInitDialog runs the exchange, so the index in
    // m_nWindowType has an entry to select.
    auto* windows = static_cast<CComboBox*>(GetDlgItem(IDC_WINDOW_TYPE));
    for (const char* name : kWindowNames)
        windows->AddString(name);
    CDialog::OnInitDialog();
    for (int n = 2; n <= 49; ++n) {
        const int i = m_listOrders.AddString(OrderText(n));
        // The order list stores n - 2 and the weight list stores n; OnOK adds the 2 back, while
        // OnSetWeight uses the weight list's value as the order directly.
        m_listOrders.SetItemData(i, n - 2);
        m_listOrders.SetSel(i, m_bOrderSelected[n]);
        CString w;
        w.Format("%i", m_nWeight[n]);
        const int j = m_listWeights.AddString(w);
        m_listWeights.SetItemData(j, n);
    }
    // The backup is taken from the weights as they are when the dialog opens.
    std::copy(std::begin(m_nWeight), std::end(m_nWeight), std::begin(m_nWeightBackup));
    // The window type is hidden in the template and disabled here, so its index only passes
    // through the exchange.
    GetDlgItem(IDC_WINDOW_TYPE)->EnableWindow(false);
    // Both are called once so visibility and enabling match the checkboxes set by the exchange.
    OnWeights();
    OnPlotFundamental();
    return true;
}

void CHarmonicDistortionSettingsDlg::OnWeights()
{
    GetDlgItem(IDC_USE_WEIGHTS)->ShowWindow(m_bPowerSum ? SW_SHOW : SW_HIDE);
    // The weights checkbox shows only for a power sum, and the list only when the box is also
    // checked.
    const bool list = m_bPowerSum && IsDlgButtonChecked(IDC_USE_WEIGHTS) == 1;
    GetDlgItem(IDC_WEIGHTS)->ShowWindow(list ? SW_SHOW : SW_HIDE);
}

void CHarmonicDistortionSettingsDlg::OnPlotFundamental()
{
    GetDlgItem(IDC_FUNDAMENTAL_OPTION)->EnableWindow(IsDlgButtonChecked(IDC_PLOT_FUNDAMENTAL) == 1);
}

void CHarmonicDistortionSettingsDlg::OnSelectAll() { m_listOrders.SetSel(-1, true); }

void CHarmonicDistortionSettingsDlg::OnSetWeight()
{
    const int sel = m_listWeights.GetCurSel();
    if (sel < 0)
        return;
    const int order = static_cast<int>(m_listWeights.GetItemData(sel));
    // Orders outside 2 to 51 are skipped, so the index into the weight array stays in bounds.
    if (order < 2 || order >= kOrders)
        return;
    CInputBoxDlg box(this);
    box.m_strCaption = "Set weight";
    box.m_strPrompt = "Weight (integer in the range 1-100):";
    box.m_strValue.Format("%i", m_nWeight[order]);
    if (box.DoModal() != IDOK)
        return;
    m_nWeight[order] = ParseWeight(box.m_strValue, m_nWeight[order]);
    CString w;
    w.Format("%i", m_nWeight[order]);
    // Replacing the text drops the item's data, so the order is set again at the same index.
    m_listWeights.DeleteString(sel);
    m_listWeights.InsertString(sel, w);
    m_listWeights.SetItemData(sel, order);
}

void CHarmonicDistortionSettingsDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    for (int i = 0; i < m_listOrders.GetCount(); ++i) {
        const int n = static_cast<int>(m_listOrders.GetItemData(i)) + 2;
        if (n >= 2 && n <= 49)
            m_bOrderSelected[n] = m_listOrders.GetSel(i) > 0;
    }
    EndDialog(IDOK);
}

void CHarmonicDistortionSettingsDlg::OnCancel()
{
    // Weights edited through the input box are undone here, since they were written straight into
    // m_nWeight.
    std::copy(std::begin(m_nWeightBackup), std::end(m_nWeightBackup), std::begin(m_nWeight));
    CDialog::OnCancel();
}

void CHarmonicDistortionSettingsDlg::OnHelp() { ShowHelpTopic(kHelpTopic, this); }
