// The window's post-processing setup: writing it whole, reading it back into the window, the
// temporary copies that tell whether a dialog changed anything, the " *" mark, and chart files.
#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

#include "charts/CPlot.h"
#include "plot/CPlotInfo.h"
#include "core/FileUtilities.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"
#include "view/CTaveloView.h"
#include "view/PlotViewHost.h"

namespace {

// The dialog reads value by value; the lines after its section are read whole, from the next line.
bool EndOfLine(std::istream& is, bool ok)
{
    if (ok)
        is.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    return ok;
}

// CPlotTypeDlg's two sections as slots of the setup file.
struct PlotTypesSection : PostProcSection {
    explicit PlotTypesSection(CPlotTypeDlg& d) : dlg(d) {}
    bool Write(std::ostream& os) const override { return dlg.WritePlotTypes(os); }
    bool Read(std::istream& is) override { return EndOfLine(is, dlg.ReadSettings(is)); }
    CPlotTypeDlg& dlg;
};
struct LimitSection : PostProcSection {
    explicit LimitSection(CPlotTypeDlg& d) : dlg(d) {}
    bool Write(std::ostream& os) const override { return dlg.WriteLimitSettings(os); }
    bool Read(std::istream& is) override { return EndOfLine(is, dlg.ReadLimitSettings(is)); }
    CPlotTypeDlg& dlg;
};

// What the plot-type sections change of the dialog, so that a refused file changes nothing.
struct PlotTypeState {
    int count, stack, resize, ratio, updateChannel;
    int limit[CPlotTypeDlg::kCharts], type[CPlotTypeDlg::kCharts], number[CPlotTypeDlg::kCharts],
        channel[CPlotTypeDlg::kCharts];
    CString list[CPlotTypeDlg::kCharts], edited[CPlotTypeDlg::kCharts], file[CPlotTypeDlg::kCharts];

