/*
 * Drives a plot view's zoom bar. It has limit edits with spins and per-end automatic switches for
 * the active plot's bottom (X) and left (Y) axes, an all-automatic switch, a plot type combo and
 * maximise and settings buttons. Axis changes write the active ChartModel's axes, invalidate the
 * chart and then call ReadChartAxes, which pulls the flags and the shown ranges back into the
 * members and the controls. Per-end automatic state lives in the axis flags map, read by IsAutoEnd
 * and written by SetAxisAuto. Spin steps are fractions of the current range, and inverse factors
 * make a step and the opposite step cancel.
 */
#include "shell/CZoomDialogBar.h"

#include <QAbstractButton>
#include <QIcon>
#include <QPixmap>
#include <cmath>

#include "chart/ChartModel.h"
#include "charts/CPlot.h"
#include "plot/CPlotInfo.h"
#include "core/ValueFormatting.h"
#include "core/ui/ComboUtilities.h"
#include "framework/AfxResources.h"
#include "framework/CButton.h"
#include "framework/CCmdUI.h"
#include "framework/CComboBox.h"
#include "framework/CDataExchange.h"
#include "framework/CDialogTemplate.h"
#include "shell/IPlotView.h"
#include "view/CTaveloView.h"

namespace {
namespace TAVELO_UNITY_ID {

// One row: settings and maximise, the plot type, then for each limit its edit, spin and
// automatic switch, and the switch of all four.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(CZoomDialogBar::IDD, "", {
    rc::ROW({
        rc::PUSHBUTTON(CZoomDialogBar::IDC_SETTINGS, "All"),
        rc::AUTOCHECKBOX(CZoomDialogBar::IDC_MAXIMISE, "Max"),
        rc::COMBOBOX(CZoomDialogBar::IDC_PLOT_TYPE, CBS_DROPDOWNLIST, {}, 14),
        rc::LTEXT(IDC_STATIC, "X:"),
        rc::AUTOCHECKBOX(CZoomDialogBar::IDC_AUTO_XMIN, ""),
        rc::EDITTEXT(CZoomDialogBar::IDC_XMIN, ES_AUTOHSCROLL, 7),
        rc::SPIN(CZoomDialogBar::IDC_XMIN_SPIN),
        rc::EDITTEXT(CZoomDialogBar::IDC_XMAX, ES_AUTOHSCROLL, 7),
        rc::SPIN(CZoomDialogBar::IDC_XMAX_SPIN),
        rc::AUTOCHECKBOX(CZoomDialogBar::IDC_AUTO_XMAX, ""),
        rc::LTEXT(IDC_STATIC, "Y:"),
        rc::AUTOCHECKBOX(CZoomDialogBar::IDC_AUTO_YMIN, ""),
        rc::EDITTEXT(CZoomDialogBar::IDC_YMIN, ES_AUTOHSCROLL, 7),
        rc::SPIN(CZoomDialogBar::IDC_YMIN_SPIN),
        rc::EDITTEXT(CZoomDialogBar::IDC_YMAX, ES_AUTOHSCROLL, 7),
        rc::SPIN(CZoomDialogBar::IDC_YMAX_SPIN),
        rc::AUTOCHECKBOX(CZoomDialogBar::IDC_AUTO_YMAX, ""),
        rc::AUTOCHECKBOX(CZoomDialogBar::IDC_AUTO_ALL, "Auto"),
        rc::HIDDEN(rc::PUSHBUTTON(CZoomDialogBar::IDC_DO_IT, "Do it!")),
    }),
}, DS_CHILD));

