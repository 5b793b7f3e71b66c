/*
 * Binds a row of limit, length and window-type controls to the active CTaveloView's
 * frequency-domain time-window record. Each editing handler builds a ViewWindow, which joins the
 * record, the time-data plot's unit and the active plot's channel in a TimeWindowLimits. The
 * handler changes the record through it, reloads the controls with UpdateData(false) and calls
 * RefreshPlots. Without a CTaveloView every handler returns at once and SetView disables the
 * controls. DoDataExchange alone moves values between record and controls. The members only keep
 * what was last shown, so leaving a box can tell a typed change from an untouched one.
 */
#include "shell/CFreqResDialogBar.h"

#include <QAbstractButton>
#include <QIcon>
#include <QPixmap>
#include <algorithm>
#include <cmath>

#include "charts/CPlot.h"
#include "charts/CPlotCollection.h"
#include "charts/CTimeWindowTracker.h"
#include "charts/ChartNameTables.h"
#include "core/TimeWindowLimits.h"
#include "core/ValueFormatting.h"
#include "framework/AfxResources.h"
#include "framework/CCmdUI.h"
#include "framework/CComboBox.h"
#include "framework/CDataExchange.h"
#include "framework/CDialogTemplate.h"
#include "shell/IPlotView.h"
#include "view/CTaveloView.h"
#include "view/PlotViewHost.h"
#include "view/ViewTimeWindowSource.h"

namespace {
namespace TAVELO_UNITY_ID {

using Bar = CFreqResDialogBar;

// One row: the lower limit with its button and spin, the upper limit likewise, the length and
// its unit, the window type and the switch that draws the window on time-data plots.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(Bar::IDD, "", {
    rc::ROW({
        rc::PICTURE(IDC_STATIC, SS_ICON, "212"),
        rc::AUTOCHECKBOX(Bar::IDC_START_AS_LOWER, "", BS_PUSHLIKE),
        rc::EDITTEXT(Bar::IDC_LOWER, ES_AUTOHSCROLL, 8),
        rc::SPIN(Bar::IDC_LOWER_SPIN, UDS_HORZ),
        rc::AUTOCHECKBOX(Bar::IDC_END_AS_UPPER, "", BS_PUSHLIKE),
        rc::EDITTEXT(Bar::IDC_UPPER, ES_AUTOHSCROLL, 8),
        rc::SPIN(Bar::IDC_UPPER_SPIN, UDS_HORZ),
        rc::EDITTEXT(Bar::IDC_LENGTH, ES_AUTOHSCROLL, 8),
        rc::LTEXT(Bar::IDC_UNIT, "ms"),
        rc::COMBOBOX(Bar::IDC_WINDOW_TYPE, CBS_DROPDOWNLIST, {}, 18),
        rc::HIDDEN(rc::EDITTEXT(Bar::IDC_HIDDEN1, ES_AUTOHSCROLL)),
        rc::HIDDEN(rc::EDITTEXT(Bar::IDC_HIDDEN2, ES_AUTOHSCROLL)),
        rc::AUTOCHECKBOX(Bar::IDC_SHOW_WINDOW, "", BS_PUSHLIKE),
        rc::HIDDEN(rc::PUSHBUTTON(Bar::IDC_UPDATE, "")),
        rc::HIDDEN(rc::EDITTEXT(Bar::IDC_UNIT2, ES_AUTOHSCROLL)),
        rc::HIDDEN(rc::PUSHBUTTON(Bar::IDC_DO_IT, "Do it!")),
    }),
}, DS_CHILD));

// The controls a view switches on; the length box and the upper limit follow the window's mode.
const int kViewControls[] = {Bar::IDC_UPDATE,         Bar::IDC_WINDOW_TYPE, Bar::IDC_END_AS_UPPER,
                             Bar::IDC_START_AS_LOWER, Bar::IDC_LOWER_SPIN,  Bar::IDC_LOWER,
                             Bar::IDC_SHOW_WINDOW};
