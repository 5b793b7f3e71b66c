#include "setups/CSetupDialogBar.h"

#include <QApplication>
#include <QCursor>

#include "core/ui/ComboUtilities.h"
#include "framework/CComboBox.h"
#include "framework/CDialogTemplate.h"
#include "framework/CWinApp.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"
#include "setups/CMeasBarSettings.h"
#include "setups/CSetupDlg.h"
#include "setups/CStorePostProcSetupDlg.h"
#include "setups/CStoreSetupDlg.h"
#include "setups/FillSetupCombo.h"
#include "setups/SetupWindow.h"
#include "setups/SetupsFrame.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CSetupDialogBar;
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "", {
    rc::ROW({
        rc::COMBOBOX(D::IDC_MEAS_SETUPS, CBS_DROPDOWNLIST | CBS_SORT, {}, 26),
        rc::PUSHBUTTON(D::IDC_STORE_MEAS, ""),
        rc::COMBOBOX(D::IDC_POSTPROC_SETUPS, CBS_DROPDOWNLIST | CBS_SORT, {}, 26),
        rc::PUSHBUTTON(D::IDC_STORE_POSTPROC, ""),
        rc::PUSHBUTTON(D::IDC_NEW_WINDOW, ""),
        rc::HIDDEN(rc::PUSHBUTTON(D::IDC_MEAS_SETUPS_DLG, "Measurement Setups...")),
        rc::HIDDEN(rc::PUSHBUTTON(D::IDC_PLOT_SETUPS_DLG, "Plot Setups...")),
    }),
}, DS_CHILD));

CString selected(CDialog& bar, int id)
{
    auto* box = static_cast<CComboBox*>(bar.GetDlgItem(id));
    const int sel = box ? box->GetCurSel() : -1;
    return sel >= 0 ? box->GetLBText(sel) : CString();
}

// The wait cursor of one stretch of writing, gone again whichever way the stretch ends.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Not the bar: its command update enables and disables every control it holds by id, and a
// dialog over it would lose its buttons to that. The main window, or the bar without one.
CWnd* dialogParent(CWnd* bar)
{
    CWnd* main = AfxGetMainWnd();
    return main ? main : bar;
}

CString joined(const std::vector<CString>& parts, const char* separator)
{
    CString text;
    for (size_t i = 0; i < parts.size(); ++i)
        text += (i ? CString(separator) : CString()) + parts[i];
    return text;
}
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CSetupDialogBar, CInitDialogBar)
    ON_CBN_SELCHANGE(IDC_MEAS_SETUPS, OnMeasSetupSelected)
    ON_CBN_SELCHANGE(IDC_POSTPROC_SETUPS, OnPostProcSetupSelected)
    ON_CBN_DROPDOWN(IDC_MEAS_SETUPS, Refill)
    ON_CBN_DROPDOWN(IDC_POSTPROC_SETUPS, Refill)
    ON_BN_CLICKED(IDC_STORE_MEAS, OnStoreMeasSetup)
    ON_BN_CLICKED(IDC_STORE_POSTPROC, OnStorePostProcSetup)
    ON_BN_CLICKED(IDC_NEW_WINDOW, OnNewWindow)
    ON_BN_CLICKED(IDC_MEAS_SETUPS_DLG, OnMeasSetupsDialog)
    ON_BN_CLICKED(IDC_PLOT_SETUPS_DLG, OnPlotSetupsDialog)
END_MESSAGE_MAP()

CSetupDialogBar::CSetupDialogBar() = default;

bool CSetupDialogBar::OnInitDialogBar()
{
    if (!m_btnStoreMeas.GetSafeHwnd()) {
        m_btnStoreMeas.SubclassDlgItem(IDC_STORE_MEAS, this);
        m_btnStorePostProc.SubclassDlgItem(IDC_STORE_POSTPROC, this);
        m_btnNewWindow.SubclassDlgItem(IDC_NEW_WINDOW, this);
    }
    CInitDialogBar::OnInitDialogBar();
    m_btnStoreMeas.SetIcon(m_bMeasModified ? ICON_MEAS_MODIFIED : ICON_SAVE_MEAS, 16, 16);
    m_btnStorePostProc.SetIcon(m_bPostProcModified ? ICON_POSTPROC_MODIFIED : ICON_SAVE_POSTPROC, 16, 16);
    m_btnNewWindow.SetIcon(ICON_NEW_WINDOW, 16, 16);
    Refill();
    return true;
}

void CSetupDialogBar::SetView(CView* view)
{
    CInitDialogBar::SetView(view);
    if (!GetSafeHwnd())
        return;
    for (int id : {static_cast<int>(IDC_MEAS_SETUPS), static_cast<int>(IDC_POSTPROC_SETUPS),
                   static_cast<int>(IDC_PLOT_SETUPS_DLG)})
        GetDlgItem(id)->EnableWindow(view != nullptr);
    if (view)
        Refill();
}

