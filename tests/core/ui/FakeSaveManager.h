/*
 * Answers the save dialogs from public fields holding preset sample values. Fields that the
 * dialogs edit in place (folder, master name, tag, title, file type, delete flag) are returned by
 * reference. The fake counts each time the defaults, tasks or comments dialog would be shown, and
 * the defaults dialog returns defaultsAnswer, so a test can make it accept or refuse.
 */
#pragma once
// A small stand-in for the file-name manager and the main frame's saving defaults, recording
// what the save dialogs ask of them.
#include "core/ui/SaveDialogManager.h"

class FakeSaveManager : public SaveDialogManager {
public:
    CString comments[2] = {"left ear", "right ear"};
    CString folder = "/data/measurements";
    CString masterName = "Room";
    CString tag = "_ch";
    CString title = "Hall A";
    int fileType = 2;
    int deleteAfterSave = 0;
    int counter = 7;
    bool autoNumbering = false;
    bool defaultsAnswer = true;
    int defaultsShown = 0, tasksShown = 0, commentsShown = 0;

    // Channels other than 0 and 1 get an empty comment rather than an index past the two-entry
    // array.
    CString GetCommentText(int channel) const override { return channel >= 0 && channel < 2 ? comments[channel] : CString(); }
    CString GetTitle() const override { return title; }
    CString& Folder() override { return folder; }
    CString& MasterFileName() override { return masterName; }
    CString& MultiChannelTag() override { return tag; }
    CString& Title() override { return title; }
    int& FileType() override { return fileType; }
    int& DeleteAfterSave() override { return deleteAfterSave; }
    int GetCounter() const override { return counter; }
    void SetCounter(int c) override { counter = c; }
    bool GetAutoNumbering() const override { return autoNumbering; }
    void SetAutoNumbering(bool on) override { autoNumbering = on; }
    bool DoSavingDefaultsDlg() override
    {
        ++defaultsShown;
        return defaultsAnswer;
    }
    void DoMeasTasksDlg() override { ++tasksShown; }
    void EditChannelComments() override { ++commentsShown; }
};