// These are the ten controls disabled together when the view is not a CTaveloView. kViewControls
// leaves out the upper limit, its spin and the length, because EnableLimitControls sets those from
// the fixed-size mode.
const int kAllControls[] = {Bar::IDC_LOWER,  Bar::IDC_LOWER_SPIN, Bar::IDC_START_AS_LOWER, Bar::IDC_END_AS_UPPER,
                            Bar::IDC_UPPER,  Bar::IDC_UPPER_SPIN, Bar::IDC_LENGTH,         Bar::IDC_SHOW_WINDOW,
                            Bar::IDC_WINDOW_TYPE, Bar::IDC_UPDATE};

// The view's general window against the data of its active plot, as the computations cut it.
struct ViewWindow {
    // The members are built in declaration order: record and unit first, then the channel, whose
    // measurement and index feed the source, and the limits last from all of them. Reordering the
    // fields below would build the limits from members not yet set.
    explicit ViewWindow(CTaveloView& view)
        : record(view.m_settings.freqDomain.timeWindow),
          unit(view.m_settings.timeData[0].xAxis),
          channel(view.GetActivePlotChannel()),
          source(channel.measurement, channel.channel, channel.measurement != nullptr),
          limits(record, source, unit, view.m_settings.timeData[0].speedOfSoundInMeterPerSec)
    {
        // The window speaks the unit the time-data plot shows.
        if (record.valuesUnit != unit)
            limits.ChangeTimeUnit(unit);
    }
    // The sample index a stored limit stands for (whole samples, halves up).
    int Samples(double value) const { return static_cast<int>(std::trunc(limits.UnitToSamples(unit, value) + 0.5)); }
    // Gives the active channel's data length in samples; the sample rate is read and dropped.
    int DataLength() const
    {
        double fs = 0;
        int length = 0;
        source.GetSampleRateAndLength(fs, length);
        return length;
    }

    // Refers to the view's own settings, so the bar and the view read the same values.
    TimeWindowSettings& record;
    int unit;
    CChannelRef channel;
    ViewTimeWindowSource source;
    TimeWindowLimits limits;
};

