#pragma once
// The main document as the shell sees it: the measurement document answering the shell's
// questions (files handed to the program, the start command, window titles).
#include "core/ui/CTaveloDoc.h"
#include "shell/IMainDocument.h"

class CShellDocument : public CTaveloDoc, public IMainDocument {
public:
    using CTaveloDoc::GetMeasurementFileNames;
    using CTaveloDoc::IsMeasurementRunning;

    bool OpenMeasurementFile(const CString& path) override;
    void StartMeasurement() override;
    bool IsMeasurementRunning() const override { return CTaveloDoc::IsMeasurementRunning(false); }
    void UpdateWindowTitles(bool all) override { CTaveloDoc::UpdateWindowTitles(all); }
    CString GetMainWindowTitle() const override { return CTaveloDoc::GetMainWindowTitle(); }
    void SetSetupModified(bool modified) override { CTaveloDoc::SetSetupModified(modified); }
    std::vector<CString> GetMeasurementFileNames() override;
};
