#pragma once
// What the main document asks of the application, the main frame and the sequencer, answered by
// them; calls whose owners are not built keep the document's defaults.
#include "core/ui/MainDocumentHost.h"

class CShellDocumentHost : public MainDocumentHost {
public:
    int GetSavingMode() const override;
    CSavingDefaults* GetSavingDefaults() override;
    bool IsRunOnce() const override;
    CString GetMeasSetupName(bool nameOnly) const override;
    CString GetMeasSetupFullPath() const override;
    void SetStatusText(const CString& text) override;
    void SetMainWindowText(const CString& text) override;
    void OnStartMeasurement(CTaveloDoc& document) override;
    bool SelectMeasurementFiles(std::vector<CString>& paths, bool& deconvolve) override;
    int AskSaveMeasurement(const CString& text) override;
    void SaveMeasurementAsSystemCorrection() override;

    CTaveloDoc* GetTargetDocument() const override;
    void SetTargetDocument(CTaveloDoc* document) override;
    bool StartSequencer(CTaveloDoc& document) override;
    bool StopSequencer() override;
    void SetAutoRestart(bool on) override;
    bool IsContinuing() const override;
};