// SetView enables or disables all of these together, the hidden "Do it!" button included.
const int kControls[] = {
    CZoomDialogBar::IDC_SETTINGS,  CZoomDialogBar::IDC_MAXIMISE,  CZoomDialogBar::IDC_PLOT_TYPE,
    CZoomDialogBar::IDC_YMAX,      CZoomDialogBar::IDC_YMIN,      CZoomDialogBar::IDC_XMAX,
    CZoomDialogBar::IDC_XMIN,      CZoomDialogBar::IDC_YMAX_SPIN, CZoomDialogBar::IDC_YMIN_SPIN,
    CZoomDialogBar::IDC_XMAX_SPIN, CZoomDialogBar::IDC_XMIN_SPIN, CZoomDialogBar::IDC_AUTO_ALL,
    CZoomDialogBar::IDC_AUTO_YMIN, CZoomDialogBar::IDC_AUTO_YMAX, CZoomDialogBar::IDC_AUTO_XMAX,
    CZoomDialogBar::IDC_AUTO_XMIN, CZoomDialogBar::IDC_DO_IT,
};

// An automatic axis keeps an end fixed when its flag says 0 (the chart's range reads it).
const char* const kAutoMin = "AutomaticMinimum";
const char* const kAutoMax = "AutomaticMaximum";

// An automatic axis without a flag for an end counts as automatic at that end; only an explicit 0
// fixes it. A non-automatic axis is fixed at both ends whatever its flags say.
bool IsAutoEnd(const ChartAxis& a, bool maximum)
{
    if (!a.automatic)
        return false;
    const auto it = a.flags.find(maximum ? kAutoMax : kAutoMin);
    return it == a.flags.end() || it->second != 0;
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CZoomDialogBar, CInitDialogBar)
    ON_EN_KILLFOCUS(IDC_YMAX, OnKillFocusYMax)
    ON_EN_KILLFOCUS(IDC_YMIN, OnKillFocusYMin)
    ON_EN_KILLFOCUS(IDC_XMAX, OnKillFocusXMax)
    ON_EN_KILLFOCUS(IDC_XMIN, OnKillFocusXMin)
    ON_BN_CLICKED(IDC_DO_IT, OnDoIt)
    ON_UPDATE_COMMAND_UI(IDC_DO_IT, OnUpdateAlwaysEnabled)
    ON_UPDATE_COMMAND_UI(IDC_SETTINGS, OnUpdateNoChange)
    ON_UPDATE_COMMAND_UI(IDC_MAXIMISE, OnUpdateNoChange)
    ON_UPDATE_COMMAND_UI(IDC_AUTO_ALL, OnUpdateAutoscaleAll)
    ON_NOTIFY(UDN_DELTAPOS, IDC_YMAX_SPIN, OnSpinYMax)
    ON_NOTIFY(UDN_DELTAPOS, IDC_YMIN_SPIN, OnSpinYMin)
    ON_NOTIFY(UDN_DELTAPOS, IDC_XMAX_SPIN, OnSpinXMax)
    ON_NOTIFY(UDN_DELTAPOS, IDC_XMIN_SPIN, OnSpinXMin)
    ON_BN_CLICKED(IDC_AUTO_XMAX, OnAutoXMax)
    ON_BN_CLICKED(IDC_AUTO_XMIN, OnAutoXMin)
    ON_BN_CLICKED(IDC_AUTO_YMAX, OnAutoYMax)
    ON_BN_CLICKED(IDC_AUTO_YMIN, OnAutoYMin)
    ON_BN_CLICKED(IDC_AUTO_ALL, OnAutoscaleAll)
    ON_CBN_SELCHANGE(IDC_PLOT_TYPE, OnPlotTypeChange)
    ON_CBN_CLOSEUP(IDC_PLOT_TYPE, OnPlotTypeCloseUp)
    ON_BN_CLICKED(IDC_SETTINGS, OnSettings)
    ON_BN_CLICKED(IDC_MAXIMISE, OnMaximise)
END_MESSAGE_MAP()

CZoomDialogBar::CZoomDialogBar() { SetStepFactor(0.25); }

void CZoomDialogBar::SetStepFactor(double x)
{
    m_dStep = x;
    // With x = 0.25, m_dMaxInverse is 1/1.25 - 1 = -0.2. Maximum 100 over minimum 0 steps up to
    // 100 + 100 * 0.25 = 125, and back to 125 + 125 * -0.2 = 100.
    m_dMaxInverse = 1.0 / (x + 1.0) - 1.0;
    // With x = 0.25, m_dMinInverse is 0.25 / -0.75 = -1/3. Minimum 0 under maximum 100 steps up to
    // 25, and back to 25 + 75 * -1/3 = 0.
    m_dMinInverse = x / (x - 1.0);
}

