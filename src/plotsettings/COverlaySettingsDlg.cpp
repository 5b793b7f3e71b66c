/*
 * Asks how newly added curves combine with existing ones, with a "More" part for statistics and
 * axis placement. The template holds every control, and the dialog shows, hides or enables them
 * instead of moving them; kMoreIds lists the ones the "More" button toggles. Whether that part is
 * open is read from the profile key ShowMoreAddCurve when loading and written back when saving.
 * The buttons for plot type, curve styles, frequency domain and statistics styles only call owner
 * callbacks and do nothing when those are unset.
 */
#include "plotsettings/COverlaySettingsDlg.h"

#include "core/ui/ShowHelpTopic.h"
#include "framework/CComboBox.h"
#include "framework/CDialogTemplate.h"
#include "platform/ProfileStore.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = COverlaySettingsDlg;
const char* const kStatistics[] = {"Mean", "Mean and Spread (STDev.)", "Mean and Spread (Min/Max)", "Add"};
// The caption is empty here; OnInitDialog sets it from m_strCaption.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "", {
    rc::LTEXT(D::IDC_FIRST_LABEL, "When adding new curve(s):"),
    rc::ROW({rc::COMBOBOX(D::IDC_OVERLAY, CBS_DROPDOWNLIST, {"OVERLAY - hold existing curves", "ERASE existing curve(s)"}),
             rc::COMBOBOX(D::IDC_SHOW, CBS_DROPDOWNLIST, {"SHOW - previous curves visible", "SOLO - only active curve visible"})}),
    rc::AUTOCHECKBOX(D::IDC_DISPLAY_BEFORE, "&Display this before adding curve(s)"),
    rc::ROW({rc::PUSHBUTTON(D::IDC_PLOT_TYPE, "Active Plot Type Settings..."),
             rc::PUSHBUTTON(D::IDC_CURVE_STYLES, "Curve Styles and Colors..."),
             rc::PICTURE(D::IDC_FREQ_PICTURE), rc::PUSHBUTTON(D::IDC_FREQ_DOMAIN, "Frequency Domain Settings...")}),
    rc::ROW({rc::PUSHBUTTON(D::IDC_MORE, "&More "), rc::STRETCH()}),
    rc::HIDDEN(rc::LTEXT(D::IDC_ANCHOR, "Advanced (invisible anchor)")),
    rc::ROW({rc::AUTOCHECKBOX(D::IDC_STATISTICS_ON, "&Statistics (auto-update):"),
             rc::COMBOBOX(D::IDC_STATISTICS_TYPE, CBS_DROPDOWNLIST, {kStatistics[0], kStatistics[1], kStatistics[2], kStatistics[3]}),
             rc::COMBOBOX(D::IDC_EXTRA_CURVE, CBS_DROPDOWNLIST, {"No extra"}),
             rc::HIDDEN(rc::COMBOBOX(D::IDC_STATISTICS_WIDTH, CBS_DROPDOWNLIST,
                                     {kStatistics[0], kStatistics[1], kStatistics[2], kStatistics[3], "Tune Equalizer"})),
             rc::PUSHBUTTON(D::IDC_STATISTICS_STYLES, "...")}),
    rc::ROW({rc::LTEXT(D::IDC_HORIZONTAL_AXIS_LABEL, "Horizontal axis:"),
             rc::COMBOBOX(D::IDC_HORIZONTAL_AXIS, CBS_DROPDOWNLIST, {"Top", "Bottom"}),
             rc::LTEXT(D::IDC_VERTICAL_AXIS_LABEL, "Vertical axis:"),
             rc::COMBOBOX(D::IDC_VERTICAL_AXIS, CBS_DROPDOWNLIST, {"Left", "Right"})}),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
}));
// The controls of the "More" part, below the anchor; a label goes with the combo it names.
const int kMoreIds[] = {D::IDC_STATISTICS_ON,   D::IDC_STATISTICS_TYPE,       D::IDC_EXTRA_CURVE,
                        D::IDC_STATISTICS_STYLES, D::IDC_HORIZONTAL_AXIS_LABEL, D::IDC_HORIZONTAL_AXIS,
                        D::IDC_VERTICAL_AXIS_LABEL, D::IDC_VERTICAL_AXIS};
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(COverlaySettingsDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_OVERLAY, ApplyOverlayRule)
    ON_BN_CLICKED(IDC_STATISTICS_ON, ApplyStatisticsRule)
    ON_CBN_SELCHANGE(IDC_STATISTICS_TYPE, ApplyStatisticsLayout)
    ON_BN_CLICKED(IDC_MORE, OnMore)
    ON_BN_CLICKED(IDC_PLOT_TYPE, OnPlotType)
    ON_BN_CLICKED(IDC_CURVE_STYLES, OnCurveStyles)
    ON_BN_CLICKED(IDC_FREQ_DOMAIN, OnFreqDomain)
    ON_BN_CLICKED(IDC_STATISTICS_STYLES, OnStatisticsStyles)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

