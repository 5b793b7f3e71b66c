/*
 * Lets the user choose either a curve of the active measurement or statistics over curves of the
 * active plot, with a weight for each curve. OnInitDialog lists the plot's measurement series,
 * preselecting the active ones, beside a weight list whose rows share the curve rows' indices into
 * the caller's weight vector. ApplyEnablingRule enables controls by the chosen kind,
 * OnWeightChange edits one weight, and TakeSelection turns selected rows back into series
 * positions for OK and for erasing.
 */
#include "plotsettings/CAddCurveDlg.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "charts/CPlot.h"
#include "core/ui/CInputBoxDlg.h"
#include "core/ui/ShowHelpTopic.h"
#include "framework/CComboBox.h"
#include "framework/CDialogTemplate.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CAddCurveDlg;
// The radios form one group starting at IDC_ACTIVE_MEASUREMENT, so DDX_Radio gives 0 for the
// active measurement and 1 for statistics; the combo's entries are statistics types 0 to 3.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Add Curve to Active Plot", {
    rc::AUTORADIOBUTTON(D::IDC_ACTIVE_MEASUREMENT, "Curve based on Active measurement ", WS_GROUP),
    rc::ROW({rc::AUTORADIOBUTTON(D::IDC_STATISTICS, "Statistics:"),
             rc::COMBOBOX(D::IDC_STATISTICS_TYPE, CBS_DROPDOWNLIST,
                          {"Mean", "Mean and Spread (STDev.)", "Mean and Spread (Min/Max)", "Add"})}),
    rc::ROW({rc::LTEXT(D::IDC_CURVES_LABEL, "Select curves for calculation"), rc::STRETCH(),
             rc::AUTOCHECKBOX(D::IDC_USE_WEIGHTS, "Weights")}),
    // Widths in characters: a curve's title, and a weight of up to three digits.
    rc::ROW({rc::LISTBOX(D::IDC_CURVES, LBS_EXTENDEDSEL, 40),
             rc::COLUMN({rc::LTEXT(D::IDC_WEIGHTS_LABEL, "Weight"), rc::LISTBOX(D::IDC_WEIGHTS_LIST, 0, 8)})}),
    rc::ROW({rc::PUSHBUTTON(D::IDC_SELECT_ALL, "Select all"), rc::PUSHBUTTON(D::IDC_ERASE_SELECTED, "Erase selected curve(s)")}),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
}));

// Curves of the measurements: helper series (guidelines, limits) and statistics curves are not
// listed, so statistics never take themselves in.
bool IsListedSeries(const ChartSeries& s) { return !CPlot::IsAuxiliarySeriesName(s.name, true); }
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CAddCurveDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_STATISTICS_TYPE, ApplyEnablingRule)
    ON_BN_CLICKED(IDC_USE_WEIGHTS, ApplyEnablingRule)
    ON_BN_CLICKED(IDC_ACTIVE_MEASUREMENT, ApplyEnablingRule)
    ON_BN_CLICKED(IDC_STATISTICS, ApplyEnablingRule)
    ON_LBN_SELCHANGE(IDC_WEIGHTS_LIST, OnWeightChange)
    ON_BN_CLICKED(IDC_SELECT_ALL, OnSelectAll)
    ON_BN_CLICKED(IDC_ERASE_SELECTED, OnEraseSelected)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

CAddCurveDlg::CAddCurveDlg(CPlot* plot, std::vector<double>* weights, CWnd* parent)
    : CDialog(IDD, parent), m_pPlot(plot), m_pWeights(weights)
{
}

double CAddCurveDlg::WeightFromText(const CString& text, double current)
{
    // The statistics divide by the sum of the weights and take roots of weighted sums: zero or
    // negative weights would break them, so what is typed is held to the range the prompt names.
    const char* s = text.c_str();
    char* end = nullptr;
    const double v = std::strtod(s, &end);
    // Nothing parsed (end still at the start), or an infinite or NaN value, keeps the old weight:
    // "abc" and "inf" both return current.
    if (end == s || !std::isfinite(v))
        return current;
    // Examples: "250" gives 100, "0.4" gives 1, and " 37.5" gives 37.5, since strtod skips leading
    // blanks.
    return std::clamp(v, static_cast<double>(kMinWeight), static_cast<double>(kMaxWeight));
}

void CAddCurveDlg::CollectCurveSeries()
{
    m_selected.clear();
    if (!m_pPlot)
        return;
    ChartModel& chart = m_pPlot->Chart();
    for (int i = 0; i < chart.SeriesCount(); ++i)
        if (const ChartSeries* s = chart.Series(i); s && IsListedSeries(*s) && s->active)
            m_selected.push_back(i);
}

void CAddCurveDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_WEIGHTS_LIST, m_listWeights);
    DDX_Control(pDX, IDC_CURVES, m_listCurves);
    DDX_CBIndex(pDX, IDC_STATISTICS_TYPE, m_nStatisticsType);
    DDX_Check(pDX, IDC_USE_WEIGHTS, m_bUseWeights);
    DDX_Radio(pDX, IDC_ACTIVE_MEASUREMENT, m_nCurveKind);
}

