#pragma once
// The main document until the measurement document joins the shell: it takes the Start command
// of a plot window and files opened into it, and remembers what it was asked.
#include "framework/CCmdTarget.h"
#include "shell/IMainDocument.h"

class CPlaceholderDocument : public CCmdTarget, public IMainDocument {
public:
    CPlaceholderDocument();

    bool OpenMeasurementFile(const CString& path) override;
    void StartMeasurement() override;
    bool IsMeasurementRunning() const override { return false; }
    void UpdateWindowTitles(bool all) override;
    CString GetMainWindowTitle() const override { return "Tavelo"; }
    void SetSetupModified(bool modified) override { m_bSetupModified = modified; }
    std::vector<CString> GetMeasurementFileNames() override { return m_files; }

    void OnStartMeasurement();

    int m_nStartRequests = 0;
    bool m_bSetupModified = false;
    std::vector<CString> m_files;

    DECLARE_MESSAGE_MAP()
};