// Puts a 16-by-16 resource icon on a button. A missing control, a control that is not a button, or
// an image that fails to load leaves it unchanged.
void SetIconOf(CWnd* bar, int id, int icon)
{
    CWnd* w = bar->GetDlgItem(id);
    auto* button = w ? qobject_cast<QAbstractButton*>(w->m_hWnd) : nullptr;
    const QImage image = AfxLoadIconImage(icon, 16, 16);
    if (button && !image.isNull())
        button->setIcon(QIcon(QPixmap::fromImage(image)));
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// Typed values are applied when their box loses focus, not on each keystroke. The update handlers
// enable the show-window, update, do-it and both limit buttons.
BEGIN_MESSAGE_MAP(CFreqResDialogBar, CInitDialogBar)
    ON_EN_KILLFOCUS(IDC_LOWER, OnKillFocusLower)
    ON_EN_KILLFOCUS(IDC_UPPER, OnKillFocusUpper)
    ON_EN_KILLFOCUS(IDC_LENGTH, OnKillFocusLength)
    ON_NOTIFY(UDN_DELTAPOS, IDC_LOWER_SPIN, OnSpinLower)
    ON_NOTIFY(UDN_DELTAPOS, IDC_UPPER_SPIN, OnSpinUpper)
    ON_BN_CLICKED(IDC_START_AS_LOWER, OnStartAsLower)
    ON_BN_CLICKED(IDC_END_AS_UPPER, OnEndAsUpper)
    ON_CBN_SELCHANGE(IDC_WINDOW_TYPE, OnWindowType)
    ON_BN_CLICKED(IDC_SHOW_WINDOW, OnShowWindow)
    ON_UPDATE_COMMAND_UI(IDC_SHOW_WINDOW, OnUpdateShowWindow)
    ON_BN_CLICKED(IDC_UPDATE, OnUpdatePlots)
    ON_UPDATE_COMMAND_UI(IDC_UPDATE, OnUpdateUpdatePlots)
    ON_BN_CLICKED(IDC_DO_IT, OnDoIt)
    ON_UPDATE_COMMAND_UI(IDC_DO_IT, OnUpdateDoIt)
    ON_UPDATE_COMMAND_UI(IDC_START_AS_LOWER, OnUpdateLimitButton)
    ON_UPDATE_COMMAND_UI(IDC_END_AS_UPPER, OnUpdateLimitButton)
END_MESSAGE_MAP()

CFreqResDialogBar::CFreqResDialogBar() = default;

// Indexed by time unit: 1 gives "ms", while 4 or -1 gives an empty string.
CString CFreqResDialogBar::GetTimeUnitSuffix(int unit)
{
    static const char* const kSuffixes[] = {"sp", "ms", "m", "ft"};
    return unit >= 0 && unit < 4 ? CString(kSuffixes[unit]) : CString();
}

// Without a view the unit is 1, which the suffix table shows as "ms".
int CFreqResDialogBar::TimeUnit() const { return m_pPlotView ? m_pPlotView->m_settings.timeData[0].xAxis : 1; }

// The base class learns the view first. Only a CTaveloView enables the controls and loads the
// record; any other view, or none, disables all ten limit controls and leaves the values shown as
// they were.
void CFreqResDialogBar::SetView(CView* view)
{
    CInitDialogBar::SetView(view);
    m_pPlotView = dynamic_cast<CTaveloView*>(view);
    if (!m_pPlotView) {
        for (int id : kAllControls)
            if (CWnd* w = GetDlgItem(id))
                w->EnableWindow(false);
        return;
    }
    for (int id : kViewControls)
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(true);
    // The upper pair and the length depend on the fixed-size mode, so they are set here before the
    // values are loaded.
    EnableLimitControls();
    UpdateLimitControls();
}

bool CFreqResDialogBar::OnInitDialogBar()
{
    if (!CInitDialogBar::OnInitDialogBar())
        return false;
    SetIconOf(this, IDC_UPDATE, 249);
    SetIconOf(this, IDC_START_AS_LOWER, 252);
    SetIconOf(this, IDC_END_AS_UPPER, 251);
    SetIconOf(this, IDC_SHOW_WINDOW, 297);
    const std::pair<int, const char*> tips[] = {
        {IDC_START_AS_LOWER, "Set start as lower window limit"},
        {IDC_LOWER, "Lower window limit"},
        {IDC_LOWER_SPIN, "Move lower window limit (one sample per click)"},
        {IDC_END_AS_UPPER, "Set end as upper window limit"},
        {IDC_UPPER, "Upper window limit"},
        {IDC_UPPER_SPIN, "Move lower window limit (one sample per click)"},
        {IDC_LENGTH, "Window length"},
        {IDC_WINDOW_TYPE, "Select window type"},
        {IDC_SHOW_WINDOW, "Show time-window in timedata plot type"},
        {IDC_UPDATE, "Update plot(s) using current settings"},
    };
    // Each tip doubles as status-bar text; controls without a window are skipped.
    for (const auto& [id, tip] : tips)
        if (CWnd* w = GetDlgItem(id); w && w->m_hWnd) {
            w->m_hWnd->setToolTip(QString::fromUtf8(tip));
            w->m_hWnd->setStatusTip(QString::fromUtf8(tip));
        }
    if (CWnd* w = GetDlgItem(IDC_HIDDEN1))
        w->EnableWindow(false);
    if (CWnd* w = GetDlgItem(IDC_HIDDEN2))
        w->EnableWindow(false);
    if (CWnd* w = GetDlgItem(IDC_UNIT2))
        w->EnableWindow(false);
    // SetView runs again so its enabling and loading reach controls that exist now.
    SetView(GetView());
    return true;
}

void CFreqResDialogBar::EnableLimitControls()
{
    if (!m_pPlotView)
        return;
    // Mode 1 is fixed length. The length box is then editable and the upper limit and its spin are
    // not; any other value does the reverse.
    const bool fixed = m_pPlotView->m_settings.freqDomain.timeWindow.useFixedSize == 1;
    if (CWnd* w = GetDlgItem(IDC_LENGTH))
        w->EnableWindow(fixed);
    for (int id : {IDC_UPPER, IDC_UPPER_SPIN})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(!fixed);
}

void CFreqResDialogBar::DoDataExchange(CDataExchange* pDX)
{
    if (!m_pPlotView)
        return;
    // Loading rebuilds the type list from kWindowFunctions each time and selects the record's type
    // through ValidType.
    if (!pDX->m_bSaveAndValidate) {
        ViewWindow w(*m_pPlotView);
        if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_WINDOW_TYPE))) {
            combo->ResetContent();
            for (const WindowFunctionRow& row : kWindowFunctions)
                combo->AddString(row.name);
            combo->SetCurSel(w.record.ValidType());
        }
        // The buttons only light up here; typing or a spin clears them.
        if (w.Samples(w.record.lowerLimit) == 1)
            m_bStart = 1;
        // The end flag lights when the upper limit rounds to the last sample. With 4096 samples,
        // an upper limit at sample 4096 lights it.
        if (w.Samples(w.record.upperLimit) == w.DataLength())
            m_bEnd = 1;
        m_strUnit = m_strUnit2 = GetTimeUnitSuffix(w.unit);
        m_dLower = w.record.lowerLimit;
        m_dUpper = w.record.upperLimit;
        // The length is derived, not stored: lower 2.5 and upper 10 show 7.5.
        m_dLength = m_dUpper - m_dLower;
        // Only the displayed copy is rounded by RoundForDisplay; the member keeps its full value
        // until it is truncated below.
        auto show = [pDX](int id, double value) {
            double shown = RoundForDisplay(value);
            DDX_Text(pDX, id, shown);
        };
        show(IDC_LOWER, m_dLower);
        show(IDC_UPPER, m_dUpper);
        show(IDC_LENGTH, m_dLength);
        DDX_Text(pDX, IDC_UNIT, m_strUnit);
        DDX_Text(pDX, IDC_UNIT2, m_strUnit2);
        DDX_Check(pDX, IDC_START_AS_LOWER, m_bStart);
        DDX_Check(pDX, IDC_END_AS_UPPER, m_bEnd);
        // What the bar keeps is the whole part: a box left as shown then reads as unchanged only
        // for a whole value, so a value with a fraction is applied again when its box is left.
        m_dLower = std::trunc(m_dLower);
        m_dUpper = std::trunc(m_dUpper);
        m_dLength = std::trunc(m_dLength);
        return;
    }
    // These are the truncated values of the last load. With a stored lower limit of 2.5, the
    // member holds 2 and the box shows 2.5. Leaving the box reads 2.5, which differs from the
    // display of 2, so m_dLower becomes 2.5 and ApplyTyped applies it again.
    const double wholeLower = m_dLower;
    const double wholeUpper = m_dUpper;
    double lower = 0, upper = 0, length = 0;
    DDX_Text(pDX, IDC_LOWER, lower);
    DDX_Text(pDX, IDC_UPPER, upper);
    DDX_Text(pDX, IDC_UNIT, m_strUnit);
    DDX_Text(pDX, IDC_UNIT2, m_strUnit2);
    DDX_Check(pDX, IDC_START_AS_LOWER, m_bStart);
    DDX_Check(pDX, IDC_END_AS_UPPER, m_bEnd);
    DDX_Text(pDX, IDC_LENGTH, length);
    // An edited lower limit replaces the member and clears the start flag. An untouched box keeps
    // the truncated member, so the flag read from the button stays.
    if (lower != RoundForDisplay(wholeLower)) {
        m_dLower = lower;
        m_bStart = 0;
    }
    if (upper != RoundForDisplay(wholeUpper)) {
        m_dUpper = upper;
        m_bEnd = 0;
    }
    // The length is always taken as read. ApplyTyped then compares it with the truncated value
    // from the last load.
    m_dLength = length;
}