void CZoomDialogBar::SetView(CView* view)
{
    CInitDialogBar::SetView(view);
    CTaveloView* before = m_pPlotView;
    m_pPlotView = dynamic_cast<CTaveloView*>(view);
    // Another window starts as its own layout shows it, not maximised.
    if (m_pPlotView != before)
        m_bMaximised = false;
    // Without a plot view every control is disabled, so the handlers that reach m_pPlotView run
    // only with a view set.
    for (int id : kControls)
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(m_pPlotView != nullptr);
}

bool CZoomDialogBar::OnInitDialogBar()
{
    if (!CInitDialogBar::OnInitDialogBar())
        return false;
    // Each pair is a control and the resource icon loaded for it at 16 by 16. A missing image, or
    // a control that is not a button, keeps the control's text.
    const std::pair<int, int> icons[] = {{IDC_AUTO_XMIN, 238}, {IDC_AUTO_XMAX, 240}, {IDC_AUTO_YMIN, 237},
                                         {IDC_AUTO_YMAX, 239}, {IDC_AUTO_ALL, 241},  {IDC_SETTINGS, 280},
                                         {IDC_MAXIMISE, 281}};
    for (const auto& [id, icon] : icons) {
        CWnd* w = GetDlgItem(id);
        auto* button = w ? qobject_cast<QAbstractButton*>(w->m_hWnd) : nullptr;
        const QImage image = AfxLoadIconImage(icon, 16, 16);
        if (button && !image.isNull())
            button->setIcon(QIcon(QPixmap::fromImage(image)));
    }
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_PLOT_TYPE))) {
        combo->ResetContent();
        // The item data is the plot type, not the position. SelectActivePlotType and
        // IsPlotTypeSelectionChanged compare by that data, and types whose template is null get no
        // entry.
        for (int type = 0; type < CPlotInfo::kPlotTypes; ++type)
            if (const CPlotInfo* info = CPlotInfo::Template(type))
                AddComboStringWithData(combo, info->GetName().c_str(), static_cast<std::uintptr_t>(info->GetPlotType()));
        combo->SetDroppedWidth(GetComboMaxTextWidth(combo));
    }
    // Runs the enable and disable pass for the view the bar already has, now that the controls
    // exist.
    SetView(GetView());
    return true;
}

void CZoomDialogBar::DoDataExchange(CDataExchange* pDX)
{
    // The edits show each limit truncated for display; the bar keeps the exact value unless the
    // user typed another, so that a step and the step back give the limit again.
    auto limit = [pDX](int id, double& value) {
        const double shown = RoundForDisplay(value);
        double typed = shown;
        DDX_Text(pDX, id, typed);
        // The typed text only replaces the value when it differs from the rounded display. An edit
        // left as it was keeps the unrounded limit.
        if (pDX->m_bSaveAndValidate && typed != shown)
            value = typed;
    };
    limit(IDC_XMAX, m_dXMax);
    limit(IDC_XMIN, m_dXMin);
    limit(IDC_YMAX, m_dYMax);
    limit(IDC_YMIN, m_dYMin);
    DDX_Check(pDX, IDC_AUTO_XMAX, m_bAutoXMax);
    DDX_Check(pDX, IDC_AUTO_XMIN, m_bAutoXMin);
    DDX_Check(pDX, IDC_AUTO_YMAX, m_bAutoYMax);
    DDX_Check(pDX, IDC_AUTO_YMIN, m_bAutoYMin);
    // One plot has nothing to maximise: the flag goes with the check mark.
    if (m_pPlotView) {
        // With one visible plot the view is also forced out of maximised, so the view and the
        // check cannot disagree.
        if (m_pPlotView->GetVisiblePlotCount() == 1) {
            m_pPlotView->SetMaximised(false);
            m_bMaximised = false;
        }
        bool maximised = m_bMaximised;
        // The maximise check is only ever written here. Its state comes from m_bMaximised, which
        // OnMaximise toggles.
        if (!pDX->m_bSaveAndValidate)
            DDX_Check(pDX, IDC_MAXIMISE, maximised);
    }
}

