/*
 * Keeps two measurement lists that pick the active channel of the view's first and second plot,
 * and a same switch that routes the primary pick to both plots. DoDataExchange fills the lists
 * from the document when loading. When saving, it passes the picks to
 * ApplyMeasurementComboSelection for each visible plot. The change handlers raise the Change and
 * New flags around ReadBack and Reload, so the saving step knows which list drove it. Each list
 * item carries a CChannelRef recorded in m_listItems, which RememberListItems refreshes after each
 * refill and the destructor deletes. The same and lower-plot settings go to and come from setup
 * text.
 */
#include "shell/CImpulseSelectDlgBar.h"

#include <QAbstractButton>
#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <istream>
#include <utility>
#include <ostream>

#include "charts/CPlot.h"
#include "charts/CPlotTypeDlg.h"
#include "core/CMeasurement.h"
#include "core/SetupLines.h"
#include "core/ui/CTaveloDoc.h"
#include "core/ui/ComboUtilities.h"
#include "core/ui/MeasurementCombo.h"
#include "framework/AfxConstants.h"
#include "framework/AfxResources.h"
#include "framework/CButton.h"
#include "framework/CCmdUI.h"
#include "framework/CComboBox.h"
#include "framework/CDataExchange.h"
#include "framework/CDialogTemplate.h"
#include "platform/AppFolders.h"
#include "platform/PromptService.h"
#include "setups/SetupKeyTable.h"
#include "shell/IPlotView.h"
#include "view/CTaveloView.h"
#include "view/PlotViewHost.h"

namespace {
namespace TAVELO_UNITY_ID {

// The mode list and both mode buttons are created hidden, but their check states are still
// exchanged, and m_nLowerPlotMode is saved.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(CImpulseSelectDlgBar::IDD, "", {
    rc::ROW({
        rc::PUSHBUTTON(CImpulseSelectDlgBar::IDC_CLEAR, ""),
        rc::COMBOBOX(CImpulseSelectDlgBar::IDC_PRIMARY, CBS_DROPDOWNLIST, {}, 24),
        rc::AUTOCHECKBOX(CImpulseSelectDlgBar::IDC_SAME, "", BS_PUSHLIKE),
        rc::COMBOBOX(CImpulseSelectDlgBar::IDC_SECONDARY, CBS_DROPDOWNLIST, {}, 24),
        rc::HIDDEN(rc::COMBOBOX(CImpulseSelectDlgBar::IDC_MODE_LIST, CBS_DROPDOWNLIST, {}, 10)),
        rc::HIDDEN(rc::AUTOCHECKBOX(CImpulseSelectDlgBar::IDC_LOWER_PLOT, "", BS_PUSHLIKE)),
        rc::HIDDEN(rc::AUTOCHECKBOX(CImpulseSelectDlgBar::IDC_REFERENCE, "", BS_PUSHLIKE)),
        // The room the secondary list leaves while hidden stays empty: the buttons keep their size.
        rc::STRETCH(),
    }),
}, DS_CHILD));

// This is the only entry the mode list ever holds.
const char* const kModeEntry = "Not used, see Measurement->Settings...";

// The cast takes the id to name a combo box; a missing control gives null.
CComboBox* Combo(CWnd* bar, int id) { return static_cast<CComboBox*>(bar->GetDlgItem(id)); }

// The items' records are freed before the strings go, because ResetContent drops the item data
// that points at them.
void EmptyList(CComboBox* combo)
{
    if (!combo)
        return;
    FreeMeasurementComboItems(combo);
    combo->ResetContent();
}

// The picture of a button: the drawing in the resources' icons, the bitmap where there is none.
void SetIconOf(CWnd* bar, int id, int icon)
{
    CWnd* w = bar->GetDlgItem(id);
    auto* button = w ? qobject_cast<QAbstractButton*>(w->m_hWnd) : nullptr;
    if (!button)
        return;
    // The drawing path is resourceDir/icons/<number>.svg. A file that gives no 16-pixel image
    // falls through to the resource bitmap.
    const QString svg = QString::fromStdString(AppFolders::resourceDir()) + "/icons/" + QString::number(icon) + ".svg";
    if (QFile::exists(svg)) {
        const QIcon drawn(svg);
        if (!drawn.pixmap(16, 16).isNull()) {
            button->setIcon(drawn);
            button->setIconSize(QSize(16, 16));
            return;
        }
    }
    const QImage image = AfxLoadIconImage(icon, 16, 16);
    if (!image.isNull())
        button->setIcon(QIcon(QPixmap::fromImage(image)));
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CImpulseSelectDlgBar, CInitDialogBar)
    ON_CBN_SELCHANGE(IDC_PRIMARY, OnPrimaryChange)
    ON_CBN_SELCHANGE(IDC_SECONDARY, OnSecondaryChange)
    ON_BN_CLICKED(IDC_SAME, OnSame)
    ON_BN_CLICKED(IDC_LOWER_PLOT, OnModeButtons)
    ON_BN_CLICKED(IDC_REFERENCE, OnModeButtons)
    ON_CBN_SELCHANGE(IDC_MODE_LIST, OnModeListChange)
    ON_BN_CLICKED(IDC_CLEAR, OnClear)
    ON_UPDATE_COMMAND_UI(IDC_CLEAR, OnUpdateClear)