// UpdateData(true) runs DoDataExchange in saving mode.
bool CFreqResDialogBar::ReadControls() { return UpdateData(true); }

bool CFreqResDialogBar::UpdateLimitControls()
{
    if (!m_pPlotView)
        return false;
    EnableLimitControls();
    // Out of the controls first, so that a flag the user set stays until it is cleared; the
    // values themselves are read again from the window record.
    for (auto [id, flag] : {std::pair<int, int*>{IDC_START_AS_LOWER, &m_bStart}, {IDC_END_AS_UPPER, &m_bEnd}})
        if (auto* button = GetDlgItem(id) ? qobject_cast<QAbstractButton*>(GetDlgItem(id)->m_hWnd) : nullptr)
            *flag = button->isChecked() ? 1 : 0;
    UpdateData(false);
    return true;
}

// The frequency plots are recomputed first. Each shown plot of type 0 then has its chart repainted
// and its series clipped to the axes, before type-0 plots are refreshed and the setup's modified
// state is checked, all under a wait cursor.
void CFreqResDialogBar::RefreshPlots()
{
    if (!m_pPlotView)
        return;
    PlotViewHost& host = PlotViewHost::Current();
    host.BeginWaitCursor();
    CTaveloView& view = *m_pPlotView;
    view.RefreshFrequencyPlots(false);
    const int shown = view.Plots().GetShownCount();
    for (int n = 0; n < shown; ++n)
        if (view.GetPlotType(n) == 0)
            if (CPlot* plot = view.Plots().GetPlot(n)) {
                plot->Chart().Repaint();
                view.ClipSeriesToAxes(n);
            }
    view.RefreshPlotsOfTypeEx(0, false, false);
    view.CheckSetupModified();
    host.EndWaitCursor();
}