bool CAddCurveDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CComboBox* type = static_cast<CComboBox*>(GetDlgItem(IDC_STATISTICS_TYPE));
    // The member starts at -1, which leaves the combo unselected; the first type, Mean, is then
    // chosen.
    if (type && type->GetCurSel() < 0)
        type->SetCurSel(0);
    if (m_pPlot) {
        ChartModel& chart = m_pPlot->Chart();
        for (int i = 0; i < chart.SeriesCount(); ++i) {
            const ChartSeries* s = chart.Series(i);
            if (!s || !IsListedSeries(*s))
                continue;
            const int item = m_listCurves.AddString(s->title.c_str());
            // Rows skip unlisted series, so a row number can differ from the series position; the
            // position is kept as item data for TakeSelection.
            m_listCurves.SetItemData(item, static_cast<std::uintptr_t>(i));
            if (s->active)
                m_listCurves.SetSel(item, true);
        }
    }
    // Weights go by list row, not by series position: row i reads and writes entry i of the
    // caller's vector.
    for (int i = 0; i < m_listCurves.GetCount(); ++i) {
        double w = kMaxWeight;
        if (m_pWeights) {
            if (static_cast<size_t>(i) >= m_pWeights->size())
                m_pWeights->resize(static_cast<size_t>(i) + 1, static_cast<double>(kMaxWeight));
            w = (*m_pWeights)[static_cast<size_t>(i)];
        }
        // Shown truncated to an integer, while an edited weight uses %g: 37.5 reads 37 at first
        // and 37.5 after an edit.
        const int item = m_listWeights.AddString(CString::Formatted("%i", static_cast<int>(w)).c_str());
        m_listWeights.SetItemData(item, static_cast<std::uintptr_t>(i));
    }
    ApplyEnablingRule();
    return true;
}

void CAddCurveDlg::ApplyEnablingRule()
{
    const bool statistics = IsDlgButtonChecked(IDC_STATISTICS) == 1;
    // Weights count only while statistics is chosen, so the active-measurement radio disables both
    // lists and the Weights box.
    const bool weights = statistics && IsDlgButtonChecked(IDC_USE_WEIGHTS) == 1;
    for (int id : {int(IDC_CURVES), int(IDC_USE_WEIGHTS), int(IDC_CURVES_LABEL)})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(statistics);
    for (int id : {int(IDC_WEIGHTS_LIST), int(IDC_WEIGHTS_LABEL)})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(weights);
}

void CAddCurveDlg::OnWeightChange()
{
    const int sel = m_listWeights.GetCurSel();
    if (sel < 0 || !m_pWeights)
        return;
    // The item data is the row's index into the weight vector, set when the row was added.
    const size_t index = static_cast<size_t>(m_listWeights.GetItemData(sel));
    if (index >= m_pWeights->size())
        return;
    CInputBoxDlg box(this);
    box.m_strCaption = "Set weight";
    box.m_strPrompt = "Weight (integer in the range 1-100):";
    box.m_strValue.Format("%1.2f ", (*m_pWeights)[index]);
    if (box.DoModal() != IDOK)
        return;
    const double w = WeightFromText(box.m_strValue, (*m_pWeights)[index]);
    (*m_pWeights)[index] = w;
    m_listWeights.DeleteString(sel);
    m_listWeights.InsertString(sel, CString::Formatted("%g", w).c_str());
    // The inserted row does not carry the deleted row's item data, so the index is set again.
    m_listWeights.SetItemData(sel, index);
    // Replacing the entry moved the current row; the next click on another weight must count
    // as a change again.
    m_listWeights.SetCurSel(sel);
}

void CAddCurveDlg::OnSelectAll()
{
    if (m_listCurves.GetCount() > 0)
        m_listCurves.SetSel(-1, true);
}

void CAddCurveDlg::TakeSelection()
{
    m_selected.clear();
    for (int item : m_listCurves.GetSelItems())
        m_selected.push_back(static_cast<int>(m_listCurves.GetItemData(item)));
    CComboBox* type = static_cast<CComboBox*>(GetDlgItem(IDC_STATISTICS_TYPE));
    const int sel = type ? type->GetCurSel() : -1;
    // A missing combo, no selection or a position past 3 is taken as 0, Mean.
    m_nStatisticsType = sel >= 0 && sel <= 3 ? sel : 0;
}

void CAddCurveDlg::OnOK()
{
    TakeSelection();
    CDialog::OnOK();
}

void CAddCurveDlg::OnEraseSelected()
{
    TakeSelection();
    if (m_pPlot) {
        // The chart renumbers the series after one that goes: the last positions go first, so
        // the earlier ones still name the curves the user chose.
        std::vector<int> positions = m_selected;
        // Example: positions 2, 5 and 7 go as 7, 5, 2; removing 2 first would shift the others to
        // 4 and 6.
        std::sort(positions.begin(), positions.end(), std::greater<int>());
        for (int i : positions)
            if (i >= 0)
                m_pPlot->RemoveSeries(i);
        m_pPlot->SyncCurveMap();
    }
    // Erasing always ends the window with IDCANCEL, so the caller never sees IDOK from it.
    EndDialog(IDCANCEL);
}

void CAddCurveDlg::OnHelp() { ShowHelpTopic(kHelpTopic, this); }
