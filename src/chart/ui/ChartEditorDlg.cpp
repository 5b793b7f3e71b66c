/*
 * Dialog editing the chart title, legend, grid and the bottom and left axes. The constructor
 * copies model values into members, DoDataExchange moves them between members and controls, and
 * OnOK runs UpdateData, Validate and Apply in that order, so the model changes only when every
 * field is read and both ranges pass. The minimum and maximum fields are enabled only while their
 * axis is not automatic.
 */
#include "chart/ui/ChartEditorDlg.h"

#include <cmath>
#include <utility>

#include "framework/CDataExchange.h"
#include "framework/CDialogTemplate.h"
#include "framework/MessageMap.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = ChartEditorDlg;
// One axis group; both axes use the same layout with their own control ids.
DlgItem AxisGroup(const char* caption, int title, int automatic, int minimum, int maximum, int log)
{
    return rc::GROUPBOX(caption, {
        rc::FORM({
            rc::FIELD(rc::LTEXT(IDC_STATIC, "Title:"), rc::EDITTEXT(title, ES_AUTOHSCROLL, 24)),
            rc::FIELD(rc::LTEXT(IDC_STATIC, "Minimum:"), rc::EDITTEXT(minimum, ES_AUTOHSCROLL, 12)),
            rc::FIELD(rc::LTEXT(IDC_STATIC, "Maximum:"), rc::EDITTEXT(maximum, ES_AUTOHSCROLL, 12)),
        }),
        rc::AUTOCHECKBOX(automatic, "&Automatic range"),
        rc::AUTOCHECKBOX(log, "&Logarithmic"),
    });
}
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Chart Editor", {
    rc::FORM({rc::FIELD(rc::LTEXT(IDC_STATIC, "Chart &title:"), rc::EDITTEXT(D::IDC_TITLE, ES_AUTOHSCROLL, 30))}),
    rc::ROW({
        AxisGroup("Horizontal axis", D::IDC_BOTTOM_TITLE, D::IDC_BOTTOM_AUTO, D::IDC_BOTTOM_MIN, D::IDC_BOTTOM_MAX,
                  D::IDC_BOTTOM_LOG),
        AxisGroup("Vertical axis", D::IDC_LEFT_TITLE, D::IDC_LEFT_AUTO, D::IDC_LEFT_MIN, D::IDC_LEFT_MAX,
                  D::IDC_LEFT_LOG),
    }),
    rc::ROW({rc::AUTOCHECKBOX(D::IDC_LEGEND, "Show &legend"), rc::AUTOCHECKBOX(D::IDC_GRID, "&Grid lines"),
             rc::STRETCH()}),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel")}),
}));

// A range end to four significant digits, outwards so the data stay inside: an automatic range
// reads 71.29 to 77.32 rather than 71.2907075645484 to 77.3101241330255.
double RoundOutwards(double v, bool up)
{
    // Zero and non-finite values come back unchanged, since log10 would give no usable exponent
    // for them.
    if (v == 0 || !std::isfinite(v))
        return v;
    // Powers of ten as whole numbers (exact), multiplied or divided by, never as 0.1.
    const int k = 3 - static_cast<int>(std::floor(std::log10(std::fabs(v))));
    // For 71.2907 rounded down, k is 2 and 7129.07 floors to 7129, giving 71.29; for 12345.6
    // rounded up, k is -1 and 1234.56 ceils to 1235, giving 12350.
    const double p = std::pow(10.0, std::abs(k));
    const double scaled = k >= 0 ? v * p : v / p;
    const double r = up ? std::ceil(scaled) : std::floor(scaled);
    return k >= 0 ? r / p : r * p;
}

ChartEditorDlg::AxisValues Read(const ChartModel& chart, int index)
{
    const ChartAxis& a = *chart.Axis(index);
    ChartEditorDlg::AxisValues v;
    v.title = a.title;
    v.automatic = a.automatic;
    v.logarithmic = a.logarithmic;
    // An automatic axis shows the range it has now, so switching it off starts from there.
    chart.AxisRange(index, &v.minimum, &v.maximum);
    // Only automatic ranges are rounded; a fixed range is shown as stored.
    if (v.automatic) {
        v.minimum = RoundOutwards(v.minimum, false);
        v.maximum = RoundOutwards(v.maximum, true);
    }
    return v;
}

void Write(ChartModel& chart, int index, const ChartEditorDlg::AxisValues& v)
{
    ChartAxis& a = *chart.Axis(index);
    a.title = v.title;
    a.automatic = v.automatic;
    a.logarithmic = v.logarithmic;
    // An automatic axis keeps its stored limits, so whatever the disabled fields hold is dropped.
    if (!v.automatic) {
        a.minimum = v.minimum;
        a.maximum = v.maximum;
    }
}
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// Both automatic check boxes share one handler that re-enables the range fields.
BEGIN_MESSAGE_MAP(ChartEditorDlg, CDialog)
    ON_BN_CLICKED(IDC_BOTTOM_AUTO, OnAutoChanged)
    ON_BN_CLICKED(IDC_LEFT_AUTO, OnAutoChanged)