void CFreqResDialogBar::ApplyTyped(Edited which)
{
    if (!m_pPlotView)
        return;
    double& member = which == Edited::Lower ? m_dLower : which == Edited::Upper ? m_dUpper : m_dLength;
    // The comparison is done in float, so differences below float precision from the text round
    // trip do not count as an edit. A failed read leaves the record alone.
    const float before = static_cast<float>(member);
    if (!ReadControls())
        return;
    if (static_cast<float>(member) == before)
        return;
    {
        // This ViewWindow ends with its block, before UpdateData(false) builds a fresh one from
        // the record.
        ViewWindow w(*m_pPlotView);
        switch (which) {
        // Lower goes through UpdateLimitsFromLower, upper through UpdateUpperLimit and the length
        // through SetFixedLength, each in the plot's unit.
        case Edited::Lower: w.limits.UpdateLimitsFromLower(w.unit, member); break;
        case Edited::Upper: w.limits.UpdateUpperLimit(w.unit, member); break;
        case Edited::Length: w.limits.SetFixedLength(w.unit, member); break;
        }
    }
    UpdateData(false);
    RefreshPlots();
}

void CFreqResDialogBar::OnKillFocusLower() { ApplyTyped(Edited::Lower); }
void CFreqResDialogBar::OnKillFocusUpper() { ApplyTyped(Edited::Upper); }
void CFreqResDialogBar::OnKillFocusLength() { ApplyTyped(Edited::Length); }

void CFreqResDialogBar::OnSpinLower(NMHDR* hdr, LRESULT* result)
{
    *result = 0;
    if (!m_pPlotView)
        return;
    {
        ViewWindow w(*m_pPlotView);
        const int lower = w.Samples(w.record.lowerLimit);
        const int upper = w.Samples(w.record.upperLimit);
        // A positive delta moves the lower limit one sample earlier and a negative one later. With
        // lower at sample 10 and upper at 12, up gives 9 and down gives 11. A second down stays at
        // 11, because the clamp keeps it at least one sample below upper.
        int n = reinterpret_cast<NMUPDOWN*>(hdr)->iDelta > 0 ? lower - 1 : lower + 1;
        // The first sample is reached by typing only: the spin stops at the second.
        n = std::min(std::max(n, 1), upper - 1);
        w.limits.SetLowerLimitSamples(w.unit, n);
    }
    // A spin replaces the set start, so the start-as-lower flag is dropped.
    m_bStart = 0;
    UpdateData(false);
    RefreshPlots();
}

void CFreqResDialogBar::OnSpinUpper(NMHDR* hdr, LRESULT* result)
{
    *result = 0;
    if (!m_pPlotView)
        return;
    {
        ViewWindow w(*m_pPlotView);
        const int lower = w.Samples(w.record.lowerLimit);
        const int upper = w.Samples(w.record.upperLimit);
        // The clamp keeps the limit within the data and at least one sample above lower. With 1000
        // samples and upper at 1000, a negative delta asks for 1001 and stays at 1000.
        int n = reinterpret_cast<NMUPDOWN*>(hdr)->iDelta > 0 ? upper - 1 : upper + 1;
        n = std::max(std::min(n, w.DataLength()), lower + 1);
        w.limits.SetUpperLimitSamples(w.unit, n);
    }
    // The end-as-upper flag is dropped for the same reason as the start flag.
    m_bEnd = 0;
    UpdateData(false);
    RefreshPlots();
}

