// What the program opens at start: the setup the start-up choice names, and the plot windows of
// the temporary setup, each as it was left.
#include <filesystem>
#include <string>
#include <vector>

#include "framework/CMDIChildWnd.h"
#include "framework/CMultiDocTemplate.h"
#include "platform/ProfileStore.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"
#include "setups/CMeasBarSettings.h"
#include "setups/COptionsDlg.h"
#include "shell/CMainFrame.h"
#include "shell/CSetupWindows.h"
#include "shell/CTaveloApp.h"
#include "shell/IMainDocument.h"
#include "shell/IPlotView.h"
#include "view/CTaveloView.h"

namespace {

constexpr const char* kSection = "Tavelo";
// The temporary setup's name, in the sub-folder form with a backslash that setup names carry.
constexpr const char* kTempSetup = "temp\\temp";

// Splits at '|' and drops empty pieces: "a||b|" gives {"a", "b"}, and an empty string gives an
// empty list.
std::vector<CString> splitBars(const std::string& list)
{
    std::vector<CString> out;
    size_t start = 0;
    // The condition is start <= size, not start < size, so the piece after the last bar is still
    // taken; the bar = size + 1 step then ends the loop.
    for (size_t bar; start <= list.size(); start = bar + 1) {
        bar = list.find('|', start);
        if (bar == std::string::npos)
            bar = list.size();
        if (bar > start)
            out.emplace_back(list.substr(start, bar - start).c_str());
    }
    return out;
}

// "temp_<n>": a window's temporary copy, never a path.
bool isTempCopyName(const CString& name)
{
    const std::string& s = name.str();
    // "temp_" alone is refused, so at least one digit is needed: "temp_12" passes, "temp_1a" and
    // "temp_" do not.
    if (s.size() <= 5 || s.compare(0, 5, "temp_") != 0)
        return false;
    for (size_t i = 5; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9')
            return false;
    return true;
}

bool exists(const std::string& path)
{
    std::error_code ec;
    // An empty path is refused before it is resolved; only a regular file counts, so a folder or a
    // failed lookup gives false.
    return !path.empty() && std::filesystem::is_regular_file(StoredPath::Resolve(path), ec);
}

CString startupSetupName()
{
    // When the profile has no entry, "Sound Cards_Default" is returned.
    return ProfileStore::instance().GetProfileString(kSection, "Initialization Measurement setup",
                                                     "Sound Cards_Default");
}

}  // namespace

CString CSetupWindows::ChooseStartupSetup(CMainFrame& frame)
{
    COptionsDlg& options = frame.GetOptionsDlg();
    options.LoadProfile();
    CString chosen;
    switch (options.GetInitType()) {
    case 0:
        chosen = startupSetupName();
        break;
    case 1: {
        // The last settings only when every window they list left its temporary copy.
        ProfileStore& profile = ProfileStore::instance();
        const std::vector<CString> windows = splitBars(profile.GetProfileString(kSection, "OpenTempOnStartup", "").str());
        // Last settings need at least one listed window and an existing temporary measurement
        // setup; for example "temp_1|temp_2" also needs temp_1.tvq and temp_2.tvq in the temporary
        // post-processing folder.
        bool complete = !windows.empty() && exists(profile.GetProfileString(kSection, "TempMeasSetupPath", "").str());
        const std::string temp = StoredPath::SetupsRoot() + "SetupsPostProcessing/temp/";
        for (const CString& w : windows)
            complete = complete && exists(temp + w.str() + ".tvq");
        chosen = complete ? CString(kTempSetup) : startupSetupName();
        break;
    }
    case 2:
        // Init type 2 loads the temporary setup here and returns empty, so the caller loads
        // nothing more; the empty-name check below is never reached.
        frame.m_bStartupSetup = false;
        frame.LoadMeasSetup(kTempSetup, true, true, false);
        frame.OnLoadSetup();
        return CString();
    case 3: {
        CString master = ProfileStore::instance().GetProfileString(kSection, "MasterSetup", "Sound Cards_Default");
        // For example "dir\\Room.set" becomes "dir/Room.set", then "Room.set", then "Room"; a name
        // with no dot stays whole, and ".x" becomes empty.
        master.Replace("\\", "/");
        const int slash = master.ReverseFind('/');
        chosen = slash >= 0 ? master.Mid(slash + 1) : master;
        const int dot = chosen.ReverseFind('.');
        if (dot >= 0)
            chosen = chosen.Left(dot);
        break;
    }
    default:
        chosen = kTempSetup;
        break;
    }
    // Any empty choice, such as an empty profile entry, opens the options dialog; the profile is
    // read again afterwards, and the built-in default name is the last resort.
    if (chosen.IsEmpty()) {
        AfxMessageBox("Error! No valid setup is specified. Select a valid settings in the dialog box that will be "
                      "displayed next.");
        options.DoModal();
        chosen = startupSetupName();
        if (chosen.IsEmpty())
            chosen = "Sound Cards_Default";
    }
    return chosen;
}

bool CSetupWindows::Reopen(CTaveloApp& app)
{
    CMainFrame* mainFrame = app.GetMainFrame();
    CMultiDocTemplate* docTemplate = app.GetDocTemplate(0);
    auto* document = dynamic_cast<CCmdTarget*>(app.GetMainDocument());
    if (!mainFrame || !docTemplate || !document)
        return false;
    const std::vector<CString> titles =
        splitBars(CMeasBarSettings::Instance().startupOptions().String("OpenWindowsOnStartup").str());
    // Without listed windows, the open windows stay as they are.
    if (titles.empty())
        return false;
    // The copies the windows left, in window order.
    const std::vector<CString> left =
        splitBars(ProfileStore::instance().GetProfileString(kSection, "OpenTempOnStartup", "").str());
    std::vector<CString> copies;
    // With three titles and left = {"temp_4", "x/y"}, the copies are temp_4, temp_2 and temp_3: a
    // bad or missing entry takes its position plus one.
    for (size_t i = 0; i < titles.size(); ++i)
        copies.push_back(i < left.size() && isTempCopyName(left[i]) ? left[i]
                                                                      : CString::Formatted("temp_%d", int(i) + 1));

    // The old windows are taken before any new window exists, so only they are destroyed later.
    const std::vector<CMDIChildWnd*> old = app.GetMainDocumentFrames();
    std::vector<CMDIChildWnd*> frames;
    for (size_t i = 0; i < titles.size(); ++i) {
        CMDIChildWnd* frame = docTemplate->CreateNewFrame(mainFrame, document);
        if (!frame) {
            // There is no system error code to show: the template knows which part failed.
            AfxMessageBox(CString("Error: Could not open new window: ") + docTemplate->GetCreateFailure());
            // Windows already made are kept and get a copy and title; if none were made, the old
            // windows stay and the result is false.
            break;
        }
        docTemplate->InitialUpdateFrame(frame, document, true);
        frames.push_back(frame);
    }
    if (frames.empty())
        return false;
    // The windows before go as they are: their state is not what the next start should find.
    for (auto it = old.rbegin(); it != old.rend(); ++it)
        (*it)->DestroyWindow();

    // Each window owns its copy before anything of it is written, so that no window overwrites
    // the copy another one has still to read.
    for (size_t i = 0; i < frames.size(); ++i)
        if (auto* view = dynamic_cast<CTaveloView*>(frames[i]->GetActiveView()))
            view->m_strTempSetupName = copies[i];
    // Ends as the last window whose view is a plot view, so the final loaded window comes to the
    // front.
    CMDIChildWnd* last = nullptr;
    for (size_t i = 0; i < frames.size(); ++i) {
        auto* view = dynamic_cast<IPlotView*>(frames[i]->GetActiveView());
        if (!view)
            continue;
        app.SetActiveView(frames[i]->GetActiveView());
        view->SetSetupName(titles[i]);
        view->LoadSetup(copies[i], true);
        last = frames[i];
    }
    if (last)
        last->MDIActivate();
    return true;
}

void CSetupWindows::CloseAll(CTaveloApp& app)
{
    for (CMDIChildWnd* child : app.GetMainDocumentFrames()) {
        // State is saved while the view still exists; children without this view type are
        // destroyed without saving.
        if (auto* view = dynamic_cast<CTaveloView*>(child->GetActiveView()))
            view->SaveStateBeforeClose();
        child->DestroyWindow();
    }
}
