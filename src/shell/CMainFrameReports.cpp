// The main frame's report command: every visible plot of every plot window as a picture (SVG,
// where metafiles were asked for) in the temporary folder, the measurement date and picture tag
// where the template's macros read them, and a copy of the report template opened with the
// desktop's program for its type.
#include <QDateTime>
#include <ctime>
#include <filesystem>

#include "chart/ui/ChartPicture.h"
#include "chart/ui/ChartWidget.h"
#include "charts/CChartColors.h"
#include "charts/CPlot.h"
#include "charts/CPlotCollection.h"
#include "charts/CReportSettingsDlg.h"
#include "core/CMeasurement.h"
#include "core/FileUtilities.h"
#include "core/PathUtilities.h"
#include "framework/CWarningDlg.h"
#include "framework/CMDIChildWnd.h"
#include "framework/DesktopOpener.h"
#include "platform/ProfileStore.h"
#include "platform/PromptService.h"
#include "platform/RegistryKey.h"
#include "platform/StoredPath.h"
#include "shell/CMainFrame.h"
#include "shell/CTaveloApp.h"
#include "view/CTaveloView.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kReportKey = "Software\\VB and VBA Program Settings\\Tavelo\\ReportGen";
constexpr int kPictureWidth = 800;
constexpr int kPictureHeight = 600;

// An office program marks a document it has open with ".~lock.<name>#" beside it.
bool isOpenInOffice(const fs::path& file)
{
    std::error_code ec;
    return fs::exists(file.parent_path() / (".~lock." + file.filename().string() + "#"), ec);
}

// Removes the earlier copies that nobody has open; the name of the first number free after that.
CString freshCopyName(const CString& folder, const CString& stem, const CString& ext)
{
    std::error_code ec;
    for (const CString& name : FindFiles(folder + stem + "*" + ext)) {
        const fs::path p = StoredPath::Resolve((folder + name).str());
        if (!isOpenInOffice(p))
            fs::remove(p, ec);
    }
    return GetFirstFreeFileName(folder + stem + "%d" + ext);
}

}  // namespace

