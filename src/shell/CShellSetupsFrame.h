#pragma once
// The main frame as the Setups bar's store sees it: the main document's plot windows, the
// measurement setup file, the setup in use, the status line and the levels window.
#include "setups/SetupsFrame.h"

class CMainFrame;
class CTaveloView;

class CShellSetupsFrame : public SetupsFrame {
public:
    explicit CShellSetupsFrame(CMainFrame& frame) : frame_(frame) {}

    std::vector<CString> WindowTitles() override;
    std::unique_ptr<SetupWindow> WindowOf(CView* view) override;
    CView* ActivateViewByName(const CString& title) override;
    void ActivateView(CView* view) override;
    void UpdateWindowTitles() override;
    bool LinkMeasurementsOption() override;
    void SetLinkMeasurementsOption(bool on) override;
    void SetStartupWindows(const CString& titles) override;
    bool WriteMeasSetupFile(const CString& path) override;
    void SetCurrentMeasSetupName(const CString& name) override;
    void ClearSetupModified() override;
    void SetStatusText(const CString& text) override;
    bool CloseLevelsWindow() override;
    void ShowLevelsWindow() override;
    void ActivateMeasurementSetup(CView* view, const CString& name) override;

private:
    std::vector<CTaveloView*> Views() const;
    CMainFrame& frame_;
};
