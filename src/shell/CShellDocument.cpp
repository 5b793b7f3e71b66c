#include "shell/CShellDocument.h"

#include "core/CMeasurement.h"
#include "shell/CTaveloApp.h"
#include "view/CTaveloView.h"

bool CShellDocument::OpenMeasurementFile(const CString& path)
{
    // The document reports its own errors; success is a new current measurement that holds
    // channels (a failed read leaves an empty one, or the old one, current).
    const CMeasurement* before = GetCurrentMeasurement();
    const bool beforeHeldChannels = before->GetChannelCount() > 0;
    CTaveloDoc::OpenMeasurementFile(path);
    const CMeasurement* after = GetCurrentMeasurement();
    return after->GetChannelCount() > 0 && (after != before || !beforeHeldChannels);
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
