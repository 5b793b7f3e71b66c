// The main frame's report command: every visible plot of every plot window as a picture (SVG,
// where metafiles were asked for) in the temporary folder, the measurement date and picture tag
// where the template's macros read them, and a copy of the report template opened with the
// desktop's program for its type. With an airborne result window the report is the airborne
// sound insulation report instead: that window's plot, the data file "report.txt" and paths in
// the program's profile.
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
#include "shell/AirborneReportData.h"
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

// The warning about the template's macros, unless the user has ticked it away; the tick is kept
// in the profile until the report settings turn the information on again.
void showReportInformation(const char* text, CWnd* parent)
{
    ProfileStore& profile = ProfileStore::instance();
    if (profile.GetProfileInt("Tavelo", "ShowReportInfoDlg", 1) == 0)
        return;
    CWarningDlg info(CWarningDlg::IDD_WARN, CWarningDlg::IDC_MESSAGE, text,
                     "Do not show this dialog again\n(Enable this dialog from File->Report->Settings...).", parent);
    info.DoModal();
    profile.WriteProfileInt("Tavelo", "ShowReportInfoDlg", info.m_nCheck != 0 ? 0 : 1);
}

// A picture of the plot's chart alone, drawn from its model in print colours when the window asks
// for them: the window on screen is left as it is.
bool saveChartPicture(CTaveloView& view, CPlot& plot, const CString& path, CString& message)
{
    ChartModel& model = plot.Chart();
    CChartColors saved;
    if (view.m_bWhiteBackground)
        SwapChartColors(saved, model, true);
    ChartWidget picture;
    picture.SetModel(&model);
    picture.resize(kPictureWidth, kPictureHeight);
    picture.Rebuild();
    const bool ok = ChartPicture::Save(picture, path, kPictureWidth, kPictureHeight, &message);
    picture.SetModel(nullptr);
    if (view.m_bWhiteBackground)
        SwapChartColors(saved, model, false);
    return ok;
}

// The plot windows of the main document, in the order they were made.
std::vector<CTaveloView*> plotWindows(CTaveloApp& app)
{
    std::vector<CTaveloView*> views;
    for (CMDIChildWnd* frame : app.GetMainDocumentFrames())
        if (auto* view = dynamic_cast<CTaveloView*>(frame->GetActiveView()))
            views.push_back(view);
    return views;
}

// The template the settings name; a static template named by a full path (or below
// "$(Setups)") is taken as it stands.
CString reportTemplatePath(CReportSettingsDlg& settings)
{
    CString templatePath = settings.GetTemplatePath();
    const CString file = settings.m_strTemplateFileName;
    if (templatePath == settings.GetStaticTemplatePath() && !file.IsEmpty() &&
        (file[0] == '/' || file.Left(9).CompareNoCase("$(Setups)") == 0))
        templatePath = file;
    return templatePath;
}

const char* const kAirborneResultWindow = "Airborne_Result";

}  // namespace

CString GetReceivingRoomWindowName()
{
    return "Airborne_Level Receiving Room (LR)";
}

void CMainFrame::CreateReport()
{
    CTaveloApp* app = CTaveloApp::Get();
    if (!app)
        return;
    for (CTaveloView* v : plotWindows(*app))
        if (v->GetViewName() == kAirborneResultWindow) {
            CreateAirborneReport();
            return;
        }
    showReportInformation(
        "VERY IMPORTANT: If your report is generated with Word or Excel, please review the security settings.  The "
        "report creation relies on unsigned macros, which will not run using Office's default security settings.To "
        "enable the macros to run, start Word or Excel and select:\nTools->Macros->Security.\nSet the security level "
        "to 'Medium'.\nThis functionality requires Office 2000 or newer.  It may work but has not been tested on "
        "Office 97.",
        this);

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

    const std::vector<CTaveloView*> views = plotWindows(*app);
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
            CString message;
            const bool ok = saveChartPicture(*v, *p, CString::Formatted(patterns[w].c_str(), tag, shown), message);
            if (!ok) {
                AfxMessageBox("Error: Could not create report. " + message, MB_ICONEXCLAMATION);
                return;
            }
            ++shown;
        }
    }

    const CString templatePath = reportTemplatePath(settings);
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

