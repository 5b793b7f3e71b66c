/*
 * Keeps what the main document is asked for without doing it: opened paths that name a regular
 * file, a count of start requests the application lets through, and the setup-modified flag. Its
 * own Start command (ID 32791) goes to the application.
 */
#include "shell/CPlaceholderDocument.h"

#include <filesystem>

#include "platform/PromptService.h"
#include "shell/CTaveloApp.h"

BEGIN_MESSAGE_MAP(CPlaceholderDocument, CCmdTarget)
    ON_COMMAND(32791, OnStartMeasurement)
END_MESSAGE_MAP()

CPlaceholderDocument::CPlaceholderDocument() = default;

bool CPlaceholderDocument::OpenMeasurementFile(const CString& path)
{
    std::error_code ec;
    // The error_code overload makes a failed query count as "not a file" instead of throwing;
    // directories are refused as well.
    if (!std::filesystem::is_regular_file(std::filesystem::path(path.c_str()), ec)) {
        AfxMessageBox(CString::Formatted("The file '%s' could not be opened.", path.c_str()), MB_OK | MB_ICONERROR);
        return false;
    }
    // Paths are kept in the order opened, duplicates included.
    m_files.push_back(path);
    return true;
}

void CPlaceholderDocument::StartMeasurement()
{
    // A suppressed start is not counted; with no application object, every request is counted.
    if (CTaveloApp* app = CTaveloApp::Get(); app && app->IsStartSuppressed())
        return;
    ++m_nStartRequests;
}

void CPlaceholderDocument::UpdateWindowTitles(bool) {}

// The document's Start command: the application's start runs the steps before the document's.
void CPlaceholderDocument::OnStartMeasurement()
{
    // With no application object, the command is dropped.
    if (CTaveloApp* app = CTaveloApp::Get())
        app->OnStartMeasurement();
}