CPlot* CZoomDialogBar::ActivePlot() const { return m_pPlotView ? m_pPlotView->Plots().GetActivePlot() : nullptr; }

void CZoomDialogBar::Redraw()
{
    if (CPlot* plot = ActivePlot())
        plot->Chart().Invalidate();
}

void CZoomDialogBar::ReadChartAxes()
{
    CPlot* plot = ActivePlot();
    if (!plot)
        return;
    const ChartModel& chart = plot->Chart();
    const ChartAxis& bottom = *chart.Axis(ChartAxis::Bottom);
    const ChartAxis& left = *chart.Axis(ChartAxis::Left);
    m_bAutoXMax = IsAutoEnd(bottom, true);
    m_bAutoXMin = IsAutoEnd(bottom, false);
    m_bAutoYMax = IsAutoEnd(left, true);
    m_bAutoYMin = IsAutoEnd(left, false);
    // The all-automatic switch is derived here rather than stored: it is on only while all four
    // ends are automatic.
    m_bAutoscaleAll = m_bAutoXMax && m_bAutoXMin && m_bAutoYMax && m_bAutoYMin;
    // The values the axes show, also of an automatic end.
    chart.AxisRange(ChartAxis::Bottom, &m_dXMin, &m_dXMax);
    chart.AxisRange(ChartAxis::Left, &m_dYMin, &m_dYMax);
    // The combo is set before UpdateData so that it shows the active plot's type together with the
    // new limits.
    SelectActivePlotType();
    UpdateData(false);
}

void CZoomDialogBar::SetAxisAuto(int axis, bool maximum, bool on)
{
    CPlot* plot = ActivePlot();
    if (!plot)
        return;
    ChartModel& chart = plot->Chart();
    ChartAxis& a = *chart.Axis(axis);
    double lo = 0, hi = 0;
    // lo and hi are the range shown now, automatic ends included. They become the fixed values of
    // any end turned off here.
    chart.AxisRange(axis, &lo, &hi);
    bool autoMin = IsAutoEnd(a, false), autoMax = IsAutoEnd(a, true);
    (maximum ? autoMax : autoMin) = on;
    // A fixed end stays where it is shown now until a value is set.
    a.minimum = lo;
    a.maximum = hi;
    // Both ends fixed is the plain fixed range; the per-end flags then go, so that whoever
    // makes the axis automatic again gets the whole data range.
    a.automatic = autoMin || autoMax;
    // Example: both ends automatic, maximum switched off. autoMin stays true and autoMax becomes
    // false, so the axis stays automatic with flags min 1 and max 0, and its maximum is fixed at
    // the shown hi.
    if (a.automatic && !(autoMin && autoMax)) {
        a.flags[kAutoMin] = autoMin ? 1.0 : 0.0;
        a.flags[kAutoMax] = autoMax ? 1.0 : 0.0;
    } else {
        a.flags.erase(kAutoMin);
        a.flags.erase(kAutoMax);
    }
}

void CZoomDialogBar::ApplyLimit(int which)
{
    CPlot* plot = ActivePlot();
    if (!plot)
        return;
    ChartModel& chart = plot->Chart();
    ChartAxis& bottom = *chart.Axis(ChartAxis::Bottom);
    ChartAxis& left = *chart.Axis(ChartAxis::Left);
    struct Limit {
        bool automatic;
        double value;
        double& target;
    };
    // target refers to the chosen axis member. A kNone `which` also builds the Y minimum entry,
    // but it returns below before anything is written.
    const Limit limit = which == kXMax   ? Limit{m_bAutoXMax, m_dXMax, bottom.maximum}
                        : which == kXMin ? Limit{m_bAutoXMin, m_dXMin, bottom.minimum}
                        : which == kYMax ? Limit{m_bAutoYMax, m_dYMax, left.maximum}
                                         : Limit{m_bAutoYMin, m_dYMin, left.minimum};
    // An automatic end keeps following the data (and the typed value waits for "Do it!"): no
    // redraw, which would read the axes back over it.
    if (which == kNone || limit.automatic)
        return;
    limit.target = limit.value;
    Redraw();
}