void CMainFrame::CreateAirborneReport()
{
    CTaveloApp* app = CTaveloApp::Get();
    if (!app)
        return;
    showReportInformation(
        "VERY IMPORTANT: Please review Word's security settings.  The report creation relies on unsigned macros, which "
        "will not run using Word's default security settings.To enable the macros to run, start Word and "
        "select:\nTools->Macros->Security.\nSet the security level to 'Medium'.\nYour system must be set up to open "
        ".doc files with Word.\nThis functionality requires Microsoft Word 2000 or newer.  It may work but has not "
        "been tested on Word 97.",
        this);
    const std::vector<CTaveloView*> views = plotWindows(*app);
    CTaveloView* resultView = nullptr;
    for (CTaveloView* v : views)
        if (!resultView && v->GetViewName() == kAirborneResultWindow)
            resultView = v;
    CPlot* plot = resultView ? resultView->Plots().GetPlot(resultView->Plots().GetActiveIndex()) : nullptr;
    if (!plot) {
        AfxMessageBox("Error: Could not create report.  The airborne setup is not correctly configured.");
        return;
    }
    CReportSettingsDlg& settings = GetReportSettingsDlg();
    if (settings.m_bShowBeforeCreating) {
        if (settings.DoModal() != IDOK)
            return;
        StoreReportSettings();
    }
    ProfileStore& profile = ProfileStore::instance();
    const CString programFolder = app->GetProgramFolder();
    const CString temp = app->GetTempFolder();

    // The result plot as the template's picture, under a number no earlier picture holds.
    std::error_code ec;
    for (const CString& name : FindFiles(temp + "TempMetafile*.svg"))
        fs::remove(StoredPath::Resolve((temp + name).str()), ec);
    const CString picturePath = GetFirstFreeFileName(temp + "TempMetafile%d.svg");
    profile.WriteProfileString("Tavelo", "ReportMetafilePath", picturePath.c_str());
    CString message;
    if (picturePath.IsEmpty() || !saveChartPicture(*resultView, *plot, picturePath, message)) {
        AfxMessageBox("Error: Could not create report. " + message, MB_ICONEXCLAMATION);
        return;
    }
    profile.WriteProfileString("Tavelo", "ReportExportTeePath", (programFolder + "report.tee").c_str());

    // The measurement: the last curve of the last receiving-room window.
    CChannelRef measured;
    for (CTaveloView* v : views)
        if (v->GetViewName().Find(GetReceivingRoomWindowName()) >= 0) {
            CPlot* p = v->Plots().GetPlot(v->Plots().GetActiveIndex());
            measured = p ? p->GetLastCurve() : CChannelRef();
        }
    if (!measured.measurement) {
        AfxMessageBox("Error: Could not create report.  No active measurement", MB_ICONEXCLAMATION);
        return;
    }
    const ChartModel& chart = plot->Chart();
    if (chart.SeriesCount() < 2) {
        AfxMessageBox("Error: Could not create report.  The airborne data has not been calculated", MB_ICONEXCLAMATION);
        return;
    }
    // The rating plots its curve under the name the view gives it: "R'w" is drawn as "R".
    const AirborneSettings& airborne = resultView->m_settings.airborne;
    const char* curveName = nullptr;
    int reportType = 0;
    switch (airborne.parameterType) {
    case 0: curveName = "R"; reportType = 2; break;
    case 2: curveName = "Dn"; reportType = 0; break;
    case 3: curveName = "DnT"; reportType = 1; break;
    default:
        AfxMessageBox("Error: Could not create report.  This airborne calculation mode is not supported.",
                      MB_ICONEXCLAMATION);
        return;
    }
    const int series = CPlot::FindSeriesByName(chart, curveName);
    if (series < 0) {
        AfxMessageBox("Error: Could not create report, could not find the result curve");
        return;
    }
    AirborneReportValues values;
    values.rating = airborne.rating;
    values.terms.assign(airborne.adaptationTerms.begin(), airborne.adaptationTerms.end());
    values.sourceRoomVolume = airborne.volumeSource;
    values.receivingRoomVolume = airborne.volume;
    values.separatingArea = airborne.area;
    if (!ExportAirborneReportData(programFolder + "report.txt", chart.Series(series)->YValues(),
                                  measured.measurement->GetDateTimeText(measured.channel), reportType, values,
                                  QDate::currentDate()))
        return;

    // The template's macros expect a Word document, whatever the template's own name says.
    const CString copy = freshCopyName(temp, "TempDoc", ".doc");
    if (copy.IsEmpty()) {
        AfxMessageBox("Error: Could not create report. Could not create temporary filename.", MB_ICONEXCLAMATION);
        return;
    }
    const CString templatePath = reportTemplatePath(settings);
    std::string bytes;
    if (templatePath.IsEmpty() || !ReadFileBytes(StoredPath::Resolve(templatePath.str()), bytes)) {
        AfxMessageBox("Error: Could not read the template file '" + templatePath + "'\n");
        return;
    }
    if (!WriteFileReplacing(StoredPath::Resolve(copy.str()), bytes)) {
        AfxMessageBox("Error: Could not create report. The destination file may be in use.", MB_ICONEXCLAMATION);
        return;
    }
    profile.WriteProfileString("Tavelo", "ReportTempCurrentPath", copy.c_str());
    if (!LaunchWithDesktop(copy))
        AfxMessageBox("Error: Could not open the report '" + copy + "'. No program to open it with was found.",
                      MB_ICONEXCLAMATION);
}
