// File > Convert Measurement(s)...: the chosen measurement files converted into another format,
// one by one, with the progress in the frame's log window.
#include <QApplication>

#include "core/CMeasFileIO.h"
#include "core/ui/CMeasurementConversion.h"
#include "shell/CMainFrame.h"
#include "shell/CTaveloApp.h"

namespace {

// The folder the conversion dialog opens in: where the last converted file came from, for the
// rest of the session (at first the folder files were last opened from).
CString& ConversionFolder()
{
    static CString folder;
    return folder;
}

CString FolderOf(const CString& path)
{
    const int slash = path.ReverseFind('/');
    return slash >= 0 ? path.Left(slash) : CString();
}

CString FileNameOf(const CString& path)
{
    const int slash = path.ReverseFind('/');
    return slash >= 0 ? path.Mid(slash + 1) : path;
}

}  // namespace

void CMainFrame::OnConvertMeasurements()
{
    CString& folder = ConversionFolder();
    if (folder.IsEmpty())
        if (CTaveloApp* app = CTaveloApp::Get())
            folder = app->m_strLastOpenFolder;
    CMeasurementConversion dlg(this);
    dlg.PrepareMultiSelect(folder);
    while (dlg.DoModal() == IDOK) {
        const int targetType = dlg.GetTargetType();
        bool success = true;
        // A fresh log each time: a window the user left open is closed and made again.
        if (!m_wndLog.IsClosed())
            m_wndLog.DestroyWindow();
        if (!m_wndLog.m_hWnd)
            m_wndLog.Create(CLogWindowDlg::IDD, this);
        m_wndLog.SetWindowText("Format Conversion");
        m_wndLog.SetHeading("Conversion Progress");
        m_wndLog.Clear();
        m_wndLog.ShowWindow(SW_SHOW);
        m_wndLog.AddLine("Starting Conversion...");
        CMeasFileIO& io = CMeasFileIO::Instance();
        for (const CString& source : dlg.GetPathNames()) {
            folder = FolderOf(source);
            const CString name = FileNameOf(source);
            const CString target = dlg.GetTargetFolder() + "/" + name;
            int sourceType = 0;
            if (io.GetFileType(source, sourceType)) {
                m_wndLog.AddLine(CString::Formatted("Converting '%s'...", name.c_str()).c_str());
                if (!io.ConvertFile(source, target, sourceType, targetType)) {
                    success = false;
                    m_wndLog.AddLine(CString::Formatted("Error: '%s' conversion failed!", name.c_str()).c_str());
                }
            } else {
                success = false;
                m_wndLog.AddLine(CString::Formatted("Error: '%s' is not a recognized Tavelo file!", name.c_str()).c_str());
            }
            // The user sees each file's line as it is done.
            QApplication::processEvents();
        }
        m_wndLog.AddLine(success ? "All files converted successfully!"
                                 : "Error: some errors occured during the conversion process!");
    }
}