void CSetupDialogBar::Refill()
{
    if (!GetSafeHwnd())
        return;
    const bool view = window();
    for (int id : {static_cast<int>(IDC_MEAS_SETUPS), static_cast<int>(IDC_POSTPROC_SETUPS),
                   static_cast<int>(IDC_PLOT_SETUPS_DLG)})
        GetDlgItem(id)->EnableWindow(view);
    if (!view)
        return;
    const CString root(StoredPath::SetupsRoot().c_str());
    FillSetupComboQuietly(*this, IDC_MEAS_SETUPS, root + "SetupsMeasurement/", "tvm",
                   measSetupName ? measSetupName() : CString());
    FillSetupComboQuietly(*this, IDC_POSTPROC_SETUPS, root + "SetupsPostProcessing/", "tvq",
                   postProcSetupName ? postProcSetupName() : CString());
    for (int id : {static_cast<int>(IDC_MEAS_SETUPS), static_cast<int>(IDC_POSTPROC_SETUPS)}) {
        auto* box = static_cast<CComboBox*>(GetDlgItem(id));
        box->SetDroppedWidth(GetComboMaxTextWidth(box));
    }
}

void CSetupDialogBar::OnUpdateCmdUI(CCmdTarget* target, bool disableIfNoHandler)
{
    CDialogBar::OnUpdateCmdUI(target, disableIfNoHandler);
    if (!GetSafeHwnd())
        return;
    const bool view = window();
    // Another window, or another setup in use: the lists show what is in use now.
    const CString shown = CString(view ? "1" : "0") + "|" + (measSetupName ? measSetupName() : CString()) + "|" +
                          (view && postProcSetupName ? postProcSetupName() : CString());
    if (shown != m_strShown) {
        m_strShown = shown;
        Refill();
    }
    // The save buttons: on with a window, marked while their setup differs from the stored one.
    const bool measModified = view && measSetupModified && measSetupModified();
    const bool postModified = view && postProcSetupModified && postProcSetupModified();
    if (measModified != m_bMeasModified) {
        m_bMeasModified = measModified;
        m_btnStoreMeas.SetIcon(measModified ? ICON_MEAS_MODIFIED : ICON_SAVE_MEAS, 16, 16);
    }
    if (postModified != m_bPostProcModified) {
        m_bPostProcModified = postModified;
        m_btnStorePostProc.SetIcon(postModified ? ICON_POSTPROC_MODIFIED : ICON_SAVE_POSTPROC, 16, 16);
    }
    for (int id : {static_cast<int>(IDC_STORE_MEAS), static_cast<int>(IDC_STORE_POSTPROC),
                   static_cast<int>(IDC_MEAS_SETUPS_DLG), static_cast<int>(IDC_PLOT_SETUPS_DLG)})
        GetDlgItem(id)->EnableWindow(view);
    GetDlgItem(IDC_NEW_WINDOW)->EnableWindow(true);
}

void CSetupDialogBar::OnMeasSetupSelected()
{
    const CString name = selected(*this, IDC_MEAS_SETUPS);
    if (!name.IsEmpty() && loadMeasSetup)
        loadMeasSetup(name);
    Refill();
}

void CSetupDialogBar::OnPostProcSetupSelected()
{
    if (!window())
        return;
    const CString name = selected(*this, IDC_POSTPROC_SETUPS);
    Refill();
    if (!name.IsEmpty() && loadPostProcSetup)
        loadPostProcSetup(name);
    Refill();
}

