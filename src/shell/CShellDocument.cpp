#include "shell/CShellDocument.h"

#include "core/CMeasurement.h"
#include "shell/CTaveloApp.h"

bool CShellDocument::OpenMeasurementFile(const CString& path)
{
    // The document reports its own errors; success is a measurement that holds channels.
    CTaveloDoc::OpenMeasurementFile(path);
    return GetCurrentMeasurement()->GetChannelCount() > 0;
}

void CShellDocument::StartMeasurement()
{
    // Opening windows while the start-up setup loads must not start a run.
    if (CTaveloApp* app = CTaveloApp::Get(); app && app->IsStartSuppressed())
        return;
    CTaveloDoc::StartMeasurement();
}

std::vector<CString> CShellDocument::GetMeasurementFileNames()
{
    std::vector<CString> names;
    CTaveloDoc::GetMeasurementFileNames(names);
    return names;
}
