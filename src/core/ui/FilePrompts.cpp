/*
 * Two wrappers over the file dialog. One starts from a stored path and, when opening, checks that
 * the chosen file can be read. The other presets the name from a file path object and writes the
 * choice back into it.
 */
#include "core/ui/FilePrompts.h"

#include <fstream>

#include "core/CFilePath.h"
#include "core/PathUtilities.h"
#include "framework/CFileDialog.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"

bool BrowseForFile(bool open, const char* filter, const CString& initialPath, CString& chosenPath, const CString& title,
                   unsigned extraFlags)
{
    // The stored path is resolved first, so the preset name and the initial folder come from the
    // real location. The name is cut to 255 characters to fit the 256 set as nMaxFile below.
    const CString expanded(StoredPath::Resolve(initialPath.str()));
    CFileDialog dlg(open, nullptr, GetFileNameAndExt(expanded).Left(255), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | extraFlags,
                    filter);
    dlg.m_ofn.nFilterIndex = 1;
    dlg.m_ofn.nMaxFile = 256;
    dlg.m_ofn.lpstrInitialDir = GetFileFolder(expanded);
    dlg.m_ofn.lpstrTitle = title;
    if (dlg.DoModal() != IDOK)
        return false;
    const CString chosen = dlg.GetPathName();
    // An opened file is checked by opening it for reading; with OFN_CREATEPROMPT a new name is let
    // through unchecked.
    if (open && !(extraFlags & OFN_CREATEPROMPT)) {
        std::ifstream in(StoredPath::Resolve(chosen.str()), std::ios::binary);
        if (!in.is_open()) {
            AfxMessageBox("The selected file does not exist");
            return false;
        }
    }
    chosenPath = chosen;
    return true;
}

bool PromptFileName(bool save, CFilePath& path, CWnd* owner, const CString& title, const char* defaultExt,
                    const char* filter)
{
    CFileDialog dlg(!save, defaultExt, path.GetPath().c_str(), OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT, filter, owner);
    dlg.m_ofn.nFilterIndex = 1;
    dlg.m_ofn.nMaxFile = 260;
    dlg.m_ofn.lpstrInitialDir = CString();
    dlg.m_ofn.lpstrTitle = title;
    if (dlg.DoModal() != IDOK)
        return false;
    path.SetPath(dlg.GetPathName().c_str());
    return true;
}