void CSetupDialogBar::OnStoreMeasSetup()
{
    if (!window() || !m_pFrame)
        return;
    SetupsFrame& frame = *m_pFrame;
    // Activating the windows one by one below moves the bar to each: its own window is this one.
    CView* const ownView = GetView();
    std::unique_ptr<SetupWindow> own = frame.WindowOf(ownView);
    // What the bar's window is called now: the dialog and the steps below rename it before
    // anything is written, and a write that fails must leave it as it was.
    const CString ownName = own ? own->GetPostProcSetupName() : CString();

    CStoreSetupDlg dlg(dialogParent(this));
    dlg.m_pWindow = own.get();
    dlg.m_windowTitles = frame.WindowTitles();
    dlg.m_bLinkMeasurementsOption = frame.LinkMeasurementsOption();
    if (dlg.DoModal() != IDOK || dlg.m_strName.IsEmpty()) {
        if (own)
            own->SetPostProcSetupName(ownName);
        return;
    }
    frame.SetLinkMeasurementsOption(dlg.m_bLinkMeasurementsOption);

    CMeasBarSettings& settings = CMeasBarSettings::Instance();
    const std::vector<CString> names = dlg.GetPostProcSetups();
    bool written = false;
    {
        WaitCursor wait;
        frame.SetStatusText("Saving setup");
        if (dlg.m_bStorePostProc)
            settings.postProcSetup = dlg.m_strPostProcName;
        // One window takes the name typed for it. With several, each keeps its own title: the
        // first title given to the bar's window would make two windows of one name, whose
        // setups then overwrite each other.
        if (settings.loadPostProcWithMeas && names.size() == 1 && dlg.m_windowTitles.size() <= 1 && own)
            own->SetPostProcSetupName(names.front());
        frame.SetStartupWindows(joined(names, "|"));
        written = frame.WriteMeasSetupFile(CSetupDlg::SetupsRoot() + "SetupsMeasurement/" + dlg.m_strName + ".tvm");
        if (!written) {
            if (own)
                own->SetPostProcSetupName(ownName);
            frame.UpdateWindowTitles();
            frame.SetStatusText("Ready");
        }
    }
    if (!written) {
        Refill();
        return;
    }
    frame.SetCurrentMeasSetupName(dlg.m_strName);
    frame.ClearSetupModified();
    frame.SetStatusText("Ready");
    const bool levelsWereOpen = frame.CloseLevelsWindow();

    if (dlg.m_bStorePostProc) {
        // Last window first, so the bar's own window, listed first, is written last.
        for (auto it = names.rbegin(); it != names.rend(); ++it) {
            const CString& name = *it;
            WaitCursor wait;
            frame.SetStatusText("Saving Plot Setup");
            if (CView* view = frame.ActivateViewByName(name)) {
                if (std::unique_ptr<SetupWindow> target = frame.WindowOf(view)) {
                    const CString before = view == ownView ? ownName : target->GetPostProcSetupName();
                    if (!name.IsEmpty())
                        target->SetPostProcSetupName(name);
                    const CString setup = target->GetPostProcSetupName();
                    if (target->WritePostProcSetup(CSetupDlg::SetupsRoot() + "SetupsPostProcessing/" + setup + ".tvq")) {
                        target->SaveSetupChartFiles();
                        target->ClearSetupModified();
                    } else {
                        // Not written: the window keeps its name and its mark of unsaved changes.
                        target->SetPostProcSetupName(before);
                    }
                }
                frame.ActivateView(ownView);
            }
            frame.SetStatusText("Ready");
        }
    }
    frame.UpdateWindowTitles();
    if (levelsWereOpen)
        frame.ShowLevelsWindow();
    Refill();
}

void CSetupDialogBar::OnStorePostProcSetup()
{
    if (!window())
        return;
    CView* view = GetView();
    std::unique_ptr<SetupWindow> own = m_pFrame ? m_pFrame->WindowOf(view) : nullptr;
    if (!own)
        return;
    SetupsFrame& frame = *m_pFrame;
    // The dialog may change the setup the window loads when it gets the focus; a changed one
    // is loaded now, as if the window had just got the focus.
    const CString focusBefore = own->GetFocusMeasSetup();
    CStorePostProcSetupDlg dlg(*own, dialogParent(this));
    if (dlg.DoModal() == IDOK && !dlg.m_strName.IsEmpty()) {
        WaitCursor wait;
        frame.SetStatusText("Saving setup");
        const CString before = own->GetPostProcSetupName();
        own->SetPostProcSetupName(dlg.m_strName);
        if (own->WritePostProcSetup(CSetupDlg::SetupsRoot() + "SetupsPostProcessing/" + dlg.m_strName + ".tvq")) {
            own->SaveSetupChartFiles();
            own->ClearSetupModified();
        } else {
            // Not written: the window keeps its name and its mark of unsaved changes.
            own->SetPostProcSetupName(before);
        }
        frame.SetStatusText("Ready");
        frame.UpdateWindowTitles();
    }
    frame.ActivateView(view);
    Refill();
    if (own->GetApplyFocusMeasSetup() && own->GetFocusMeasSetup() != focusBefore)
        frame.ActivateMeasurementSetup(view, own->GetFocusMeasSetup());
}

void CSetupDialogBar::OnNewWindow()
{
    if (newWindow)
        newWindow();
    Refill();
}

void CSetupDialogBar::OnMeasSetupsDialog()
{
    if (loadSetupDialog)
        loadSetupDialog();
    Refill();
}

void CSetupDialogBar::OnPlotSetupsDialog()
{
    if (!window()) {
        AfxMessageBox("To access the plot setup a window is needed. \nSelect 'File->New' to create a window.");
        return;
    }
    if (loadPlotSetupDialog)
        loadPlotSetupDialog();
    Refill();
}
