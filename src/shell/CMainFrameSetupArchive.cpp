// The main frame's setup archive commands: export of the current setup with the files it refers
// to, and import of such an archive into the setups folder.
#include <QApplication>

#include "core/CSavingDefaults.h"
#include "core/FileUtilities.h"
#include "core/PathUtilities.h"
#include "core/ui/FilePrompts.h"
#include "framework/CMDIChildWnd.h"
#include "platform/PromptService.h"
#include "setups/CMeasBarSettings.h"
#include "shell/CMainFrame.h"
#include "shell/CSetupExport.h"
#include "shell/CSetupImport.h"
#include "shell/CTaveloApp.h"
#include "view/CTaveloView.h"

namespace {

// Description and pattern are separated by '|', and the filter is closed by '||', which is the
// form BrowseForFile takes.
constexpr const char* kZipFilter = "Zip files (*.zip)|*.zip||";

// The names of the '|'-separated start-up window list.
std::vector<CString> splitWindowList(const std::string& list)
{
    // Empty pieces are dropped. For example, "A||B|" gives A and B. The condition start <= size
    // lets a last name without a trailing bar be read.
    std::vector<CString> names;
    size_t start = 0;
    while (start <= list.size()) {
        size_t bar = list.find('|', start);
        if (bar == std::string::npos)
            bar = list.size();
        if (bar > start)
            names.emplace_back(list.substr(start, bar - start).c_str());
        start = bar + 1;
    }
    return names;
}

// Progress of a long archive on the status bar; the window keeps drawing meanwhile.
ZipArchive::Progress statusProgress(CMainFrame* frame, const char* what)
{
    // The lambda keeps the frame pointer and the text pointer, so both must outlive the archive
    // operation. A fraction of 0.456 shows as 46 %, and the lambda always returns true.
    return [frame, what](double fraction) {
        CString text;
        text.Format("%s %d %%", what, static_cast<int>(fraction * 100.0 + 0.5));
        frame->SetMessageText(text);
        // Events are processed so the status text repaints, while clicks and keys are held back
        // until the archive is finished.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    };
}

}  // namespace

void CMainFrame::OnExportSetup()
{
    CTaveloApp* app = CTaveloApp::Get();
    if (!app)
        return;
    CSetupExport::Sources sources;
    sources.setupsFolder = app->GetSetupsFolder();
    sources.setupName = m_strCurrentSetup;
    CMeasBarSettings& settings = CMeasBarSettings::Instance();
    // The start-up window list comes from the saved options, not from the windows open now.
    sources.startupWindows = splitWindowList(settings.startupOptions().String("OpenWindowsOnStartup").str());
    // Only windows that carry a temporary setup name add it to the archive sources.
    for (CMDIChildWnd* frame : app->GetMainDocumentFrames())
        if (auto* view = dynamic_cast<CTaveloView*>(frame->GetActiveView()); view && !view->TemporarySetupName().IsEmpty())
            sources.openWindowTempSetups.push_back(view->TemporarySetupName());
    sources.correctionName = settings.Sheet().general.measSysCompFile;
    sources.addFileNamesFile = m_savingDefaults->wordListFile;

    CSetupExport collected;
    // A failed collection ends the command before any file is asked for.
    if (!collected.Collect(sources))
        return;

    CString archive;
    if (!BrowseForFile(false, kZipFilter, sources.setupsFolder + m_strCurrentSetup, archive,
                       "Export current setup to zip-file"))
        return;
    // The extension is added only when missing: "office" becomes "office.zip", while "office.ZIP"
    // is kept because the comparison ignores case.
    if (GetFileExt(archive).CompareNoCase(".zip") != 0)
        archive += ".zip";
    // An existing archive is never overwritten, and the user must delete it or pick another name.
    if (FileExists(archive)) {
        AfxMessageBox("The file '" + archive + "'already exists.\nPlease delete this file, or select a different filename.",
                      MB_ICONEXCLAMATION);
        return;
    }
    std::string error;
    if (!ZipArchive::Write(archive.str(), collected.Entries(), statusProgress(this, "Exporting setup..."), &error)) {
        AfxMessageBox("Could not export the setup to the file '" + archive + "':\n" + CString(error.c_str()) +
                          "\n\nNo zip-file was written.",
                      MB_ICONEXCLAMATION);
        // Clears the progress percentage left on the status bar by the failed write.
        SetMessageText("");
        return;
    }
    SetMessageText("The setup was exported to " + archive);
}

void CMainFrame::OnImportSetup()
{
    CTaveloApp* app = CTaveloApp::Get();
    if (!app)
        return;
    // This backup reminder is shown before every import, ahead of the file prompt.
    AfxMessageBox("Note that to be 100 % sure that an imported setup does not modify any of the files that are used by "
                  "your existing setups, you should backup the setups you are using the command "
                  "'Setup->Export...'.\n\nIf something goes wrong you may import these setups again using "
                  "'Setup->Import...'.\n\nAlternatively you can backup all the Tavelo subfolders.",
                  MB_ICONINFORMATION);
    CString archive;
    if (!BrowseForFile(true, kZipFilter, app->GetSetupsFolder(), archive, "Select zip-file to import setup"))
        return;
    const CString folder = app->GetSetupsFolder();
    CString error;
    // On failure the status text is cleared before the message, so no stale percentage remains.
    if (!CSetupImport::Import(archive, folder, &error, nullptr, statusProgress(this, "Importing setup..."))) {
        SetMessageText("");
        AfxMessageBox("The setup could not be imported from the file '" + archive + "':\n" + error +
                          "\n\nNothing was imported; the setups folder is unchanged.",
                      MB_ICONEXCLAMATION);
        return;
    }
    SetMessageText("");
    CString name;
    // The setup to load is named after the archive's file name, so it is found only when the
    // archive holds a setup with that same name.
    SplitPath(archive, nullptr, nullptr, &name, nullptr);
    // Only a setup that the archive brought (or that was there) can be loaded.
    if (!FileExists(GetMeasSetupPath(name))) {
        AfxMessageBox("The setup was imported.\n\nThe zip-file holds no measurement setup named '" + name +
                          "', so none is loaded.",
                      MB_ICONINFORMATION);
        return;
    }
    if (AfxMessageBox("The setup was imported. Do you want to load the setup?", MB_YESNO | MB_ICONINFORMATION) == IDYES)
        LoadMeasSetupByName(name, false, true);
}