void CZoomDialogBar::ApplyEditedLimit(int which)
{
    // The end is recorded before the view check, so that OnDoIt knows which end to fix even if the
    // edit could not be applied.
    m_nLastEdited = which;
    if (!m_pPlotView)
        return;
    // Reads the edits through DoDataExchange, so that only a changed text replaces the unrounded
    // limit.
    UpdateData(true);
    ApplyLimit(which);
}

void CZoomDialogBar::OnDoIt()
{
    if (!m_pPlotView)
        return;
    // Only the last edited end is made fixed. Without an edit (kNone) the button does nothing.
    switch (m_nLastEdited) {
    case kXMax:
        m_bAutoXMax = false;
        SetAxisAuto(ChartAxis::Bottom, true, false);
        break;
    case kXMin:
        m_bAutoXMin = false;
        SetAxisAuto(ChartAxis::Bottom, false, false);
        break;
    case kYMax:
        m_bAutoYMax = false;
        SetAxisAuto(ChartAxis::Left, true, false);
        break;
    case kYMin:
        m_bAutoYMin = false;
        SetAxisAuto(ChartAxis::Left, false, false);
        break;
    default:
        return;
    }
    // Shows the cleared automatic check before the value is written. ApplyLimit now finds that end
    // fixed and sets it.
    UpdateData(false);
    ApplyLimit(m_nLastEdited);
    ReadChartAxes();
}

void CZoomDialogBar::StepVertical(bool maximum, bool decrease)
{
    CPlot* plot = ActivePlot();
    if (!plot)
        return;
    // The new value is taken before the axis changes: a redraw reads the axes back into the bar.
    const double range = m_dYMax - m_dYMin;
    // Example with minimum 0 and maximum 100: the maximum steps up to 125 or down to 100 + 100 *
    // -0.2 = 80. The minimum steps up to 25 or down to 0 + 100 * -1/3, about -33.
    const double value = maximum ? m_dYMax + range * (decrease ? m_dMaxInverse : m_dStep)
                                 : m_dYMin + range * (decrease ? m_dMinInverse : m_dStep);
    (maximum ? m_bAutoYMax : m_bAutoYMin) = false;
    // SetAxisAuto writes the shown range into both ends first. Only the stepped end is then given
    // the new value.
    SetAxisAuto(ChartAxis::Left, maximum, false);
    ChartAxis& left = *plot->Chart().Axis(ChartAxis::Left);
    (maximum ? left.maximum : left.minimum) = value;
    Redraw();
    ReadChartAxes();
}

void CZoomDialogBar::StepHorizontal(bool maximum, bool decrease)
{
    CPlot* plot = ActivePlot();
    if (!plot)
        return;
    ChartAxis& bottom = *plot->Chart().Axis(ChartAxis::Bottom);
    // Type 0 of the active plot takes the log branch below only while both limits are positive.
    // Other types on a log axis move to the next round value.
    const bool timeData = m_pPlotView->GetPlotType(m_pPlotView->Plots().GetActiveIndex()) == 0;
    double value = maximum ? m_dXMax : m_dXMin;
    const double f = decrease ? (maximum ? m_dMaxInverse : m_dMinInverse) : m_dStep;
    if (bottom.logarithmic && !timeData) {
        value = NextRoundAxisValue(value, !decrease);
    } else if (bottom.logarithmic && m_dXMin > 0 && m_dXMax > 0) {
        // On a log axis the step is a ratio: minimum 1 and maximum 1000 with f = 0.25 move the
        // maximum to 1000 * 1000^0.25, about 5623. The inverse factor -0.2 then brings it back to
        // 1000.
        value *= std::pow(m_dXMax / m_dXMin, f);
    } else {
        // A linear axis, and a log time axis whose range reaches zero or below, where a ratio of
        // the limits would give no finite value.
        value += (m_dXMax - m_dXMin) * f;
    }
    (maximum ? m_bAutoXMax : m_bAutoXMin) = false;
    SetAxisAuto(ChartAxis::Bottom, maximum, false);
    (maximum ? bottom.maximum : bottom.minimum) = value;
    Redraw();
    ReadChartAxes();
}