END_MESSAGE_MAP()

ChartEditorDlg::ChartEditorDlg(ChartModel& chart, CWnd* parent) : CDialog(IDD, parent), m_chart(chart)
{
    // Text block 22 is the title; only its first line is edited.
    if (const ChartTextBlock* title = chart.TextBlock(22); title && !title->lines.empty())
        m_strTitle = title->lines.front();
    m_bLegend = chart.legend.visible;
    // The grid box shows checked when either axis has grid lines; Apply writes it to both.
    m_bGrid = chart.Axis(ChartAxis::Left)->gridVisible || chart.Axis(ChartAxis::Bottom)->gridVisible;
    m_bottom = Read(chart, ChartAxis::Bottom);
    m_left = Read(chart, ChartAxis::Left);
}

bool ChartEditorDlg::OnInitDialog()
{
    // EnableRanges reads the check boxes, so it runs after the base initialisation.
    CDialog::OnInitDialog();
    EnableRanges();
    return true;
}

void ChartEditorDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_TITLE, m_strTitle);
    DDX_Check(pDX, IDC_LEGEND, m_bLegend);
    DDX_Check(pDX, IDC_GRID, m_bGrid);
    DDX_Text(pDX, IDC_BOTTOM_TITLE, m_bottom.title);
    DDX_Check(pDX, IDC_BOTTOM_AUTO, m_bottom.automatic);
    DDX_Text(pDX, IDC_BOTTOM_MIN, m_bottom.minimum);
    DDX_Text(pDX, IDC_BOTTOM_MAX, m_bottom.maximum);
    DDX_Check(pDX, IDC_BOTTOM_LOG, m_bottom.logarithmic);
    DDX_Text(pDX, IDC_LEFT_TITLE, m_left.title);
    DDX_Check(pDX, IDC_LEFT_AUTO, m_left.automatic);
    DDX_Text(pDX, IDC_LEFT_MIN, m_left.minimum);
    DDX_Text(pDX, IDC_LEFT_MAX, m_left.maximum);
    DDX_Check(pDX, IDC_LEFT_LOG, m_left.logarithmic);
}

void ChartEditorDlg::EnableRanges()
{
    // Reads the check boxes themselves rather than the members, so a click takes effect before any
    // UpdateData.
    const bool bottomFixed = !IsDlgButtonChecked(IDC_BOTTOM_AUTO), leftFixed = !IsDlgButtonChecked(IDC_LEFT_AUTO);
    for (int id : {IDC_BOTTOM_MIN, IDC_BOTTOM_MAX})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(bottomFixed);
    for (int id : {IDC_LEFT_MIN, IDC_LEFT_MAX})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(leftFixed);
}

void ChartEditorDlg::OnAutoChanged() { EnableRanges(); }

bool ChartEditorDlg::Validate()
{
    for (const auto& [values, name] : {std::pair<const AxisValues*, const char*>{&m_bottom, "horizontal"},
                                       std::pair<const AxisValues*, const char*>{&m_left, "vertical"}}) {
        // !(min < max) also rejects equal limits and NaN: 5 to 5 is refused, naming the axis in
        // the message.
        if (!values->automatic && !(values->minimum < values->maximum)) {
            MessageBox(CString::Formatted(kRangeMessage, name).c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        // A log axis cannot show 0 or below.
        if (values->logarithmic && !values->automatic && !(values->minimum > 0)) {
            MessageBox(CString::Formatted(kLogMessage, name).c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
    }
    return true;
}

void ChartEditorDlg::Apply()
{
    ChartTextBlock* title = m_chart.TextBlock(22);
    if (title) {
        // Lines are cleared first, so an empty title leaves the block with no lines.
        title->lines.clear();
        if (!m_strTitle.IsEmpty())
            title->lines.push_back(m_strTitle);
    }
    m_chart.legend.visible = m_bLegend;
    for (int a : {ChartAxis::Left, ChartAxis::Bottom})
        m_chart.Axis(a)->gridVisible = m_bGrid;
    Write(m_chart, ChartAxis::Bottom, m_bottom);
    Write(m_chart, ChartAxis::Left, m_left);
    // One repaint after all changes.
    m_chart.Repaint();
}

void ChartEditorDlg::OnOK()
{
    // UpdateData(true) copies the controls into the members; when it or Validate fails, the dialog
    // stays open and the model is untouched.
    if (!UpdateData(true) || !Validate())
        return;
    Apply();
    EndDialog(IDOK);
}
