#pragma once
// What the save dialogs read and change of the file-name manager, and, through it, of the main
// frame's saving defaults and dialogs. The file-name manager implements it.
#include "platform/CString.h"

class SaveDialogManager {
public:
    virtual ~SaveDialogManager() = default;

    // The texts the one- and two-channel dialogs start from (channel counted from 0).
    virtual CString GetCommentText(int channel) const = 0;
    virtual CString GetTitle() const = 0;

    // The values the multi-channel dialog edits in place.
    virtual CString& Folder() = 0;
    virtual CString& MasterFileName() = 0;
    virtual CString& MultiChannelTag() = 0;
    virtual CString& Title() = 0;
    virtual int& FileType() = 0;              // 0 tvx, 1 tvt, 2 wav, 3 tim, 4 txt
    virtual int& DeleteAfterSave() = 0;       // 0 or 1

    // The saving defaults' counter and automatic numbering.
    virtual int GetCounter() const = 0;
    virtual void SetCounter(int counter) = 0;
    virtual bool GetAutoNumbering() const = 0;
    virtual void SetAutoNumbering(bool on) = 0;

    // The main frame's dialogs: the Saving Defaults (true after OK), the measurement tasks, the
    // channel comments of the saving defaults.
    virtual bool DoSavingDefaultsDlg() = 0;
    virtual void DoMeasTasksDlg() = 0;
    virtual void EditChannelComments() = 0;
};