void CZoomDialogBar::StepXMax(bool decrease) { StepHorizontal(true, decrease); }
void CZoomDialogBar::StepXMin(bool decrease) { StepHorizontal(false, decrease); }
void CZoomDialogBar::StepYMax(bool decrease) { StepVertical(true, decrease); }
void CZoomDialogBar::StepYMin(bool decrease) { StepVertical(false, decrease); }

namespace {
namespace TAVELO_UNITY_ID {
bool ButtonChecked(CWnd* bar, int id)
{
    auto* button = static_cast<CButton*>(bar->GetDlgItem(id));
    return button && button->GetCheck() != 0;
}
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

void CZoomDialogBar::ToggleXAutoMax(bool fromCommand)
{
    if (!ActivePlot())
        return;
    // A command flips the stored state. A click reads the check box, which the click has already
    // toggled.
    m_bAutoXMax = fromCommand ? !m_bAutoXMax : ButtonChecked(this, IDC_AUTO_XMAX);
    SetAxisAuto(ChartAxis::Bottom, true, m_bAutoXMax);
    Redraw();
    ReadChartAxes();
}

void CZoomDialogBar::ToggleXAutoMin(bool fromCommand)
{
    if (!ActivePlot())
        return;
    m_bAutoXMin = fromCommand ? !m_bAutoXMin : ButtonChecked(this, IDC_AUTO_XMIN);
    SetAxisAuto(ChartAxis::Bottom, false, m_bAutoXMin);
    Redraw();
    ReadChartAxes();
}

void CZoomDialogBar::ToggleYAutoMax(bool fromCommand)
{
    if (!ActivePlot())
        return;
    m_bAutoYMax = fromCommand ? !m_bAutoYMax : ButtonChecked(this, IDC_AUTO_YMAX);
    SetAxisAuto(ChartAxis::Left, true, m_bAutoYMax);
    Redraw();
    ReadChartAxes();
}

void CZoomDialogBar::ToggleYAutoMin(bool fromCommand)
{
    if (!ActivePlot())
        return;
    m_bAutoYMin = fromCommand ? !m_bAutoYMin : ButtonChecked(this, IDC_AUTO_YMIN);
    SetAxisAuto(ChartAxis::Left, false, m_bAutoYMin);
    Redraw();
    ReadChartAxes();
}

void CZoomDialogBar::AutoscaleAll()
{
    CPlot* plot = ActivePlot();
    if (!plot)
        return;
    // Any mixed state counts as not all automatic, so the click makes all four ends automatic.
    // Only a fully automatic chart is fixed by it.
    const bool on = !m_bAutoscaleAll;
    for (int axis : {ChartAxis::Bottom, ChartAxis::Left}) {
        SetAxisAuto(axis, true, on);
        SetAxisAuto(axis, false, on);
    }
    Redraw();
    ReadChartAxes();
    // ReadChartAxes has recomputed m_bAutoscaleAll from the axes, so the check shows the result,
    // not the request.
    if (auto* all = static_cast<CButton*>(GetDlgItem(IDC_AUTO_ALL)))
        all->SetCheck(m_bAutoscaleAll ? 1 : 0);
}

bool CZoomDialogBar::IsPlotTypeSelectionChanged()
{
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_PLOT_TYPE));
    if (!combo || !m_pPlotView)
        return false;
    const int sel = combo->GetCurSel();
    // An empty selection counts as unchanged.
    if (sel < 0)
        return false;
    const int stored = m_pPlotView->PlotTypeSettings().GetPlotType(m_pPlotView->Plots().GetActiveIndex());
    return static_cast<int>(combo->GetItemData(sel)) != stored;
}

