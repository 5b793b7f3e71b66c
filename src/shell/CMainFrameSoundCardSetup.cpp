// The main frame's sound-card setup questions: loading the setup stored for a sound card of this
// computer, the questions that lead from it to a measurement setup, whether the setup in use
// differs from its file, and the setup the next start loads.
#include <algorithm>
#include <filesystem>

#include "core/FileUtilities.h"
#include "core/PathUtilities.h"
#include "core/SetupLines.h"
#include "engine/ui/CLoadSoundCardSetupDlg.h"
#include "framework/CMDIChildWnd.h"
#include "platform/ProfileStore.h"
#include "platform/PromptService.h"
#include "setups/CMeasBarSettings.h"
#include "setups/CMeasSetupDlg.h"
#include "setups/CSelectSoundCardSetupDlg.h"
#include "setups/SetupList.h"
#include "shell/CMainFrame.h"
#include "shell/CTaveloApp.h"
#include "shell/IMainDocument.h"
#include "view/CTaveloView.h"

namespace {
constexpr const char* kSoundCardPrefix = "Sound Cards_";
}  // namespace

bool CMainFrame::IsSoundCardSetupName(const CString& name) { return name.Left(12) == kSoundCardPrefix; }

namespace {
void noteHardwareConfigured() { ProfileStore::instance().WriteProfileInt("Tavelo", "Has configured hardware", 1); }
}  // namespace

void CMainFrame::OnLoadSoundCard() { LoadSoundCardSetup(false); }

std::vector<CString> CMainFrame::FindSoundCardSetups(const CString& deviceName) const
{
    std::vector<CString> found;
    CTaveloApp* app = CTaveloApp::Get();
    if (!app)
        return found;
    const std::filesystem::path folder = std::filesystem::path(app->GetSetupsFolder().str()) / "SetupsMeasurement";
    std::error_code ec;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(ec) && name.rfind(kSoundCardPrefix, 0) == 0 && entry.path().extension() == ".tvm")
            names.push_back(entry.path().string());
    }
    // The folder's order is the file system's: sorted, the list reads the same on every machine.
    std::sort(names.begin(), names.end());
    for (const std::string& path : names) {
        CString value;
        if (ReadSetupKeyValue(path.c_str(), "[GetRecDevID_0]", value, 1) && value == deviceName)
            found.emplace_back(path.c_str());
    }
    return found;
}

void CMainFrame::LoadSoundCardSetup(bool ask)
{
    if (ask && AfxMessageBox("Do you want to perform measurements (with your sound card)?\n\nClick 'No' if you only "
                             "want to analyze measurements or if you have already\nloaded your sound card setup (then "
                             "the sound card setup will not be loaded).",
                             MB_YESNO | MB_ICONINFORMATION) != IDYES) {
        // The user has the sound card set up, or measures nothing: either way the start-up help
        // no longer sends them to the sound-card setup, and its Close goes on where they left off.
        noteHardwareConfigured();
        AskLoadMeasurementSetup(false);
        return;
    }
    CLoadSoundCardSetupDlg dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    // Our sound-card setups leave the hardware flag of the setup file off, so reading one never
    // notes it: choosing the card here is the setting up.
    noteHardwareConfigured();
    const std::vector<CString> candidates = FindSoundCardSetups(dlg.m_strDeviceName);
    CString chosen;
    if (candidates.empty()) {
        AfxMessageBox("No setup for this sound card was found.\n\nNote: This may be because the sound card is given a "
                      "slightly different name.\nSearch for your sound card in the following dialog box.\nIf you do "
                      "not find your sound card in the following dialog box,load the setup named 'Default'.\n",
                      MB_ICONINFORMATION);
    } else {
        CSelectSoundCardSetupDlg list(candidates, this);
        if (list.DoModal() == IDOK && list.m_nSelected >= 0 && list.m_nSelected < static_cast<int>(candidates.size()))
            chosen = candidates[static_cast<size_t>(list.m_nSelected)];
    }
    if (!chosen.IsEmpty()) {
        CString name;
        SplitPath(chosen, nullptr, nullptr, &name, nullptr);
        LoadMeasSetup(name, false, false, true);
        return;
    }
    // The user picks one by hand, starting at the default sound-card setup.
    m_strLoadDialogChoice = "Sound Cards_Default";
    OnLoadSetup();
}

