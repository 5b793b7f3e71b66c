#pragma once
// What the setup dialogs need of a plot window, which is built in a library above this one: its
// post-processing setup (name, writing, chart files, modified mark) and description. The program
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
};