END_MESSAGE_MAP()

CImpulseSelectDlgBar::CImpulseSelectDlgBar() = default;

CImpulseSelectDlgBar::~CImpulseSelectDlgBar()
{
    // The lists' items point at channel records the bar keeps account of: when the program ends,
    // the main window takes the lists down before the bar, so the records are freed from that
    // account rather than from the lists.
    for (int id : {IDC_PRIMARY, IDC_SECONDARY})
        if (CComboBox* c = Combo(this, id))
            for (int i = 0; i < c->GetCount(); ++i)
                c->SetItemData(i, 0);
    // The items' data was zeroed above, so each recorded record is deleted here once.
    for (CChannelRef* r : m_listItems)
        delete r;
}

// Runs after every fill or emptying, so the destructor deletes the records the lists hold now;
// items with null data are skipped.
void CImpulseSelectDlgBar::RememberListItems()
{
    m_listItems.clear();
    for (int id : {IDC_PRIMARY, IDC_SECONDARY})
        if (CComboBox* c = Combo(this, id))
            for (int i = 0; i < c->GetCount(); ++i)
                if (auto* r = reinterpret_cast<CChannelRef*>(c->GetItemData(i)))
                    m_listItems.push_back(r);
}

void CImpulseSelectDlgBar::SetView(CView* view)
{
    CInitDialogBar::SetView(view);
    m_pPlotView = dynamic_cast<CTaveloView*>(view);
    // These six controls are enabled only with a CTaveloView, and only then are the lists loaded.
    for (int id : {IDC_LOWER_PLOT, IDC_MODE_LIST, IDC_PRIMARY, IDC_SECONDARY, IDC_SAME, IDC_CLEAR})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(m_pPlotView != nullptr);
    if (m_pPlotView)
        Reload();
}

bool CImpulseSelectDlgBar::OnInitDialogBar()
{
    if (!CInitDialogBar::OnInitDialogBar())
        return false;
    // The mode list gets its one entry, and its drop-down is made as wide as that text.
    if (CComboBox* mode = Combo(this, IDC_MODE_LIST)) {
        mode->ResetContent();
        mode->AddString(kModeEntry);
        mode->SetCurSel(0);
        mode->SetDroppedWidth(GetComboMaxTextWidth(mode));
    }
    TAVELO_UNITY_ID::SetIconOf(this, IDC_SAME, 256);
    TAVELO_UNITY_ID::SetIconOf(this, IDC_LOWER_PLOT, 257);
    TAVELO_UNITY_ID::SetIconOf(this, IDC_CLEAR, 275);
    const std::pair<int, const char*> tips[] = {
        {IDC_CLEAR, "Clear active measurements from memory"},
        {IDC_PRIMARY, "Active measurement in primary (upper) plot"},
        {IDC_SAME, "Update both plots with the same active measurement"},
        {IDC_SECONDARY, "Acitve measurement in secondary (lower) plot"},
        {IDC_MODE_LIST, "Measurement mode"},
        {IDC_LOWER_PLOT, "List box to left displays active measurement in lower plot"},
        {IDC_REFERENCE, "List box to left displays reference measurement (for division)"},
    };
    for (const auto& [id, tip] : tips)
        if (CWnd* w = GetDlgItem(id); w && w->m_hWnd) {
            w->m_hWnd->setToolTip(QString::fromUtf8(tip));
            w->m_hWnd->setStatusTip(QString::fromUtf8(tip));
        }
    // SetView runs again now that the controls exist, enabling them and loading the lists.
    SetView(GetView());
    return true;
}