bool CMainFrame::HasMeasurementSetupToOffer() const
{
    CTaveloApp* app = CTaveloApp::Get();
    if (!app)
        return false;
    for (const CString& name : SetupList::List(app->GetSetupsFolder() + "SetupsMeasurement/", "tvm"))
        if (!IsSoundCardSetupName(name))
            return true;
    return false;
}

void CMainFrame::AskLoadMeasurementSetup(bool ask)
{
    // The question leads away from the sound-card setups: asked while its own load dialog is
    // open (a sound-card setup picked there), or with nothing but sound-card setups to pick,
    // it would only lead back to itself.
    if (ask && (m_bOfferingMeasurementSetup || !HasMeasurementSetupToOffer()))
        return;
    if (ask && AfxMessageBox("After loading a sound card setup, it is strongly recommended that you load a setup for "
                             "the type of measurement you wish to perform.\n\nDo you want to do this now?",
                             MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return;
    CMeasSetupDlg& dlg = GetMeasSetupDlg();
    const bool selects = dlg.m_bTreeSelection;
    dlg.m_bTreeSelection = false;
    const bool offering = m_bOfferingMeasurementSetup;
    m_bOfferingMeasurementSetup = offering || ask;
    OnLoadSetup();
    m_bOfferingMeasurementSetup = offering;
    dlg.m_bTreeSelection = selects;
}

void CMainFrame::AskStoreSoundCardSetup()
{
    // Only a sound-card setup ("Sound Cards_...") leads on to the sound-card questions.
    if (IsSoundCardSetupName(GetMeasSetupName()))
        SoundCardChangedPrompt();
}

void CMainFrame::SoundCardChangedPrompt()
{
    if (UpdateSetupModified() &&
        AfxMessageBox("If you have made changes to the sound card settings, you should store this setup.\n\nDo you "
                      "wish to do this?",
                      MB_YESNO | MB_ICONINFORMATION) == IDYES)
        OnStoreSetup();
    AskLoadMeasurementSetup(true);
}

bool CMainFrame::UpdateSetupModified()
{
    SaveTempSetup();
    CTaveloApp* app = CTaveloApp::Get();
    IMainDocument* doc = app ? app->GetMainDocument() : nullptr;
    if (!doc)
        return false;
    const bool differs = FilesDiffer(CMeasBarSettings::GetTempSetupPath(), GetMeasSetupPath(m_strCurrentSetup)) != 0;
    doc->SetSetupModified(differs);
    // The bar's lists follow: the check runs after stores and loads too.
    if (m_wndSetupBar.GetView())
        m_wndSetupBar.OnInitDialogBar();
    doc->UpdateWindowTitles(true);
    return differs;
}

void CMainFrame::RefreshSetupModifiedStates()
{
    CTaveloApp* app = CTaveloApp::Get();
    if (!app || !app->GetMainDocument())
        return;
    const std::vector<CMDIChildWnd*> frames = app->GetMainDocumentFrames();
    if (frames.empty())
        return;
    UpdateSetupModified();
    for (CMDIChildWnd* child : frames)
        if (auto* view = dynamic_cast<CTaveloView*>(child->GetActiveView()))
            view->CheckSetupModified();
}

void CMainFrame::SetMasterSetup(const CString&)
{
    RefreshSetupModifiedStates();
    // The setup dialog lists the measurement setups of the folder now in use.
    if (CTaveloApp* app = CTaveloApp::Get())
        GetMeasSetupDlg().SetFolder(app->GetSetupsFolder() + "SetupsMeasurement/");
    // The whole path, as the next start reads it back; a bare name would name no file.
    ProfileStore::instance().WriteProfileString("Tavelo", "MasterSetup",
                                                GetMeasSetupPath(GetMeasSetupName()).c_str());
}
