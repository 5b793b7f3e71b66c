/*
 * Runs the save dialog for a channel mode and copies the user's choices back into the file-name
 * manager, which it holds by reference. The dialogs get this object and read or change the
 * manager, and the saving defaults it may point to, through the overrides below. The multi-channel
 * case keeps the delete-after-save flag in the runner's own int while its dialog is open.
 */
#include "shell/CSaveDialogRunner.h"

#include "core/CFileNameManager.h"
#include "core/CSavingDefaults.h"
#include "core/ui/CSaveCurrent1CHDlg.h"
#include "core/ui/CSaveCurrent2CHDlg.h"
#include "core/ui/CSaveMultiChannelMeasurementDlg.h"
#include "core/ui/CSavingDefaultsDlg.h"
#include "framework/CWinApp.h"
#include "shell/CMainFrame.h"

CSaveDialogRunner::CSaveDialogRunner(CFileNameManager& names) : m_names(names) {}

// The runner lives only for this call; the names reference is what carries the result out.
bool CSaveDialogRunner::Show(int channelMode, CFileNameManager& names)
{
    CSaveDialogRunner runner(names);
    return runner.Run(channelMode);
}

bool CSaveDialogRunner::Run(int channelMode)
{
    CWnd* parent = AfxGetMainWnd();
    switch (channelMode) {
    // On OK the chosen path becomes the first file name and the comment goes to channel 0; Cancel
    // leaves the manager as it was.
    case 1: {
        CSaveCurrent1CHDlg dlg;
        dlg.Setup(m_names.folder, m_names.fileName1, this);
        if (dlg.DoModal() != IDOK)
            return false;
        m_names.fileName1 = dlg.GetPathName();
        m_names.comments[0] = dlg.m_strComment;
        m_names.title = dlg.m_strTitle;
        return true;
    }
    case 2: {
        CSaveCurrent2CHDlg dlg;
        dlg.Setup(m_names.folder, m_names.fileName1, m_names.fileName2, this);
        if (dlg.DoModal() != IDOK)
            return false;
        m_names.fileName1 = dlg.GetPathName();
        m_names.fileName2 = dlg.GetSecondFilePath();
        m_names.comments[0] = dlg.m_strComment1;
        m_names.comments[1] = dlg.m_strComment2;
        m_names.title = dlg.m_strTitle;
        return true;
    }
    case 3: {
        // The dialog edits the manager's values in place.
        m_nDeleteAfterSave = m_names.deleteAfterSave ? 1 : 0;
        // The flag is copied into m_nDeleteAfterSave first because DeleteAfterSave() hands out
        // that int, and it is copied back only after OK, so Cancel keeps the manager's old value.
        CSaveMultiChannelMeasurementDlg dlg(this, parent);
        if (dlg.DoModal() != IDOK)
            return false;
        m_names.deleteAfterSave = m_nDeleteAfterSave != 0;
        // An empty chosen folder keeps the current one.
        if (!dlg.m_strChosenFolder.IsEmpty())
            m_names.folder = dlg.m_strChosenFolder;
        return true;
    }
    // Any other mode shows nothing and counts as cancelled.
    default:
        return false;
    }
}

CString CSaveDialogRunner::GetCommentText(int channel) const
{
    // Only channels 0 to 23 are read; any other index gives an empty comment rather than reading
    // past the manager's comments.
    return channel >= 0 && channel < 24 ? m_names.comments[channel] : CString();
}

CString CSaveDialogRunner::GetTitle() const { return m_names.title; }
CString& CSaveDialogRunner::Folder() { return m_names.folder; }
CString& CSaveDialogRunner::MasterFileName() { return m_names.name; }
CString& CSaveDialogRunner::MultiChannelTag() { return m_names.multiChannelTag; }
CString& CSaveDialogRunner::Title() { return m_names.title; }
int& CSaveDialogRunner::FileType() { return m_names.fileType; }

// Without saving defaults the counter reads 0 and auto-numbering reads false, and the matching
// setters do nothing.
int CSaveDialogRunner::GetCounter() const { return m_names.defaults ? m_names.defaults->GetCounter() : 0; }

void CSaveDialogRunner::SetCounter(int counter)
{
    if (m_names.defaults)
        m_names.defaults->SetCounter(counter);
}

bool CSaveDialogRunner::GetAutoNumbering() const { return m_names.defaults && m_names.defaults->autoNumbering; }

void CSaveDialogRunner::SetAutoNumbering(bool on)
{
    if (m_names.defaults)
        m_names.defaults->autoNumbering = on;
}

bool CSaveDialogRunner::DoSavingDefaultsDlg()
{
    // Without saving defaults no dialog is shown and the call reports false, as Cancel would.
    if (!m_names.defaults)
        return false;
    CSavingDefaultsDlg dlg(*m_names.defaults, AfxGetMainWnd());
    return dlg.DoModal() == IDOK;
}

void CSaveDialogRunner::DoMeasTasksDlg()
{
    // The save dialogs' "Tasks..." opens the frame's own tasks, as the menu does.
    if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
        frame->OnMeasTasks();
}

void CSaveDialogRunner::EditChannelComments()
{
    if (m_names.defaults)
        m_names.defaults->comments.ShowDialog(AfxGetMainWnd());
}
