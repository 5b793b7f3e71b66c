#pragma once
// What the setup dialogs need of a plot window, which is built in a library above this one: its
// post-processing setup (name, writing, chart files, modified mark), description and the
// measurement setup it loads when it gets the focus. The program
// adapts its plot window; tests fake it.
#include "platform/CString.h"

class SetupWindow {
public:
    virtual ~SetupWindow() = default;
    virtual CString GetSetupDescription() const = 0;
    virtual void SetSetupDescription(const CString& text) = 0;
    // The name of the window's post-processing setup (without folder and extension).
    virtual CString GetPostProcSetupName() const = 0;
    virtual void SetPostProcSetupName(const CString& name) = 0;
    // Writes the window's setup; false when it could not (the user was told).
    virtual bool WritePostProcSetup(const CString& path) = 0;
    virtual void SaveSetupChartFiles() = 0;
    virtual void ClearSetupModified() = 0;

    // The measurement setup the window loads when it gets the focus, whether it does, and
    // whether that load takes the setup's default file name and path too. A window that has
    // none answers "" and false.
    virtual CString GetFocusMeasSetup() const { return CString(); }
    virtual bool GetApplyFocusMeasSetup() const { return false; }
    virtual bool GetFocusLoadsFileName() const { return false; }
    virtual void SetFocusMeasSetup(const CString& name, bool apply, bool loadFileName)
    {
        (void)name, (void)apply, (void)loadFileName;
    }
};
