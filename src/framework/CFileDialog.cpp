/*
 * Runs a file open or save dialog by packing m_ofn into a request for the prompt service, then
 * copying the answer back into m_ofn and the path list. With a child template the object first
 * builds itself as a panel from that template; the panel stays alive while the service shows the
 * dialog and is destroyed afterwards. While the dialog is up, the service calls fileNameOK and
 * typeChanged, so overrides of OnFileNameOK and OnTypeChange see the current choice. The name
 * accessors all split the first chosen path.
 */
#include "framework/CFileDialog.h"

#include "framework/DialogScript.h"

CFileDialog::CFileDialog(bool openFileDialog, const char* defExt, const char* fileName, unsigned flags, const char* filter,
                         CWnd* parentWnd)
    : CDialog(0, parentWnd), m_bOpenFileDialog(openFileDialog)
{
    // The hook and explorer flags are always added, and null strings become empty ones.
    m_ofn.Flags = flags | OFN_ENABLEHOOK | OFN_EXPLORER;
    m_ofn.lpstrDefExt = defExt ? defExt : "";
    m_ofn.lpstrFile = fileName ? fileName : "";
    m_ofn.lpstrFilter = filter ? filter : "";
}

int CFileDialog::DoModal()
{
    const bool withPanel = (m_ofn.Flags & OFN_ENABLETEMPLATE) && m_ofn.lpTemplateName;
    if (withPanel) {
        m_nIDTemplate = m_ofn.lpTemplateName;
        // If the panel cannot be built, DoModal returns -1 without asking the service.
        if (!CreateFromTemplate(nullptr, false, true))
            return -1;
        OnInitDone();
        DialogScript::RunNow(*this);
    }

    FileDialogRequest r;
    r.open = m_bOpenFileDialog;
    r.title = m_ofn.lpstrTitle;
    r.filter = m_ofn.lpstrFilter;
    // An index of zero or less asks for the first filter.
    r.filterIndex = m_ofn.nFilterIndex > 0 ? m_ofn.nFilterIndex : 1;
    r.defaultExt = m_ofn.lpstrDefExt;
    r.initialFolder = m_ofn.lpstrInitialDir;
    // nMaxFile bounds the preset name: with 260, at most 259 characters pass.
    r.fileName = m_ofn.lpstrFile.Left(m_ofn.nMaxFile - 1);
    r.fileNameLabel = m_fileNameLabel;
    r.flags = m_ofn.Flags;
    r.templateId = withPanel ? m_ofn.lpTemplateName : 0;
    r.extras = this;
    r.owner = m_pParentWnd;
    const FileDialogAnswer a = PromptService::current().fileDialog(r);

    // The filter index is copied back even on Cancel; the paths change only on OK with at least
    // one path.
    m_ofn.nFilterIndex = a.filterIndex;
    int result = IDCANCEL;
    if (a.result == IDOK && !a.paths.empty()) {
        m_paths = a.paths;
        m_ofn.lpstrFile = a.paths.front();
        result = IDOK;
    }
    if (withPanel)
        DestroyWindow();
    return result;
}

bool CFileDialog::fileNameOK(const std::vector<CString>& paths, int filterIndex)
{
    const std::vector<CString> before = m_paths;
    const CString file = m_ofn.lpstrFile;
    m_paths = paths;
    m_ofn.nFilterIndex = filterIndex;
    if (!paths.empty())
        m_ofn.lpstrFile = paths.front();
    // OnFileNameOK's true means refuse, so the earlier paths and name are restored and false goes
    // back to the service.
    const bool refused = OnFileNameOK();
    if (refused) {
        m_paths = before;
        m_ofn.lpstrFile = file;
    }
    return !refused;
}

void CFileDialog::typeChanged(int filterIndex)
{
    m_ofn.nFilterIndex = filterIndex;
    OnTypeChange();
}

void CFileDialog::SetControlText(int id, const char* text)
{
    // Only the name-field label is recorded; other ids are ignored.
    if (id == IDC_FILE_NAME_LABEL)
        m_fileNameLabel = text;
}

// Before any answer this is the preset name in lpstrFile.
CString CFileDialog::GetPathName() const { return m_paths.empty() ? m_ofn.lpstrFile : m_paths.front(); }

CString CFileDialog::GetFileName() const
{
    const CString path = GetPathName();
    const int slash = path.ReverseFind('/');
    // Only '/' separates: "/home/u/notes.txt" gives name "notes.txt", extension "txt", title
    // "notes" and folder "/home/u"; a name without a dot has no extension.
    return slash < 0 ? path : path.Mid(slash + 1);
}

CString CFileDialog::GetFileExt() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}

CString CFileDialog::GetFolderPath() const
{
    const CString path = GetPathName();
    const int slash = path.ReverseFind('/');
    return slash < 0 ? CString() : path.Left(slash);
}