// False without a CTaveloView, without a document, or when the document holds no measurement.
bool CImpulseSelectDlgBar::HasMeasurements() const
{
    CTaveloDoc* doc = m_pPlotView ? m_pPlotView->GetTaveloDoc() : nullptr;
    return doc && !doc->GetMeasurements().empty();
}

void CImpulseSelectDlgBar::DoDataExchange(CDataExchange* pDX)
{
    // The three check states are exchanged even without a view, so values read from a setup reach
    // the buttons.
    DDX_Check(pDX, IDC_SAME, m_nSame);
    DDX_Check(pDX, IDC_LOWER_PLOT, m_nLowerPlotMode);
    DDX_Check(pDX, IDC_REFERENCE, m_nReferenceMode);
    if (!m_pPlotView)
        return;
    CComboBox* primary = Combo(this, IDC_PRIMARY);
    CComboBox* secondary = Combo(this, IDC_SECONDARY);
    if (!primary || !secondary)
        return;
    CTaveloDoc* doc = m_pPlotView->GetTaveloDoc();
    const int n = m_pPlotView->GetVisiblePlotCount();

    if (!pDX->m_bSaveAndValidate) {
        CWnd* same = GetDlgItem(IDC_SAME);
        // The same button shows only when the view does not have exactly one visible plot, so zero
        // plots shows it too.
        same->ShowWindow(n != 1 ? SW_SHOW : SW_HIDE);
        same->EnableWindow(n != 1);
        // The secondary list hides while both plots share the primary pick.
        secondary->ShowWindow(m_nSame ? SW_HIDE : SW_SHOW);
        if (!doc)
            return;
        if (doc->GetMeasurements().empty()) {
            EmptyList(primary);
            EmptyList(secondary);
            RememberListItems();
            return;
        }
        const CChannelRef first = m_pPlotView->PlotChannel(0);
        // With same on, the second plot's pick is the first plot's channel.
        const CChannelRef second = m_nSame ? first : m_pPlotView->PlotChannel(1);
        // Each fill replaces a list's items, so RememberListItems runs right after both fills. The
        // secondary selection is set only in lower-plot mode, which Read always turns on.
        FillMeasurementCombo(primary, doc);
        SelectMeasurementInCombo(primary, first.measurement, first.channel);
        FillMeasurementCombo(secondary, doc);
        RememberListItems();
        if (m_nLowerPlotMode)
            SelectMeasurementInCombo(secondary, second.measurement, second.channel);
        // The picks shown are copied into the members, so they match the lists before the user
        // changes anything.
        if (const CChannelRef* r = GetSelectedMeasurementItem(primary)) {
            m_pPrimaryMeas = r->measurement;
            m_nPrimaryChannel = r->channel;
        }
        if (const CChannelRef* r = GetSelectedMeasurementItem(secondary)) {
            m_pSecondaryMeas = r->measurement;
            m_nSecondaryChannel = r->channel;
        }
        primary->SetDroppedWidth(GetComboMaxTextWidth(primary));
        secondary->SetDroppedWidth(GetComboMaxTextWidth(secondary));
        return;
    }

    if (!HasMeasurements())
        return;
    const CChannelRef* p = GetSelectedMeasurementItem(primary);
    const CChannelRef* s = GetSelectedMeasurementItem(secondary);
    // Nothing is routed unless both lists give an item.
    if (!p || !s)
        return;
    m_pPrimaryMeas = p->measurement;
    m_nPrimaryChannel = p->channel;
    m_pSecondaryMeas = s->measurement;
    m_nSecondaryChannel = s->channel;
    // An empty selection reads as the first item (GetSelectedMeasurementItem): select it so that
    // the list shows what was routed.
    if (primary->GetCurSel() < 0)
        primary->SetCurSel(0);
    if (secondary->GetCurSel() < 0)
        secondary->SetCurSel(0);
    // With same off, each list feeds its own plot. With same on, a primary change sends the
    // primary pick to plots 0 and 1; otherwise the secondary pick goes to plot 1 only.
    if (!m_nSame) {
        ApplyMeasurementComboSelection(primary, m_pPlotView, 0, m_bPrimaryNew);
        ApplyMeasurementComboSelection(secondary, m_pPlotView, 1, m_bSecondaryNew);
    } else if (m_bPrimaryChange) {
        ApplyMeasurementComboSelection(primary, m_pPlotView, 0, m_bPrimaryNew);
        ApplyMeasurementComboSelection(primary, m_pPlotView, 1, m_bPrimaryNew);
    } else {
        ApplyMeasurementComboSelection(secondary, m_pPlotView, 1, m_bSecondaryNew);
    }
    // Plots 2 and up always take the primary pick: with four visible plots, plots 2 and 3 get it.
    for (int plot = 2; plot < n; ++plot)
        ApplyMeasurementComboSelection(primary, m_pPlotView, plot, m_bPrimaryNew);
}

