/*
 * Shows the information lines of the channel chosen in a combo filled from the document. It can
 * route that channel to the active plot or to every visible plot of the active view, and it can
 * remove unplotted measurements. Every way of closing frees the combo's item data before the
 * dialog goes, and ShowLines rebuilds both the list and lines_ after each change of selection.
 */
#include "core/ui/CMeasurementInfoDlg.h"

#include <QClipboard>
#include <algorithm>
#include <vector>
#include <QGuiApplication>

#include "core/MeasurementInfoLines.h"
#include "core/ui/CTaveloDoc.h"
#include "core/ui/MainDocumentHost.h"
#include "core/ui/MeasurementCombo.h"
#include "core/ui/PlotViewCalls.h"
#include "framework/AfxText.h"
#include "framework/CComboBox.h"
#include "framework/CDialogTemplate.h"
#include "framework/CListBox.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CMeasurementInfoDlg;
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Measurement information", {
    rc::FORM({rc::FIELD(rc::LTEXT(IDC_STATIC, "Measurement:"), rc::COMBOBOX(D::IDC_MEASUREMENT, CBS_DROPDOWNLIST, {}, 40))}),
    rc::LISTBOX(D::IDC_LINES, 0, 70),
    rc::FORM({rc::FIELD(rc::LTEXT(IDC_STATIC, "Update with selected measurement in:"),
                        rc::COMBOBOX(D::IDC_UPDATE_IN, CBS_DROPDOWNLIST, {"Active plot", "All plots"}))}),
    rc::BUTTONS({rc::PUSHBUTTON(D::IDC_CLEAR, "&Clear..."), rc::PUSHBUTTON(D::IDC_COPY, "&Copy to Clipboard"),
                 rc::DEFPUSHBUTTON(IDOK, "&Update and Close"), rc::PUSHBUTTON(IDCANCEL, "Close")}),
}));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CMeasurementInfoDlg, CDialog)
    ON_CBN_SELCHANGE(CMeasurementInfoDlg::IDC_MEASUREMENT, OnMeasurementChange)
    ON_BN_CLICKED(CMeasurementInfoDlg::IDC_CLEAR, OnClear)
    ON_BN_CLICKED(CMeasurementInfoDlg::IDC_COPY, OnCopy)
END_MESSAGE_MAP()

CMeasurementInfoDlg::CMeasurementInfoDlg(CTaveloDoc* document, CWnd* parent) : CDialog(IDD, parent), document_(document) {}

CMeasurementInfoDlg::~CMeasurementInfoDlg() = default;

// Controls are looked up on each call, not cached.
CComboBox* CMeasurementInfoDlg::combo() const
{
    return static_cast<CComboBox*>(GetDlgItem(IDC_MEASUREMENT));
}

CListBox* CMeasurementInfoDlg::list() const
{
    return static_cast<CListBox*>(GetDlgItem(IDC_LINES));
}

bool CMeasurementInfoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    PlotViewCalls* view = document_ ? document_->GetActiveView() : nullptr;
    // Without a view, the combo is filled for plot index 0.
    FillMainDocChannelCombo(combo(), document_, view, view ? view->GetActivePlotIndex() : 0);
    if (view) {
        const CChannelRef active = view->GetActivePlotChannel();
        SelectMeasurementInCombo(combo(), active.measurement, active.channel);
    }
    // "Update with" starts at "Active plot".
    static_cast<CComboBox*>(GetDlgItem(IDC_UPDATE_IN))->SetCurSel(0);
    ShowLines();
    return true;
}

void CMeasurementInfoDlg::ShowLines()
{
    lines_.clear();
    // With no item selected, the list is left empty.
    if (const CChannelRef* ref = GetSelectedMeasurementItem(combo()))
        BuildMeasurementInfoLines(*ref, lines_);
    // The list keeps its place: the entry selected before is selected again.
    const int kept = list()->GetCurSel();
    list()->ResetContent();
    for (const CString& line : lines_)
        list()->AddString(line.c_str());
    // For example, entry 3 stays selected when the new list has at least 4 lines; with fewer lines
    // nothing is selected.
    if (kept >= 0 && kept < list()->GetCount())
        list()->SetCurSel(kept);
}

void CMeasurementInfoDlg::OnMeasurementChange()
{
    ShowLines();
}

void CMeasurementInfoDlg::OnOK()
{
    // Index 1 of the combo is "All plots".
    const bool all = static_cast<CComboBox*>(GetDlgItem(IDC_UPDATE_IN))->GetCurSel() == 1;
    MainDocumentHost::Current().SetSelectionForAllPlots(all);
    if (PlotViewCalls* view = document_ ? document_->GetActiveView() : nullptr) {
        std::vector<int> plots;
        if (all) {
            for (int p = 0; p < view->GetVisiblePlotCount(); ++p)
                plots.push_back(p);
        } else {
            plots.push_back(view->GetActivePlotIndex());
        }
        // The user sees the measurement chosen at once, not at the next refresh.
        for (int p : plots)
            if (ApplyMeasurementComboSelection(combo(), view, p, true))
                view->ReplotPlot(p);
    }
    // Freed before the base OnOK closes the dialog; the main combos are refilled only after it has
    // closed.
    FreeMeasurementComboItems(combo());
    CDialog::OnOK();
    MainDocumentHost::Current().RefillMeasurementCombos();
}

void CMeasurementInfoDlg::OnCancel()
{
    FreeMeasurementComboItems(combo());
    CDialog::OnCancel();
}

void CMeasurementInfoDlg::OnClear()
{
    MainDocumentHost::Current().ClearUnplottedMeasurements();
    // The list named the measurements just removed: it offers only those left, so that Update
    // cannot route one that is gone.
    PlotViewCalls* view = document_ ? document_->GetActiveView() : nullptr;
    const CChannelRef* chosen = GetSelectedMeasurementItem(combo());
    // Copied by value, because the items it points into are freed next.
    const CChannelRef before = chosen ? *chosen : CChannelRef();
    FreeMeasurementComboItems(combo());
    combo()->ResetContent();
    FillMainDocChannelCombo(combo(), document_, view, view ? view->GetActivePlotIndex() : 0);
    // The earlier choice is kept only if its measurement is still in the document; otherwise the
    // active plot's channel is selected.
    const bool kept = before.measurement && document_ &&
                      std::find(document_->GetMeasurements().begin(), document_->GetMeasurements().end(),
                                before.measurement) != document_->GetMeasurements().end();
    if (kept)
        SelectMeasurementInCombo(combo(), before.measurement, before.channel);
    else if (view) {
        const CChannelRef active = view->GetActivePlotChannel();
        SelectMeasurementInCombo(combo(), active.measurement, active.channel);
    }
    ShowLines();
}

void CMeasurementInfoDlg::OnCopy()
{
    QString text;
    for (int i = 0; i < list()->GetCount(); ++i)
        text += AfxTextToQt(list()->GetText(i)) + "\r\n";
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}
