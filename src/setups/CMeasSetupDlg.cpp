/*
 * Loads and saves measurement setups by specialising the generic setup dialog to the
 * "SetupsMeasurement" folder and the "tvm" extension. The constructor picks the starting setup
 * name: a command-line setup is taken as is; otherwise the first file the folder search returns,
 * then the master setup from the profile if its file opens. Save and Save As first put the
 * dialog's description into the measure bar settings, write the setup file through the host, and,
 * when the post-processing box is checked and a plot window is active, also write that window's
 * post-processing setup. Save As then refills the combo and tree so the new name appears.
 */
#include "setups/CMeasSetupDlg.h"

#include <fstream>

#include "core/FileUtilities.h"
#include "framework/AfxStrings.h"
#include "platform/ProfileStore.h"
#include "platform/StoredPath.h"
#include "setups/CMeasBarSettings.h"
#include "setups/CSaveAsDlg.h"
#include "setups/SetupWindow.h"
#include "setups/SetupsHost.h"

namespace {
// Strips the folder and the last extension. For example, "C:\a\b.x.tvm" gives "b.x". Backslashes
// become slashes first, so either separator works. A name without a dot comes back whole.
CString baseName(const CString& path)
{
    CString name = path;
    name.Replace("\\", "/");
    const int slash = name.ReverseFind('/');
    if (slash >= 0)
        name = name.Mid(slash + 1);
    const int dot = name.ReverseFind('.');
    return dot >= 0 ? name.Left(dot) : name;
}
}  // namespace

CMeasSetupDlg::CMeasSetupDlg(const CString& commandLineSetup, CWnd* parent) : CSetupDlg(parent)
{
    m_strSubFolder = "SetupsMeasurement/";
    m_strFolder = SetupsRoot() + m_strSubFolder;
    m_strExtension = "tvm";
    // A setup named on the command line skips both the folder scan and the master setup.
    if (!commandLineSetup.IsEmpty()) {
        m_strSetupName = commandLineSetup;
        return;
    }
    const std::vector<CString> files = FindFiles(m_strFolder + "*." + m_strExtension);
    if (files.empty())
        AfxMessageBox(34476u);
    else
        m_strSetupName = baseName(files.front());
    // Runs after the folder scan, so a readable master setup overrides the first file found.
    LoadMasterSetupName();
}

void CMeasSetupDlg::LoadMasterSetupName()
{
    // This default is used only when the profile has no entry. An explicit empty entry returns
    // below and keeps the name from the folder scan.
    const CString fallback = SetupsRoot() + "SetupsMeasurement/Sound Cards_Default.tvm";
    const CString master = ProfileStore::instance().GetProfileString("Tavelo", "MasterSetup", fallback.c_str());
    if (master.IsEmpty())
        return;
    // The file is opened only to test that the resolved path can be read; nothing is read from it.
    std::ifstream in(StoredPath::Resolve(master.str()));
    if (in.is_open())
        m_strSetupName = baseName(master);
}

bool CMeasSetupDlg::OnInitDialog()
{
    const bool focus = CSetupDlg::OnInitDialog();
    for (int id : {IDC_LOAD_MEASUREMENTS, IDC_LOAD_POSTPROC, IDC_LOAD_HARDWARE})
        if (CWnd* c = GetDlgItem(id))
            c->EnableWindow(true);
    SetWindowText("Load Measurement Setup");
    SetDlgItemText(IDC_SELECT_GROUP, "Select measurement setup to be loaded");
    SetDlgItemText(IDC_STORE_GROUP, "Save current measurement settings or delete setup");
    return focus;
}

void CMeasSetupDlg::StoreDescription(const CString& text)
{
    CString encoded = text;
    // Each CR-LF pair becomes the "{:+:}" marker, so the stored description holds no line breaks.
    // A lone LF is left as it is.
    encoded.Replace("\r\n", "{:+:}");
    CMeasBarSettings::Instance().description = encoded;
}

bool CMeasSetupDlg::WriteSetupFile(const CString& path)
{
    if (!SetupsHost::Current().WriteMeasSetupFile(path))
        return false;
    // A temporary write never becomes the remembered startup setup.
    if (!CMeasBarSettings::Instance().writingTemporary)
        SetupsHost::Current().RememberStartupSetup(path);
    return true;
}

bool CMeasSetupDlg::WriteWindowSetup(const CString& name)
{
    SetupWindow* window = SetupsHost::Current().ActiveSetupWindow();
    if (!window || name.IsEmpty())
        return false;
    // The chart files are saved and the modified mark is cleared only after the .tvq file has been
    // written.
    if (!window->WritePostProcSetup(SetupsRoot() + "SetupsPostProcessing/" + name + ".tvq"))
        return false;
    window->SaveSetupChartFiles();
    window->ClearSetupModified();
    return true;
}

void CMeasSetupDlg::OnSave()
{
    CString description;
    GetDlgItemText(IDC_DESCRIPTION, description);
    StoreDescription(description);
    const CString entry = SelectedEntry();
    // With no entry selected, Save turns into Save As.
    if (entry.IsEmpty()) {
        OnSaveAs();
        return;
    }
    if (WriteSetupFile(m_strFolder + entry + "." + m_strExtension))
        m_bSaved = true;
    // The post-processing setup is written even when the measurement file could not be written.
    if (IsDlgButtonChecked(IDC_LOAD_POSTPROC))
        if (SetupWindow* window = SetupsHost::Current().ActiveSetupWindow())
            WriteWindowSetup(window->GetPostProcSetupName());
}

void CMeasSetupDlg::OnSaveAs()
{
    CString description;
    GetDlgItemText(IDC_DESCRIPTION, description);
    StoreDescription(description);
    // Without a plot window there is no post-processing setup to name: one name only.
    SetupWindow* window = IsDlgButtonChecked(IDC_LOAD_POSTPROC) ? SetupsHost::Current().ActiveSetupWindow() : nullptr;
    CString name, secondName;
    if (window) {
        CSaveAsDlg dlg("Save current settings", "Save current measurement settings as setup:", m_strSetupName,
                       "Save current post-processing settings as setup:", window->GetPostProcSetupName(), this);
        if (dlg.DoModal() != IDOK)
            return;
        name = dlg.m_strName;
        secondName = dlg.m_strSecondName;
    } else {
        CSaveAsDlg dlg("Save as", m_strSetupName, this);
        dlg.m_strLabel = "Save current measurement settings as setup:";
        if (dlg.DoModal() != IDOK)
            return;
        name = dlg.m_strName;
    }
    // A cancelled dialog or an empty name writes nothing.
    if (name.IsEmpty())
        return;
    if (WriteSetupFile(m_strFolder + name + "." + m_strExtension))
        m_bSaved = true;
    if (window && !secondName.IsEmpty()) {
        // The window takes the new name before the write, so a later Save writes under it.
        window->SetPostProcSetupName(secondName);
        WriteWindowSetup(secondName);
    }
    m_strSetupName = name;
    // The tree and the selection are refreshed only when the refilled combo reports at least one
    // setup.
    if (FillSetupCombo() > 0) {
        FillSetupTree();
        m_bGuard = true;
        OnListSelChange();
    }
}