COverlaySettingsDlg::COverlaySettingsDlg(CWnd* parent) : CDialog(IDD, parent) {}

void COverlaySettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    ProfileStore& profile = ProfileStore::instance();
    if (!pDX->m_bSaveAndValidate)
        m_bShowMore = profile.GetProfileInt("Tavelo", "ShowMoreAddCurve", 0) == 1;
    DDX_Check(pDX, IDC_DISPLAY_BEFORE, m_bDisplayBeforeAdding);
    DDX_CBIndex(pDX, IDC_OVERLAY, m_nOverlayIndex);
    DDX_Text(pDX, IDC_FIRST_LABEL, m_strFirstLabel);
    // The label text is held to at most 1000 characters when saving.
    DDV_MaxChars(pDX, m_strFirstLabel, 1000);
    DDX_CBIndex(pDX, IDC_SHOW, m_nShowIndex);
    DDX_CBIndex(pDX, IDC_HORIZONTAL_AXIS, m_nHorizontalAxis);
    DDX_CBIndex(pDX, IDC_VERTICAL_AXIS, m_nVerticalAxis);
    DDX_Check(pDX, IDC_STATISTICS_ON, m_bStatisticsOn);
    DDX_CBIndex(pDX, IDC_STATISTICS_TYPE, m_nStatisticsType);
    DDX_CBIndex(pDX, IDC_EXTRA_CURVE, m_nExtraCurve);
    if (pDX->m_bSaveAndValidate)
        profile.WriteProfileInt("Tavelo", "ShowMoreAddCurve", m_bShowMore ? 1 : 0);
}

bool COverlaySettingsDlg::OnInitDialog()
{
    // Set before the base init so the exchange writes it into the label; any value the caller put
    // in m_strFirstLabel is replaced.
    m_strFirstLabel = "When adding new curve(s):";
    SetWindowText(m_strCaption);
    for (int id : {int(IDC_FREQ_DOMAIN), int(IDC_FREQ_PICTURE)})
        if (CWnd* w = GetDlgItem(id))
            w->ShowWindow(m_bFrequencyPlot ? SW_SHOW : SW_HIDE);
    CDialog::OnInitDialog();
    // Runs after the base init so the combos hold the exchanged selections and m_bShowMore has
    // been loaded from the profile.
    ApplyStatisticsLayout();
    ApplyOverlayRule();
    ApplyStatisticsRule();
    ShowMorePart();
    return true;
}

void COverlaySettingsDlg::ApplyOverlayRule()
{
    auto* overlay = static_cast<CComboBox*>(GetDlgItem(IDC_OVERLAY));
    if (CWnd* w = GetDlgItem(IDC_SHOW))
        w->EnableWindow(overlay && overlay->GetCurSel() == 0);
}

void COverlaySettingsDlg::ApplyStatisticsRule()
{
    if (CWnd* w = GetDlgItem(IDC_STATISTICS_TYPE))
        w->EnableWindow(IsDlgButtonChecked(IDC_STATISTICS_ON) == 1);
}

void COverlaySettingsDlg::ApplyStatisticsLayout()
{
    // The extra curve belongs to the mean alone; the other kinds leave its room to the type.
    auto* type = static_cast<CComboBox*>(GetDlgItem(IDC_STATISTICS_TYPE));
    if (CWnd* w = GetDlgItem(IDC_EXTRA_CURVE))
        w->ShowWindow(m_bShowMore && type && type->GetCurSel() == 0 ? SW_SHOW : SW_HIDE);
}

void COverlaySettingsDlg::ShowMorePart()
{
    for (int id : kMoreIds)
        if (CWnd* w = GetDlgItem(id))
            w->ShowWindow(m_bShowMore ? SW_SHOW : SW_HIDE);
    // The loop above showed the extra-curve combo unconditionally, so the layout rule is applied
    // again.
    ApplyStatisticsLayout();
    SetDlgItemText(IDC_MORE, m_bShowMore ? "&Less " : "&More ");
}

void COverlaySettingsDlg::OnMore()
{
    // Only the member changes here; the profile is updated on the next saving exchange.
    m_bShowMore = !m_bShowMore;
    ShowMorePart();
}

void COverlaySettingsDlg::OnPlotType()
{
    if (m_onPlotType)
        m_onPlotType();
}

void COverlaySettingsDlg::OnCurveStyles()
{
    if (m_onCurveStyles)
        m_onCurveStyles();
}

void COverlaySettingsDlg::OnFreqDomain()
{
    if (m_onFreqDomain)
        m_onFreqDomain();
}

void COverlaySettingsDlg::OnStatisticsStyles()
{
    if (m_onStatisticsStyles)
        m_onStatisticsStyles();
}

void COverlaySettingsDlg::OnHelp() { ShowHelpTopic(kHelpTopic, this); }