// Always true. Without measurements the lists are emptied and their records forgotten instead of
// refilled.
bool CImpulseSelectDlgBar::UpdateCombos()
{
    if (!m_pPlotView)
        return true;
    if (!HasMeasurements()) {
        EmptyList(Combo(this, IDC_PRIMARY));
        EmptyList(Combo(this, IDC_SECONDARY));
        RememberListItems();
        return true;
    }
    // The lists are refilled first and then read back, so the members and the plots follow the
    // refreshed selections.
    Reload();
    ReadBack();
    return true;
}

void CImpulseSelectDlgBar::OnPrimaryChange()
{
    // m_bPrimaryNew is raised for this handler only and lowered on every return.
    m_bPrimaryNew = true;
    if (!m_pPlotView) {
        m_bPrimaryNew = false;
        return;
    }
    CTaveloView& view = *m_pPlotView;
    m_bPrimaryChange = true;
    ReadBack();
    Reload();
    // A new measurement of several channels becomes the reference of the division when the
    // window keeps its reference up to date from a channel of it.
    const CChannelRef active = view.GetActivePlotChannel();
    CPlotTypeDlg& types = view.PlotTypeSettings();
    // All four must hold: division update is on, the active measurement has several channels, the
    // stored channel is within its count (0 to 3 for four channels), and the measurement is
    // unsaved.
    if (types.IsDivisionUpdateOn() && active.measurement && active.measurement->GetChannelCount() > 1 &&
        types.GetDivUpdateChannel() >= 0 && types.GetDivUpdateChannel() < active.measurement->GetChannelCount() &&
        !active.measurement->IsSaved())
        view.SetFreqReference(CChannelRef(active.measurement, types.GetDivUpdateChannel()));
    // The active plot is noted here and set again at the end.
    const int noted = view.GetActivePlotIndex();
    view.SetActivePlot(0, false);
    if (!m_nSame) {
        view.ReplotActivePlot(false);
    } else {
        // Where new measurements are added through the add-curve dialog, it is asked once here
        // for all plots (a window of its own: not while the document has several windows), and
        // not again for each plot re-plotted.
        PlotViewHost& host = PlotViewHost::Current();
        const CTaveloDoc* doc = view.GetTaveloDoc();
        // The dialog is asked once only when the host wants overlay settings before plotting and
        // the document has fewer than two views. The setting is off during the loop and turned
        // back on after it, so no ReplotActivePlot asks again.
        const bool askOnce = host.OverlaySettingsBeforePlot() && (!doc || doc->GetViewList().size() < 2);
        if (askOnce) {
            const CPlot* plot = view.Plots().GetActivePlot();
            // Cancelling the dialog on a plot that already has curves ends the handler with both
            // flags lowered.
            if (plot && plot->CountCurves() > 0 && !view.DoAddCurveDialog(true)) {
                m_bPrimaryChange = false;
                m_bPrimaryNew = false;
                return;
            }
            host.SetOverlaySettingsBeforePlot(false);
        }
        const int n = view.GetVisiblePlotCount();
        for (int plot = 0; plot < n; ++plot) {
            view.SetActivePlot(plot, false);
            view.ReplotActivePlot(false);
        }
        if (askOnce)
            host.SetOverlaySettingsBeforePlot(true);
    }
    // Titles are updated only when plot 0 has a measurement and was the active plot before.
    if (view.PlotChannel(0).measurement && noted == 0)
        if (CTaveloDoc* doc = view.GetTaveloDoc())
            doc->UpdateWindowTitles(true);
    view.SetActivePlot(noted, false);
    m_bPrimaryChange = false;
    m_bPrimaryNew = false;
}