    explicit PlotTypeState(const CPlotTypeDlg& d)
        : count(d.m_nPlotCountChoice), stack(d.m_nStack), resize(d.m_nResize), ratio(d.m_nRatio),
          updateChannel(d.m_nUpdateChannel)
    {
        for (int i = 0; i < CPlotTypeDlg::kCharts; ++i) {
            limit[i] = d.m_nLimitFlag[i];
            type[i] = d.m_nPlotType[i];
            number[i] = d.m_nPlotNumber[i];
            channel[i] = d.m_nChannelIndex[i];
            list[i] = d.m_strChannelList[i];
            edited[i] = d.m_strEditedLimitFile[i];
            file[i] = d.m_strLimitFile[i];
        }
    }
    void Restore(CPlotTypeDlg& d) const
    {
        d.m_nPlotCountChoice = count;
        d.m_nStack = stack;
        d.m_nResize = resize;
        d.m_nRatio = ratio;
        d.m_nUpdateChannel = updateChannel;
        for (int i = 0; i < CPlotTypeDlg::kCharts; ++i) {
            d.m_nLimitFlag[i] = limit[i];
            d.m_nPlotType[i] = type[i];
            d.m_nPlotNumber[i] = number[i];
            d.m_nChannelIndex[i] = channel[i];
            d.m_strChannelList[i] = list[i];
            d.m_strEditedLimitFile[i] = edited[i];
            d.m_strLimitFile[i] = file[i];
        }
    }
};

// A setup name read from a file names a file in the setups folder, never one elsewhere.
bool IsPlainSetupName(const CString& name)
{
    const std::string& s = name.str();
    return s.find_first_of("/\\:") == std::string::npos && s.find("..") == std::string::npos;
}

CString WithPath(const char* text, const CString& path)
{
    std::string t(text);
    const size_t at = t.find("%s");
    if (at != std::string::npos)
        t.replace(at, 2, path.str());
    return CString(t.c_str());
}

// "temp_<n>": the name of one window's temporary setup.
bool IsTempSetupName(const CString& name)
{
    const std::string& s = name.str();
    return s.size() > 5 && s.compare(0, 5, "temp_") == 0 &&
           std::all_of(s.begin() + 5, s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

PostProcSetupFile& CTaveloView::SetupFile()
{
    if (!m_setupFile) {
        m_setupFile = std::make_unique<PostProcSetupFile>(&m_settings);
        m_plotTypesSection = std::make_unique<PlotTypesSection>(*m_plotTypeDlg);
        m_limitSection = std::make_unique<LimitSection>(*m_plotTypeDlg);
        m_setupFile->SetSection(PostProcSetupFile::PlotTypes, m_plotTypesSection.get());
        m_setupFile->SetSection(PostProcSetupFile::LimitSettings, m_limitSection.get());
        m_layoutSection = std::make_unique<AdvancedLayoutSection>(m_settings);
        m_setupFile->SetSection(PostProcSetupFile::AdvancedLayout, m_layoutSection.get());
    }
    m_settings.layout.currentType = std::clamp(GetPlotType(m_plots->GetActiveIndex()), 0, CPlotInfo::kPlotTypes - 1);
    return *m_setupFile;
}

CString CTaveloView::PostProcSetupsFolder() { return CString(StoredPath::SetupsRoot()) + "SetupsPostProcessing/"; }

CString CTaveloView::TempSetupsFolder() { return PostProcSetupsFolder() + "temp/"; }

CString CTaveloView::GetTempSetupPath(const CString& name) const
{
    return TempSetupsFolder() + (name == "temp" ? m_strTempSetupName : name) + ".tvq";
}

CString CTaveloView::GetStoredSetupPath() const { return PostProcSetupsFolder() + m_strSetupName + ".tvq"; }

bool CTaveloView::s_bWritingTemporary = false;

void CTaveloView::SelectSetupChartFiles(const CString& setupName)
{
    if (!m_advancedLayout.saveChartFile || s_bWritingTemporary || setupName.IsEmpty())
        return;
    for (int i = 0; i < GetVisiblePlotCount(); ++i) {
        const int type = m_plotTypeDlg->GetPlotType(i);
        if (type >= 0 && type < CPlotInfo::kPlotTypes)
            m_advancedLayout.records[static_cast<size_t>(type)].SetSelectedFile(setupName);
    }
}

bool CTaveloView::WritePostProcSetup(const CString& path)
{
    // The chart files stored with this setup carry its name, so that loading it finds them.
    CString stem = path.Mid(path.ReverseFind('/') + 1);
    if (stem.ReverseFind('.') >= 0)
        stem = stem.Left(stem.ReverseFind('.'));
    SelectSetupChartFiles(stem);
    PostProcSetupFile& file = SetupFile();
    m_window.StoreInto(file);
    file.postProcName = m_strStoredSetupName;
    file.twoPlotRatio = m_plotTypeDlg->GetRatio();
    file.plots.resize(static_cast<size_t>(m_plots->GetCount()));
    for (int i = 0; i < m_plots->GetCount(); ++i)
    {
        const std::vector<double>& x = m_plots->GetPlot(i)->GetCursorPositions();
        file.plots[static_cast<size_t>(i)].markerX = x.empty() ? 0.0 : x[0];
    }
    CreateFolderPath(path.Left(path.ReverseFind('/') + 1));
    return file.Write(path);
}

void CTaveloView::SaveTempSetup(const CString& name)
{
    m_strStoredSetupName = m_strSetupName;
    const bool before = s_bWritingTemporary;
    s_bWritingTemporary = true;
    WritePostProcSetup(GetTempSetupPath(name));
    s_bWritingTemporary = before;
}

bool CTaveloView::TempSetupsDiffer(const CString& a, const CString& b) const
{
    return FilesDiffer(GetTempSetupPath(a), GetTempSetupPath(b)) != 0;
}

bool CTaveloView::CheckSetupModifiedNow()
{
    if (m_bApplyingSetup)
        return false;
    SaveTempSetup("temp");
    // A setup that was never stored cannot be told apart from: it counts as not modified.
    m_bSetupModified = !m_strSetupName.IsEmpty() && FilesDiffer(GetStoredSetupPath(), GetTempSetupPath("temp")) != 0;
    SetFrameTitle(BuildPlotWindowTitle(GetActivePlotChannel()));
    return m_bSetupModified;
}

void CTaveloView::ApplyLineGroupDefaults(int firstGroup)
{
    if (firstGroup <= 0)
        return;
    for (int g = firstGroup; g <= PostProcSetupFile::kLineGroups; ++g) {
        switch (g) {
        case 1:
            m_settings.calculation.autoTruncation = true;
            m_settings.calculation.limitUsingUpperTimeWinLimit = false;
            m_settings.calculation.truncationCompensation = true;
            m_settings.calculation.manualDetectionImpResStart = 0;
            break;
        case 2: m_plotTypeDlg->SetRatio(50); break;
        case 3: m_settings.waterfall.constantFFTSize = false; break;
        case 4:
            m_settings.parameterPlot.addMarks = false;
            m_settings.parameterPlot.channelToSameCurve = false;
            break;
        case 5:
            m_settings.textRefresh.fileExtensionInNames = false;
            m_settings.textRefresh.folderInNames = false;
            m_settings.textRefresh.includeInfo = true;
            m_settings.layout.cursorToMax = false;
            break;
        case 6:
            m_settings.freqDomain.divideFreqRefMeas = false;
            m_settings.parameterPlot.polarityLimit = 60;
            break;
        case 7: m_settings.freqResponse.smoothing.integration = false; break;
        case 8: m_settings.freqResponse.tuneEQFile.Empty(); break;
        case 9: m_settings.calculation.ignoreFirstPart = false; break;
        default: break;
        }
    }
}

bool CTaveloView::ExecutePostProcSetup(const CString& pathIn, bool temporary)
{
    m_bMaximised = false;
    CString path = pathIn;
    std::ifstream in(StoredPath::Resolve(path.str()), std::ios::binary);
    if (!in && temporary) {
        // A window without its own temporary copy yet takes the first one there is.
        const CString folder = path.Left(path.ReverseFind('/') + 1);
        const std::vector<CString> found = FindFiles(folder + "*.tvq");
        if (!found.empty()) {
            path = folder + found.front();
            in.open(StoredPath::Resolve(path.str()), std::ios::binary);
        }
    }
    if (!in) {
        AfxMessageBox(WithPath("Could not open the post-processing file %s. It might not exist.", path));
        return false;
    }
    m_window.applyFocusMeasurementSetup = false;

    // The dialogs' sections go into a copy; the window takes them only when every one was read.
    PostProcSetupFile& file = SetupFile();
    PlotViewSettings read = m_settings;
    const PlotTypeState before(*m_plotTypeDlg);
    const std::streampos start = in.tellg();
    {
        PostProcSetupFile sections(&read);
        sections.SetSection(PostProcSetupFile::PlotTypes, m_plotTypesSection.get());
        AdvancedLayoutSection trial(read);
        sections.SetSection(PostProcSetupFile::AdvancedLayout, &trial);
        if (!sections.ReadSections(in)) {
            before.Restore(*m_plotTypeDlg);
            return false;
        }
    }
    // Every section accepted the file: the window's own file reads them again, so that it also
    // keeps the values no settings record holds yet.
    m_settings = read;
    TakeCurveStylesFromRecord();
    in.seekg(start);
    if (!file.ReadSections(in)) {
        before.Restore(*m_plotTypeDlg);
        return false;
    }

    m_window.StoreInto(file);
    file.twoPlotRatio = m_plotTypeDlg->GetRatio();
    const int failed = file.ReadLines(in);
    if (failed == 0 || failed > 2)
        m_plotTypeDlg->SetRatio(file.twoPlotRatio);
    m_window.LoadFrom(file, file.gridlinesCount);
    // The name stored in the file counts unless the reading stopped before it; a name that
    // points outside the setups folder is not taken.
    m_strStoredSetupName = m_strSetupName;
    if ((failed == 0 || failed > PostProcSetupFile::kLineGroups) && IsPlainSetupName(file.postProcName)) {
        m_strStoredSetupName = file.postProcName;
        m_strSetupName = file.postProcName;
    }
    ApplyLineGroupDefaults(failed);
    if (failed == 0)
        for (size_t i = 0; i < file.plots.size() && i < 8; ++i)
            if (CPlot* plot = m_plots->GetPlot(static_cast<int>(i)))
                plot->SetCursorPosition(0, file.plots[i].markerX);
    // A stored setup starts from its own chart files, not from what earlier windows left behind.
    if (!temporary)
        DeleteTempChartFiles(SetupsFolder());
    LoadSetupChartFiles(temporary);
    PlotViewHost::Current().ShowPlotTypeToolbar(*this);
    return true;
}

void CTaveloView::LoadPostProcessingSetup(const CString& name, bool temporary, bool replot)
{
    // The curves shown now are plotted again with the new settings.
    std::array<std::vector<CChannelRef>, 8> curves;
    for (int i = 0; i < 8 && i < m_plots->GetCount(); ++i)
        m_plots->GetPlot(i)->GetCurveList(curves[static_cast<size_t>(i)]);

    // A temporary load reads the window's own copy; "temp_<n>" names the copy of another window,
    // whose state and name the window then takes.
    const bool otherCopy = temporary && IsTempSetupName(name);
    const CString path = temporary ? GetTempSetupPath(otherCopy ? name : CString("temp"))
                                   : PostProcSetupsFolder() + name + ".tvq";
    const int active = m_plots->GetActiveIndex();
    m_bApplyingSetup = true;
    const bool ok = ExecutePostProcSetup(path, temporary);
    m_bApplyingSetup = false;
    if (!(otherCopy && ok))
        m_strSetupName = name;
    m_bSetupModified = false;

    const int chosen = std::min(m_plotTypeDlg->GetPlotCount(), 8);
    if (m_bAutoRefresh && replot) {
        for (int i = 0; i < chosen; ++i) {
            SetActivePlot(i, false);
            if (m_bEraseBeforePlot)
                PlotActiveChannel();
            else if (!curves[static_cast<size_t>(i)].empty())
                ReplotCurves(true, curves[static_cast<size_t>(i)]);
        }
    }
    m_plots->SetActiveIndex(0);
    ShowPlots(m_plotTypeDlg->GetPlotCount());
    SetActivePlot(std::clamp(active, 0, std::max(chosen - 1, 0)), false);
    SetFrameTitle(BuildPlotWindowTitle(GetActivePlotChannel()));
}

bool CTaveloView::ReloadTempSetup(bool execute)
{
    // A fresh account has no temporary copy of any window yet: the window then keeps the state it
    // was built with, and nobody is told about a file that was never written.
    const CString own = GetTempSetupPath("temp");
    const bool anyCopy = FileExists(own) || !FindFiles(own.Left(own.ReverseFind('/') + 1) + "*.tvq").empty();
    if (execute && anyCopy) {
        m_bApplyingSetup = true;
        ExecutePostProcSetup(GetTempSetupPath("temp"), true);
        m_bApplyingSetup = false;
    }
    return true;
}

bool CTaveloView::SaveChartFiles(int plot)
{
    if (!m_advancedLayout.saveChartFile)
        return false;
    // The window's own temporary chart files, never the chart files the setups name.
    struct Temporary {
        bool before = s_bWritingTemporary;
        Temporary() { s_bWritingTemporary = true; }
        ~Temporary() { s_bWritingTemporary = before; }
    } temporary;
    const int first = plot < 0 ? 7 : plot, last = plot < 0 ? 0 : plot;
    for (int i = first; i >= last; --i) {
        CPlot* p = m_plots->GetPlot(i);
        const CPlotInfo* info = p ? CPlotInfo::Template(m_plotTypeDlg->GetPlotType(i)) : nullptr;
        if (info && !info->GetChartFileName().IsEmpty())
            p->SaveChartFile(CString(StoredPath::SetupsRoot()) + info->GetChartFileName(), false);
    }
    return true;
}

bool CTaveloView::StoreChartFile(const CString& path)
{
    CPlot* plot = m_plots->GetActivePlot();
    if (!plot)
        return false;
    if (AfxMessageBox("Do you want to delete the curves (series)?", MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK)
        return plot->SaveChartLayoutFile(path);
    return plot->SaveChartFile(path, true);
}

bool CTaveloView::SaveSetupChartFiles()
{
    if (!m_advancedLayout.saveChartFile)
        return true;
    PlotViewHost& host = PlotViewHost::Current();
    // A window that keeps its old curves, or a setup that carries the measurements, needs the
    // curves themselves in the chart files: nothing else brings them back with the setup.
    const bool withData = !m_bEraseBeforePlot || host.SetupsIncludeMeasurements();
    host.BeginWaitCursor();
    bool saved = true;
    // The setup just written named its chart files after itself (SelectSetupChartFiles).
    for (int i = GetVisiblePlotCount() - 1; i >= 0; --i) {
        const CPlotInfo* info = AdvancedLayoutPlotInfo(m_plotTypeDlg->GetPlotType(i));
        if (!info || info->GetSelectedFile().IsEmpty())
            continue;
        saved = m_plots->GetPlot(i)->SaveChartFile(CString(StoredPath::SetupsRoot()) + info->GetChartFileName(),
                                                    withData) && saved;
    }
    host.EndWaitCursor();
    return saved;
}

bool CTaveloView::LoadSetupChartFiles(bool temporary)
{
    if (!m_advancedLayout.saveChartFile)
        return true;
    // A stored setup that carries its measurements plots them anew: its chart files then give
    // the look only and must not leave a second copy of each curve.
    const bool removeSeries = temporary || !PlotViewHost::Current().SetupsIncludeMeasurements();
    const int chosen = std::min(m_plotTypeDlg->GetPlotCount(), 8);
    for (int b = 0; b < 8; ++b) {
        const int type = m_plotTypeDlg->GetPlotType(b);
        const CPlotInfo* info = AdvancedLayoutPlotInfo(type);
        if (!info || info->GetChartFileName().IsEmpty())
            continue;
        const CString file = CString(StoredPath::SetupsRoot()) + info->GetChartFileName();
        if (!FileExists(file) && !(temporary && FileExists(m_plots->GetPlot(b)->GetTempChartFileName(file))))
            continue;
        // Only the types that a chosen plot shows: the others keep their charts.
        bool shown = false;
        for (int p = chosen - 1; p >= 0 && !shown; --p)
            shown = m_plotTypeDlg->GetPlotType(p) == type;
        if (shown)
            m_plots->GetPlot(b)->LoadChartFileEx(file, temporary, removeSeries);
    }
    return true;
}

void CTaveloView::SaveStateBeforeClose()
{
    PlotViewHost::Current().SetActiveView(this);
    SaveTempSetupDefault();
    SaveChartFiles(-1);
    // A closing plot window ends the measurement wizard's run; its steps stay for the next
    // store of the setup.
    PlotViewHost::Current().EndWizardRun();
}

// ---- Window > Load / Save Post-processing --------------------------------------------------------

void CTaveloView::OnLoadPostProcessingSetup()
{
    m_bLoadCommandRunning = true;
    m_strChosenSetup.Empty();
    if (RunDialog(kLoadPostProcSetupDlg) == IDOK && !m_strChosenSetup.IsEmpty() && IsPlainSetupName(m_strChosenSetup)) {
        SaveSetupChartFiles();
        LoadPostProcessingSetup(m_strChosenSetup, false, true);
    }
    m_bLoadCommandRunning = false;
}

void CTaveloView::OnUpdateLoadPostProcessingSetup(CCmdUI* ui) { EnableIfDialog(ui, kLoadPostProcSetupDlg); }

void CTaveloView::OnSavePostProcessingSetup()
{
    // The store dialog (template 431) names the setup where the program has one; Cancel stores
    // nothing.
    constexpr int kStorePostProcSetupDlg = 431;
    if (HasDialog(kStorePostProcSetupDlg) && RunDialog(kStorePostProcSetupDlg) != IDOK)
        return;
    if (m_strSetupName.IsEmpty() || !IsPlainSetupName(m_strSetupName))
        return;
    m_strStoredSetupName = m_strSetupName;
    if (WritePostProcSetup(GetStoredSetupPath()))
        SaveSetupChartFiles();
    CheckSetupModifiedNow();
}
