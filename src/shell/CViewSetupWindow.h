/*
 * Adapts one CTaveloView to the SetupWindow interface that the setup dialogs use. Its overrides
 * forward the description, the post-processing setup name, the setup writing and the modified
 * state to that view.
 */
#pragma once
// A plot window as the setup dialogs see it: its post-processing setup and description.
#include "setups/SetupWindow.h"

class CTaveloView;

class CViewSetupWindow : public SetupWindow {
public:
    // Only a reference is held, so the view must outlive this object.
    explicit CViewSetupWindow(CTaveloView& view) : view_(view) {}

    CString GetSetupDescription() const override;
    void SetSetupDescription(const CString& text) override;
    CString GetPostProcSetupName() const override;
    void SetPostProcSetupName(const CString& name) override;
    bool WritePostProcSetup(const CString& path) override;
    void SaveSetupChartFiles() override;
    void ClearSetupModified() override;
    CString GetFocusMeasSetup() const override;
    bool GetApplyFocusMeasSetup() const override;
    bool GetFocusLoadsFileName() const override;
    void SetFocusMeasSetup(const CString& name, bool apply, bool loadFileName) override;

private:
    CTaveloView& view_;
};
