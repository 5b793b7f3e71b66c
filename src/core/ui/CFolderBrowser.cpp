/*
 * Holds the settings of one folder browser, runs the platform prompt service with them, and keeps
 * the folder chosen. The status text is kept up to date through the browser's notifications.
 */
#include "core/ui/CFolderBrowser.h"

#include "platform/StoredPath.h"

CFolderBrowser::CFolderBrowser(const char* initialFolder, const char* title, unsigned flags, CWnd* parent)
    : m_nFlags(flags), m_pParent(parent)
{
    // A null or empty folder leaves the initial folder empty.
    if (initialFolder && *initialFolder)
        m_strInitialFolder = CString(StoredPath::Resolve(initialFolder));
    // The title was kept in a buffer of 500 characters. Each browser keeps its own here (one
    // shared buffer let the last browser's title show in every other).
    m_strTitle = CString(title ? title : "").Left(kMaxTitle);
}

int CFolderBrowser::DoModal()
{
    // Set first, so a cancelled browse leaves the initial folder as the result.
    m_strFolder = m_strInitialFolder;
    FolderBrowseRequest r;
    r.title = m_strTitle;
    r.initialFolder = m_strInitialFolder;
    r.flags = m_nFlags;
    r.owner = m_pParent;
    // Each notification updates m_strStatus through the handlers, and the updated text is returned
    // to the prompt service.
    r.notify = [this](int event, const CString& folder) {
        OnBrowseMessage(event, folder);
        return m_strStatus;
    };
    const FolderBrowseAnswer a = PromptService::current().browseForFolder(r);
    if (a.result != IDOK || a.folder.IsEmpty())
        return IDCANCEL;
    m_strFolder = a.folder;
    return IDOK;
}

int CFolderBrowser::OnBrowseMessage(int message, const CString& data)
{
    switch (message) {
    case BFFM_INITIALIZED:
        OnInitialized();
        return 0;
    case BFFM_SELCHANGED:
        OnSelChanged(data);
        return 0;
    default:
        return message - 2;
    }
}

void CFolderBrowser::OnInitialized() { SetStatusText(m_strInitialFolder); }

void CFolderBrowser::OnSelChanged(const CString& folder) { SetStatusText(folder); }

CString CFolderBrowser::StatusTextFor(const CString& path)
{
    // A path of 35 characters is returned as it is; a 40-character path becomes its first 35
    // characters plus "...", 38 characters in all.
    if (path.GetLength() <= kStatusChars)
        return path;
    return path.Left(kStatusChars) + "...";
}