void CFreqResDialogBar::OnStartAsLower()
{
    if (!m_pPlotView)
        return;
    {
        ViewWindow w(*m_pPlotView);
        int start = 0;
        // The lower limit moves only when FindImpulseStart finds a start. Either way the controls
        // are reloaded from the record and the plots recomputed.
        if (m_pPlotView->FindImpulseStart(w.channel, start))
            w.limits.SetLowerFromDetectedStart(start, w.unit);
    }
    UpdateLimitControls();
    RefreshPlots();
}

void CFreqResDialogBar::OnEndAsUpper()
{
    if (!m_pPlotView)
        return;
    {
        ViewWindow w(*m_pPlotView);
        if (w.limits.IsFixedLengthMode()) {
            // The upper limit follows the length here: the chart's window tracker says so and
            // opens the window's settings.
            if (CPlot* plot = m_pPlotView->Plots().GetActivePlot()) {
                m_pPlotView->SetTrackerContext(*plot);
                plot->GetTimeWindowTracker().IsWindowLineSeries(CTimeWindowTracker::kNames[1]);
            }
            // The record is left as it was; clearing the flag and reloading releases the push-like
            // button.
            m_bEnd = 0;
            UpdateData(false);
            return;
        }
        w.limits.SetEndAsUpperLimit(w.unit);
    }
    UpdateLimitControls();
    RefreshPlots();
}

void CFreqResDialogBar::OnWindowType()
{
    if (!m_pPlotView)
        return;
    // Reading the controls first brings the members up to date. The type goes straight into the
    // record, and no selection (-1) leaves it unchanged.
    ReadControls();
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_WINDOW_TYPE)); combo && combo->GetCurSel() >= 0)
        m_pPlotView->m_settings.freqDomain.timeWindow.windowType = combo->GetCurSel();
    RefreshPlots();
}

void CFreqResDialogBar::OnShowWindow()
{
    if (!m_pPlotView)
        return;
    // Toggled directly in the view's time-data settings, after which only time-data plots are
    // refreshed.
    bool& show = m_pPlotView->m_settings.timeData[0].displayFFTWin;
    show = !show;
    m_pPlotView->RefreshTimeDataPlots();
}

void CFreqResDialogBar::OnUpdateShowWindow(CCmdUI* ui)
{
    if (!m_pPlotView)
        return;
    const bool on = m_pPlotView->m_settings.timeData[0].displayFFTWin;
    ui->SetCheck(on ? 1 : 0);
    // The bar's own button shows the state: the update pass only enables bar controls.
    if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(IDC_SHOW_WINDOW)->m_hWnd); button && button->isChecked() != on) {
        // Signals are blocked while syncing, so setting the check does not fire OnShowWindow and
        // toggle the setting back.
        const bool blocked = button->blockSignals(true);
        button->setChecked(on);
        button->blockSignals(blocked);
    }
}

void CFreqResDialogBar::OnUpdatePlots()
{
    if (!m_pPlotView)
        return;
    // The active plot's window lines are removed and its tracker context set before recomputing.
    if (CPlot* plot = m_pPlotView->Plots().GetActivePlot()) {
        plot->GetTimeWindowTracker().RemoveWindowLines();
        m_pPlotView->SetTrackerContext(*plot);
    }
    // With automatic refresh only what the window feeds is recomputed; otherwise every plot is
    // refreshed.
    if (m_pPlotView->m_bAutoRefresh)
        RefreshPlots();
    else
        m_pPlotView->RefreshAllPlots(false);
}

void CFreqResDialogBar::OnUpdateUpdatePlots(CCmdUI* ui) { ui->Enable(m_pPlotView != nullptr); }

// The hidden Do it! button is enabled with or without a view.
void CFreqResDialogBar::OnUpdateDoIt(CCmdUI* ui) { ui->Enable(true); }

// Both limit buttons share this handler and are enabled whenever a CTaveloView is attached.
void CFreqResDialogBar::OnUpdateLimitButton(CCmdUI* ui) { ui->Enable(m_pPlotView != nullptr); }