void CImpulseSelectDlgBar::OnSecondaryChange()
{
    m_bSecondaryNew = false;
    if (!m_pPlotView)
        return;
    CTaveloView& view = *m_pPlotView;
    m_bSecondaryChange = true;
    ReadBack();
    Reload();
    const int noted = view.GetActivePlotIndex();
    // The second plot is made active for the replot. Reference mode recomputes the frequency
    // plots, and lower-plot mode with at least two plots replots the second plot.
    view.SetActivePlot(1, false);
    if (m_nReferenceMode)
        view.RefreshFrequencyPlots(false);
    if (m_nLowerPlotMode && view.PlotTypeSettings().GetPlotCount() >= 2) {
        view.ReplotActivePlot(false);
        if (view.PlotChannel(1).measurement && noted == 1)
            if (CTaveloDoc* doc = view.GetTaveloDoc())
                doc->UpdateWindowTitles(true);
    }
    view.SetActivePlot(noted, false);
    m_bSecondaryChange = false;
}

void CImpulseSelectDlgBar::OnSame()
{
    // m_bPrimaryChange stays raised through OnSecondaryChange. Its ReadBack therefore sends the
    // primary pick to plots 0 and 1 when same is now on.
    m_bPrimaryChange = true;
    m_nSame = m_nSame ? 0 : 1;
    Reload();
    OnSecondaryChange();
    if (onSetupChanged)
        onSetupChanged();
    m_bPrimaryChange = false;
}

void CImpulseSelectDlgBar::OnModeButtons()
{
    // Both mode flags flip together; the lists are reloaded and the setup's owner is told.
    m_nLowerPlotMode = m_nLowerPlotMode ? 0 : 1;
    m_nReferenceMode = m_nReferenceMode ? 0 : 1;
    Reload();
    if (onSetupChanged)
        onSetupChanged();
}

void CImpulseSelectDlgBar::OnModeListChange()
{
    ReadBack();
    if (onSetupChanged)
        onSetupChanged();
}

void CImpulseSelectDlgBar::OnClear()
{
    // The view's own command route does the clearing, not the bar.
    if (m_pPlotView)
        m_pPlotView->OnCmdMsg(33163, CN_COMMAND);
}

void CImpulseSelectDlgBar::OnUpdateClear(CCmdUI* ui)
{
    // Enabled only while the active plot shows a measurement.
    ui->Enable(m_pPlotView && m_pPlotView->GetActivePlotChannel().measurement != nullptr);
}

void CImpulseSelectDlgBar::ClearUnplottedMeasurements(bool ask)
{
    if (m_pPlotView) {
        // Only an explicit No stops the clear; any other answer goes ahead.
        const bool go =
            !ask ||
            AfxMessageBox(CString("Are you sure you want to clear all the measurements that are not plotted from memory?\n\n"
                                  "Note 1: If yes, unsaved measurements that are cleared from memory will be lost.\n"
                                  "Note 2: Measurements that are  found in the plot legend list (checked or unchecked) "
                                  "or is selected as reference measurement will not be cleared."),
                          MB_YESNO) != IDNO;
        if (go) {
            if (CTaveloDoc* doc = m_pPlotView->GetTaveloDoc())
                doc->DeleteUnusedMeasurements();
            // The lists held the measurements just deleted: they are refilled before anyone
            // can pick one.
            Reload();
        }
        // The plot-type toolbar is shown again whether or not anything was cleared.
        PlotViewHost::Current().ShowPlotTypeToolbar(*m_pPlotView);
    }
}

bool CImpulseSelectDlgBar::Write(std::ostream& os) const
{
    // Three lines in the order Read expects. The excitation line is fixed text, and
    // m_nLowerPlotMode is written under the reference key.
    WriteSetupString("ExcitationSignal", "Not used", os);
    WriteSetupInt("ShowSameMeasInBothComboboxes", m_nSame, os);
    WriteSetupInt("ShowReferenceMeasInCombobox", m_nLowerPlotMode, os);
    return static_cast<bool>(os);
}

bool CImpulseSelectDlgBar::Read(std::istream& is)
{
    SetupKeyTable t;
    t.AddString("ExcitationSignal").AddInt("ShowSameMeasInBothComboboxes").AddInt("ShowReferenceMeasInCombobox");
    // All three lines or none: a setup cut short leaves the bar as it was.
    if (!t.Read(is)) {
        // The stream's error state is cleared so the caller can keep reading after a failed block.
        is.clear();
        return false;
    }
    m_strExcitation = t.String("ExcitationSignal");
    m_nSame = static_cast<int>(t.Int("ShowSameMeasInBothComboboxes"));
    // The bar always follows the lower plot, whatever an older setup stored.
    m_nLowerPlotMode = 1;
    if (m_pPlotView)
        Reload();
    // A stream that only reached its end still counts as success; only a bad stream gives false.
    return !is.bad();
}