void CMainFrame::CreateReport()
{
    CTaveloApp* app = CTaveloApp::Get();
    if (!app)
        return;
    ProfileStore& profile = ProfileStore::instance();
    if (profile.GetProfileInt("Tavelo", "ShowReportInfoDlg", 1) != 0) {
        CWarningDlg info(
            CWarningDlg::IDD_WARN, CWarningDlg::IDC_MESSAGE,
            "VERY IMPORTANT: If your report is generated with Word or Excel, please review the security settings.  The "
            "report creation relies on unsigned macros, which will not run using Office's default security settings.To "
            "enable the macros to run, start Word or Excel and select:\nTools->Macros->Security.\nSet the security level "
            "to 'Medium'.\nThis functionality requires Office 2000 or newer.  It may work but has not been tested on "
            "Office 97.",
            "Do not show this dialog again\n(Enable this dialog from File->Report->Settings...).", this);
        info.DoModal();
        // The tick turns the information off until the report settings turn it on again.
        profile.WriteProfileInt("Tavelo", "ShowReportInfoDlg", info.m_nCheck != 0 ? 0 : 1);
    }

    // The report settings when they ask to be shown first; Cancel there creates nothing.
    CReportSettingsDlg& settings = GetReportSettingsDlg();
    if (settings.m_bShowBeforeCreating) {
        if (settings.DoModal() != IDOK)
            return;
        StoreReportSettings();
    }

    const CString temp = app->GetTempFolder();
    std::error_code ec;
    for (const CString& name : FindFiles(temp + "TempMetafile*.svg"))
        fs::remove(StoredPath::Resolve((temp + name).str()), ec);

    // The plot windows, in the order they were made.
    std::vector<CTaveloView*> views;
    for (CMDIChildWnd* frame : app->GetMainDocumentFrames())
        if (auto* view = dynamic_cast<CTaveloView*>(frame->GetActiveView()))
            views.push_back(view);
    if (views.empty())
        return;
    auto* active = dynamic_cast<CTaveloView*>(app->GetActiveView());
    if (!active)
        active = views.front();
    CTaveloView* reportView = views.front();
    if (views.size() > 1) {
        const CString wanted = settings.m_strWindowName;
        reportView = nullptr;
        for (CTaveloView* v : views)
            if (!wanted.IsEmpty() && v->GetViewName().CompareNoCase(wanted) == 0)
                reportView = v;
        if (!reportView) {
            if (wanted.IsEmpty())
                AfxMessageBox("Warning: You have not specified a window to use for the report.\nThe active window (" +
                              active->GetViewName() + ") will be used.");
            else
                AfxMessageBox("Warning: You have specified using the window '" + wanted +
                              "' for the report.\nHowever, there is no window with this title.\nThe active view will "
                              "be used instead.");
            reportView = active;
        }
    }
    CPlot* plot = reportView->Plots().GetPlot(reportView->Plots().GetActiveIndex());
    const CChannelRef last = plot ? plot->GetLastCurve() : CChannelRef();
    if (!last.measurement)
        return;
    const RegistryKey key = RegistryKey::CurrentUser().Subkey(kReportKey);
    CString date;
    if (const std::time_t t = last.measurement->GetDateTime(last.channel)) {
        char text[64];
        std::tm local{};
        localtime_r(&t, &local);
        std::strftime(text, sizeof text, "%H:%M:%S %d.%m.%Y", &local);
        date = text;
    }
    key.store().WriteProfileString(key.path().c_str(), "MeasurementDate", date.c_str());

    // One tag for the whole report, free in every window's name pattern.
    std::vector<CString> patterns;
    int most = 0;
    for (CTaveloView* v : views) {
        patterns.push_back(temp + v->GetViewName() + "%d_%d.svg");
        most = std::max(most, v->Plots().GetCount());
    }
    const int tag = FindFreeFileNumber(patterns, most);
    key.store().WriteProfileString(key.path().c_str(), "TempEMFTag", CString::Formatted("%d", tag).c_str());
    for (size_t w = 0; w < views.size(); ++w) {
        CTaveloView* v = views[w];
        int shown = 0;
        for (int i = 0; i < v->Plots().GetCount(); ++i) {
            CPlot* p = v->Plots().GetPlot(i);
            if (!p || !v->IsPlotShown(i))
                continue;
            // A picture of the chart alone, drawn from its model: the window is left as it is.
            ChartModel& model = p->Chart();
            CChartColors saved;
            if (v->m_bWhiteBackground)
                SwapChartColors(saved, model, true);
            ChartWidget picture;
            picture.SetModel(&model);
            picture.resize(kPictureWidth, kPictureHeight);
            picture.Rebuild();
            CString message;
            const bool ok = ChartPicture::Save(picture, CString::Formatted(patterns[w].c_str(), tag, shown), kPictureWidth,
                                               kPictureHeight, &message);
            picture.SetModel(nullptr);
            if (v->m_bWhiteBackground)
                SwapChartColors(saved, model, false);
            if (!ok) {
                AfxMessageBox("Error: Could not create report. " + message, MB_ICONEXCLAMATION);
                return;
            }
            ++shown;
        }
    }

    // A static template named by a full path (or below "$(Setups)") is taken as it stands.
    CString templatePath = settings.GetTemplatePath();
    const CString file = settings.m_strTemplateFileName;
    if (templatePath == settings.GetStaticTemplatePath() && !file.IsEmpty() &&
        (file[0] == '/' || file.Left(9).CompareNoCase("$(Setups)") == 0))
        templatePath = file;
    const CString copy = freshCopyName(temp, "TempDoc", GetFileExt(templatePath));
    if (copy.IsEmpty()) {
        AfxMessageBox("Error: Could not create report. Could not create temporary filename.", MB_ICONEXCLAMATION);
        return;
    }
    std::string bytes;
    if (templatePath.IsEmpty() || !ReadFileBytes(StoredPath::Resolve(templatePath.str()), bytes)) {
        AfxMessageBox("Error: Could not read the template file '" + templatePath + "'\n");
        return;
    }
    if (!WriteFileReplacing(StoredPath::Resolve(copy.str()), bytes)) {
        AfxMessageBox("Error: Could not create report. The destination file or the source template file may be in use.",
                      MB_ICONEXCLAMATION);
        return;
    }
    key.store().WriteProfileString(key.path().c_str(), "ReportTempCurrentPath", copy.c_str());
    if (!LaunchWithDesktop(copy))
        AfxMessageBox("Error: Could not open the report '" + copy + "'. No program to open it with was found.",
                      MB_ICONEXCLAMATION);
}