void CZoomDialogBar::SelectActivePlotType()
{
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_PLOT_TYPE));
    if (!combo || !m_pPlotView)
        return;
    const int stored = m_pPlotView->PlotTypeSettings().GetPlotType(m_pPlotView->Plots().GetActiveIndex());
    for (int i = 0; i < combo->GetCount(); ++i)
        if (static_cast<int>(combo->GetItemData(i)) == stored) {
            combo->SetCurSel(i);
            return;
        }
}

void CZoomDialogBar::OnSpinYMax(NMHDR* hdr, LRESULT* result)
{
    // A positive delta counts as a decrease of the limit, and a negative or zero delta as an
    // increase.
    StepYMax(reinterpret_cast<NMUPDOWN*>(hdr)->iDelta > 0);
    *result = 0;
}

void CZoomDialogBar::OnSpinYMin(NMHDR* hdr, LRESULT* result)
{
    StepYMin(reinterpret_cast<NMUPDOWN*>(hdr)->iDelta > 0);
    *result = 0;
}

void CZoomDialogBar::OnSpinXMax(NMHDR* hdr, LRESULT* result)
{
    StepXMax(reinterpret_cast<NMUPDOWN*>(hdr)->iDelta > 0);
    *result = 0;
}

void CZoomDialogBar::OnSpinXMin(NMHDR* hdr, LRESULT* result)
{
    StepXMin(reinterpret_cast<NMUPDOWN*>(hdr)->iDelta > 0);
    *result = 0;
}

void CZoomDialogBar::OnPlotTypeChange()
{
    CPlot* plot = ActivePlot();
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_PLOT_TYPE));
    if (!plot || !combo || combo->GetCurSel() < 0)
        return;
    const int type = static_cast<int>(combo->GetItemData(combo->GetCurSel()));
    // The active chart's files are saved under its current type before ChangePlotType switches it.
    m_pPlotView->SaveChartFiles(m_pPlotView->Plots().GetActiveIndex());
    plot->ChangePlotType(type);
    m_pPlotView->ApplyPlotLayout();
    m_pPlotView->OnPlotTypeSettingsActive();
}

void CZoomDialogBar::OnPlotTypeCloseUp()
{
    // Closing the list without picking another type runs the view's plot type settings handler. A
    // new pick is handled by OnPlotTypeChange.
    if (m_pPlotView && !IsPlotTypeSelectionChanged())
        m_pPlotView->OnPlotTypeSettingsActive();
}

void CZoomDialogBar::OnSettings()
{
    if (m_pPlotView)
        m_pPlotView->OnPlotTypeSettingsActive();
}

void CZoomDialogBar::OnMaximise()
{
    if (!m_pPlotView)
        return;
    // With one visible plot there is nothing to maximise: the view is split into two plots, and
    // the flag stays as it was.
    if (m_pPlotView->GetVisiblePlotCount() == 1) {
        m_pPlotView->SplitIntoTwoPlots();
        UpdateData(false);
        return;
    }
    m_bMaximised = !m_bMaximised;
    m_pPlotView->SetMaximised(m_bMaximised);
    UpdateData(false);
    // The active plot's frame is placed before the plots are arranged, and the callback runs after
    // both.
    m_pPlotView->PlaceActivePlotFrame();
    m_pPlotView->ArrangePlots();
    if (onMaximised)
        onMaximised();
    m_pPlotView->CheckSetupModified();
}

void CZoomDialogBar::OnUpdateAlwaysEnabled(CCmdUI* ui) { ui->Enable(true); }

void CZoomDialogBar::OnUpdateNoChange(CCmdUI*) {}

// The check follows m_bAutoscaleAll, which ReadChartAxes keeps current.
void CZoomDialogBar::OnUpdateAutoscaleAll(CCmdUI* ui) { ui->SetCheck(m_bAutoscaleAll ? 1 : 0); }
