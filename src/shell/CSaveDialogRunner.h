#pragma once
// The save dialogs of the document's file names, by channel mode: one channel, two channels in two
// files, or the multi-channel dialog. The dialogs read and change the file-name manager (and
// through it the program's saving defaults) through this object.
#include "core/ui/SaveDialogManager.h"

class CFileNameManager;

class CSaveDialogRunner : public SaveDialogManager {
public:
    explicit CSaveDialogRunner(CFileNameManager& names);

    // Shows the dialog of the channel mode (1, 2 or 3); the names follow the choice. True after OK.
    bool Run(int channelMode);
    // As the file-name manager's save-dialog hook.
    static bool Show(int channelMode, CFileNameManager& names);

    CString GetCommentText(int channel) const override;
    CString GetTitle() const override;
    CString& Folder() override;
    CString& MasterFileName() override;
    CString& MultiChannelTag() override;
    CString& Title() override;
    int& FileType() override;
    int& DeleteAfterSave() override { return m_nDeleteAfterSave; }
    int GetCounter() const override;
    void SetCounter(int counter) override;
    bool GetAutoNumbering() const override;
    void SetAutoNumbering(bool on) override;
    bool DoSavingDefaultsDlg() override;
    void DoMeasTasksDlg() override;
    void EditChannelComments() override;

private:
    CFileNameManager& m_names;
    int m_nDeleteAfterSave = 0;
};
