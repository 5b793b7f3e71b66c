/*
 * Keeps the document's measurements in a deque it owns, whose back is always the current one, and
 * drives their life through the main document host. OnMeasurementStart leads into
 * StartMeasurement, which reuses an empty current measurement or appends a new one;
 * OnMeasurementCompleted then averages, saves and notifies views according to the host's settings.
 * Saving builds file names in names_ from the saving defaults. OpenMeasurementFile loads
 * measurement files through the framework's OnOpenDocument, whose Serialize collects them in
 * opened_, and then reads at most one column-data file. The static flags openingFiles and closing
 * are shared with code outside this document.
 */
#include "core/ui/CTaveloDoc.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/CChannelRef.h"
#include "core/CColumnDataFile.h"
#include "core/CMeasFileIO.h"
#include "core/CMeasurement.h"
#include "core/CSavingDefaults.h"
#include "core/FileUtilities.h"
#include "core/ui/CMeasurementHint.h"
#include "core/ui/MainDocumentHost.h"
#include "core/ui/PlotViewCalls.h"
#include "framework/CArchive.h"
#include "framework/CUserException.h"
#include "framework/CView.h"
#include "framework/DocumentHost.h"
#include "platform/PromptService.h"
#include "platform/ProfileStore.h"
#include "platform/StoredPath.h"

IMPLEMENT_DYNAMIC(CTaveloDoc, CDocument)

BEGIN_MESSAGE_MAP(CTaveloDoc, CDocument)
    ON_COMMAND(32791, OnMeasurementStart)
    ON_COMMAND(32790, OnNoLongerUsed)
    ON_COMMAND(57604, OnFileSaveAs)
    ON_COMMAND(57603, OnFileSave)
    ON_COMMAND(32875, OnFileOpen)
    ON_COMMAND(57602, OnFileClose)
    ON_COMMAND(33120, GenerateReferenceCurves)
    ON_COMMAND(33004, OnFileSaveActiveMeas)
    ON_COMMAND(33005, OnSaveSystemCorrection)
    ON_COMMAND(33266, OnSaveFreqReference)
END_MESSAGE_MAP()

bool CTaveloDoc::openingFiles = false;
// Set by OnCloseDocument; while it is set, UpdateWindowTitles leaves the plot frames' titles
// alone.
bool CTaveloDoc::closing = false;

namespace {

// Looks the host up again on each call, so every use reaches whichever host is current at that
// moment.
MainDocumentHost& host()
{
    return MainDocumentHost::Current();
}

// OpenMeasurementFile searches this text for a file's extension with Find, so the extensions
// listed here decide which files open as measurements without a question.
const char* const kSupportedFiles = "Supported Files (*.tvx,*.tvt,*.wav,*.tim,*.tee,*.txt,*.sdf)";

// Returns the text after the last dot, but only when that dot comes after the last path separator.
// For example, "dir/x.WAV" gives "wav", while "a.b/c" gives "" because the dot (at 1) lies before
// the separator (at 3). A path with no dot gives -1 > sep, which is false, so the result is "".
CString lowerExtension(const CString& path)
{
    const int dot = path.ReverseFind('.');
    int sep = -1;
    for (int i = 0; i < path.GetLength(); ++i)
        if (StoredPath::IsSeparator(path[i]))
            sep = i;
    CString ext = dot > sep ? path.Mid(dot + 1) : CString();
    ext.MakeLower();
    return ext;
}

// An empty folder is never treated as existing. The error_code overload keeps is_directory from
// throwing, so an unreadable path yields false.
bool folderExists(const CString& folder)
{
    std::error_code ec;
    return !folder.IsEmpty() && std::filesystem::is_directory(StoredPath::Resolve(folder.str()), ec);
}

}  // namespace

// Starts with one empty measurement, so a current measurement exists from the start.
CTaveloDoc::CTaveloDoc()
{
    AddMeasurement();
}

// The document owns its measurements, so each one is deleted here.
CTaveloDoc::~CTaveloDoc()
{
    RemoveAllMeasurements();
}

// ---- measurements --------------------------------------------------------------------------------

CMeasurement* CTaveloDoc::AddMeasurement()
{
    // The new measurement goes to the back and so becomes the current one. names_ re-reads the
    // host's saving defaults each time a measurement is added.
    measurements_.push_back(new CMeasurement(this));
    names_.SetSavingDefaults(host().GetSavingDefaults());
    return measurements_.back();
}

// Never returns null: an empty list gets a fresh measurement first.
CMeasurement* CTaveloDoc::GetCurrentMeasurement()
{
    if (measurements_.empty())
        AddMeasurement();
    return measurements_.back();
}

// Makes m current by swapping it with the back. The former back takes m's old place, so the order
// of the other measurements changes. A pointer that is not in the list is ignored.
void CTaveloDoc::SetCurrentMeasurement(CMeasurement* m)
{
    const auto it = std::find(measurements_.begin(), measurements_.end(), m);
    if (it != measurements_.end())
        std::iter_swap(it, measurements_.end() - 1);
}

// The bool parameter is not used. An out-of-range index returns false; otherwise the measurement
// is deleted, so any pointer still held to it dangles.
bool CTaveloDoc::RemoveMeasurementAt(unsigned index, bool)
{
    if (index >= measurements_.size())
        return false;
    delete measurements_[index];
    measurements_.erase(measurements_.begin() + index);
    return true;
}

bool CTaveloDoc::RemoveMeasurement(CMeasurement* m, bool unused)
{
    const auto it = std::find(measurements_.begin(), measurements_.end(), m);
    return it != measurements_.end() && RemoveMeasurementAt(static_cast<unsigned>(it - measurements_.begin()), unused);
}

void CTaveloDoc::RemoveAllMeasurements()
{
    while (!measurements_.empty())
        RemoveMeasurementAt(0);
}

// A null pointer counts as contained. activeMeasurement excludes null itself before calling this.
bool CTaveloDoc::ContainsMeasurement(const CMeasurement* m) const
{
    return !m || std::find(measurements_.begin(), measurements_.end(), m) != measurements_.end();
}

// Keeps the order of the kept measurements and deletes all the others, including the current one
// if it is not in keep. Always returns true.
bool CTaveloDoc::DeleteMeasurementsNotIn(const std::vector<CMeasurement*>& keep)
{
    std::deque<CMeasurement*> kept;
    for (CMeasurement* m : measurements_) {
        if (std::find(keep.begin(), keep.end(), m) != keep.end())
            kept.push_back(m);
        else
            delete m;
    }
    measurements_ = std::move(kept);
    return true;
}

void CTaveloDoc::DeleteUnusedMeasurements()
{
    // Makes sure a measurement exists before the views are asked which measurements they use.
    GetCurrentMeasurement();
    std::vector<CMeasurement*> used;
    for (PlotViewCalls* v : GetViews())
        for (CMeasurement* m : v->CollectUsedMeasurements())
            if (m && std::find(used.begin(), used.end(), m) == used.end())
                used.push_back(m);
    // When no view uses any measurement, all of them go, and numbering starts again.
    if (used.empty())
        CMeasurement::ResetSequenceCounter();
    DeleteMeasurementsNotIn(used);
    // Views resync their curve maps so they drop pointers to the measurements just deleted.
    for (PlotViewCalls* v : GetViews())
        v->SyncCurveMaps();
    // Recreates a current measurement if every one was deleted.
    GetCurrentMeasurement();
    if (PlotViewCalls* v = GetActiveView())
        v->RefillMeasurementCombos();
    // A window whose measurement went is no longer titled with its file.
    UpdateWindowTitles(true);
}

// Appends one path per channel of each saved measurement. Unsaved measurements are skipped. The
// warning is shown at most once per call, and never while a temporary setup is being saved,
// because warned is set even when the box was not shown.
void CTaveloDoc::GetMeasurementFileNames(std::vector<CString>& out)
{
    bool warned = false;
    for (CMeasurement* m : measurements_) {
        if (!m->IsSaved()) {
            if (!warned && !host().IsSavingTemporarySetup())
                AfxMessageBox("Warning. The option for loading measurements when loading setup is enabled. But one or more "
                              "measurements were not saved.\n\n Note that measurements that are not saved will not be "
                              "loaded the next time you run Tavelo or load a setup. You may consider using the autosaving "
                              "feature (see Measurement->Defaults for saving...) if you don't want to save manually.");
            warned = true;
            continue;
        }
        for (int c = 0; c < m->GetChannelCount(); ++c)
            out.push_back(m->GetFile(c).GetPath());
    }
}

// ---- views and titles -----------------------------------------------------------------------------

std::vector<PlotViewCalls*> CTaveloDoc::GetViews() const
{
    std::vector<PlotViewCalls*> views;
    for (CView* v : GetViewList())
        if (auto* p = dynamic_cast<PlotViewCalls*>(v))
            views.push_back(p);
    return views;
}

PlotViewCalls* CTaveloDoc::GetActiveView() const
{
    // Prefers the host's active view. Otherwise it falls back to the first plot view of this
    // document, or null when there is none.
    if (DocumentHost* h = DocumentHost::Current())
        if (auto* p = dynamic_cast<PlotViewCalls*>(h->GetActiveView()))
            return p;
    const std::vector<PlotViewCalls*> views = GetViews();
    return views.empty() ? nullptr : views.front();
}

void CTaveloDoc::UpdateViews(CView* sender, LPARAM hint, CObject* hintObject)
{
    // After the views are notified, the host's active frame is redrawn as well.
    UpdateAllViews(sender, hint, hintObject);
    if (DocumentHost* h = DocumentHost::Current())
        h->RedrawActiveFrame();
}

void CTaveloDoc::UpdateAllPlotsInAllViews()
{
    for (PlotViewCalls* v : GetViews())
        v->UpdateAllPlots();
}

void CTaveloDoc::UpdateWindowTitles(bool plotWindowsToo)
{
    // Each plot frame is retitled from its active plot channel, unless the document is closing.
    if (plotWindowsToo && !closing)
        for (PlotViewCalls* v : GetViews()) {
            const CChannelRef ref = v->GetActivePlotChannel();
            v->SetFrameTitle(v->BuildPlotWindowTitle(ref.measurement, ref.channel));
        }
    host().SetMainWindowText(GetMainWindowTitle());
}

CString CTaveloDoc::GetMainWindowTitle() const
{
    // For example, a setup named "Room" with changes gives "Tavelo - Room *".
    CString title = "Tavelo - " + host().GetMeasSetupName(true);
    if (setupModified_)
        title += " *";
    return title;
}

bool CTaveloDoc::UpdateTitlesForMeasurement(CMeasurement* m)
{
    // Returns false for a null or channel-less measurement. Otherwise it refreshes the titles of
    // every window, not only m's.
    if (!m || m->GetChannelCount() == 0)
        return false;
    UpdateWindowTitles(true);
    return true;
}

PlotViewCalls* CTaveloDoc::FindViewByName(const char* name, bool prefix) const
{
    // A null name becomes "", which as a prefix matches the first view. For example, with prefix
    // set, "Plot" matches a view named "Plot 2".
    const CString wanted = name ? name : "";
    for (PlotViewCalls* v : GetViews()) {
        const CString n = v->GetViewName();
        if (prefix ? n.Left(wanted.GetLength()) == wanted : n == wanted)
            return v;
    }
    return nullptr;
}

// Returns the first temp_n, counting from 1, with no .tvq file in the temp folder. If temp_1 and
// temp_2 exist, the result is "temp_3". The loop has no upper bound.
CString CTaveloDoc::GetFreeTempSetupName() const
{
    const CString folder = CString(StoredPath::SetupsRoot()) + "SetupsPostProcessing/temp/";
    for (int n = 1;; ++n) {
        const CString name = CString::Formatted("temp_%d", n);
        if (!FileExists(folder + name + ".tvq"))
            return name;
    }
}

void CTaveloDoc::SyncMarkersInAllViews(PlotViewCalls* source, int plot)
{
    DocumentHost* dh = DocumentHost::Current();
    // When the marker link is 1, each view becomes the active view while it syncs from the source.
    // The source is made active again afterwards in every case.
    if (host().GetMarkerLink() == 1)
        for (PlotViewCalls* v : GetViews()) {
            if (dh)
                dh->SetActiveView(dynamic_cast<CView*>(v));
            v->SyncMarkerFrom(source, plot);
        }
    if (dh)
        dh->SetActiveView(dynamic_cast<CView*>(source));
}

// ---- measurement life -----------------------------------------------------------------------------

void CTaveloDoc::OnMeasurementStart()
{
    MainDocumentHost& h = host();
    // If the user declines to overwrite an existing diagnosis file, nothing starts and the sound
    // card settings open instead.
    if (h.IsSaveToDiskOn() && FileExists(h.GetSaveToDiskFileName())) {
        const CString text = "The diagnosis file '" + h.GetSaveToDiskFileName() +
                             "' already exists.\n\nDo you wish to overwrite this file?";
        if (AfxMessageBox(text, MB_YESNO) == IDNO) {
            AfxMessageBox("The measurement was not started.");
            h.DoSoundCardSettings();
            return;
        }
    }
    if (h.GetRunExecutableBefore())
        RunProgramAndWait(h.GetExecutableBefore());
    const float delay = h.GetDelayBeforeMeasurement();
    // A setup may hold any float: NaN, or a wait past a day, is no delay anyone meant.
    if (delay > 0.0f && std::isfinite(delay) && !h.IsLevelTestMode() && !h.IsListenMode()) {
        h.SetStatusText(CString::Formatted("Waiting %5.2f seconds", delay));
        // Converts to milliseconds after capping at one day. For example, 2.5 s becomes 2500 ms,
        // and 100000 s is held to 86400000 ms.
        QThread::msleep(static_cast<unsigned long>(std::min(static_cast<double>(delay), 86400.0) * 1000.0));
        h.SetStatusText("");
    }
    // Cancels any level test and resets the engine flags before the host starts, since the delay
    // above was skipped in level test mode.
    if (h.IsLevelTestMode())
        h.CancelLevelTest();
    h.ResetEngineModeFlags();
    h.OnStartMeasurement(*this);
}

bool CTaveloDoc::StartMeasurement()
{
    MainDocumentHost& h = host();
    // If the host already has a target document, its sequencer is stopped before a new run begins.
    if (h.GetTargetDocument())
        h.StopSequencer();
    // In saving mode 1, the active measurement is offered for saving with the dialog if it is
    // unsaved.
    if (!h.IsLevelTestMode() && h.GetSavingMode() == 1)
        SaveActiveMeasurement(true);
    // An empty current measurement is reused; only one that already holds channels gets a fresh
    // measurement after it.
    if (GetCurrentMeasurement()->GetChannelCount() > 0)
        AddMeasurement();
    for (PlotViewCalls* v : GetViews())
        v->HidePassFail();
    return h.StartSequencer(*this);
}

bool CTaveloDoc::OnMeasurementCompleted()
{
    MainDocumentHost& h = host();
    bool result = true;
    bool averaged = false;
    // The run just finished is the back, and the second from the back is the one it is averaged
    // into.
    if (h.GetAverageWithPrevious() && measurements_.size() >= 2) {
        CMeasurement* previous = measurements_[measurements_.size() - 2];
        if (previous->AverageWith(measurements_.back())) {
            // Only a run that went into the average is removed; a failed one stays as it is.
            RemoveMeasurementAt(static_cast<unsigned>(measurements_.size() - 1));
            averaged = true;
            // The averaged measurement is now current again. The active view gets one update-4
            // hint per channel, each with channel -1.
            if (h.GetPlotting() != 0)
                if (PlotViewCalls* v = GetActiveView()) {
                    CMeasurement* current = GetCurrentMeasurement();
                    for (int c = 0; c < current->GetChannelCount(); ++c) {
                        CChannelRef ref(current, -1);
                        v->DoUpdate(4, &ref);
                    }
                }
        } else {
            AfxMessageBox("Could not average measurements.");
            result = false;
        }
    }
    if (h.GetSavingMode() == 3) {
        CMeasurement* current = GetCurrentMeasurement();
        // A name that cannot be built skips the save, never the views' hints.
        if (current->SetMultiChannelFileNames(names_)) {
            result = SaveMeasurement(current);
            UpdateTitlesForMeasurement(current);
            if (PlotViewCalls* v = GetActiveView())
                v->RefillMeasurementCombos();
        } else {
            result = false;
        }
    }
    // The hints 2 and 13 go out only when the run stayed a measurement of its own.
    if (!averaged) {
        UpdateViews(nullptr, 2, nullptr);
        UpdateViews(nullptr, 13, nullptr);
    }
    // In saving mode 2, the active measurement is offered through the saving dialog if it is
    // unsaved.
    if (h.GetSavingMode() == 2)
        SaveActiveMeasurement(true);
    if (h.GetRunExecutableAfter())
        RunProgramAndWait(h.GetExecutableAfter());
    return result;
}

// Reports true only while the host has a target document and is either continuing or, when
// countAutoRestart is set, about to start a new measurement automatically.
bool CTaveloDoc::IsMeasurementRunning(bool countAutoRestart) const
{
    const MainDocumentHost& h = host();
    if (!h.GetTargetDocument())
        return false;
    return h.IsContinuing() || (countAutoRestart && h.GetAutoNewMeasurement());
}

bool CTaveloDoc::RunProgramAndWait(const CString& commandLine)
{
    // The whole command, split into program and arguments; no shell sees it.
    const QStringList parts = QProcess::splitCommand(QString::fromStdString(commandLine.str()));
    QProcess process;
    if (!parts.isEmpty()) {
        process.setProgram(parts.front());
        process.setArguments(parts.mid(1));
        process.start();
    }
    // waitForStarted(-1) waits with no time limit for the start to succeed or fail.
    if (parts.isEmpty() || !process.waitForStarted(-1)) {
        const CString error = parts.isEmpty() ? CString("No program given") : CString(process.errorString().toStdString());
        AfxMessageBox("Couldn't run program, error:" + error + "\nTo change this, go to 'Measurement->Tasks...'.");
        return false;
    }
    // Polls every 500 ms until the program ends, with no time limit; the exit code is not looked
    // at.
    while (process.state() != QProcess::NotRunning)
        process.waitForFinished(500);
    return true;
}

bool CTaveloDoc::DeconvolveCurrentMeasurement()
{
    MainDocumentHost& h = host();
    // Works only in single-result mode. The output selection is switched to 3 for the transform,
    // and the Restore guard sets it back, and single mode on again, on every return after this
    // point.
    h.StoreOpenSettingsSheet();
    if (!h.IsSingleResultMode()) {
        AfxMessageBox("To do the deconvolution, first go to 'Measurement->Settings...' and in step 8. select 'Single' as "
                      "measurement mode.");
        return false;
    }
    const int output = h.GetOutputSelection();
    h.SetOutputSelection(3);
    h.SetSingleResultMode(true);
    struct Restore {
        MainDocumentHost& h;
        int output;
        ~Restore()
        {
            h.SetOutputSelection(output);
            h.SetSingleResultMode(true);
        }
    } restore{h, output};

    // Every refusal from here on frees the host's measurement buffers first.
    if (!h.InitMeasurement()) {
        h.FreeMeasurementBuffers();
        AfxMessageBox("Error. Could not initialize properly during deconvolution");
        return false;
    }
    // The refusals that need no data come before the recording is touched.
    if (h.GetExcitationType() == 2 || h.GetExcitationType() == 6) {
        h.FreeMeasurementBuffers();
        AfxMessageBox("Set the signal you want to use for deconvolution. Go to 'Measurement->Settings...', make sure "
                      "'Impulse/Frequency Response' is selected. In step nr. 3 set the generator type. (you might have to "
                      "click the 'More' button to access step 3.");
        return false;
    }
    CMeasurement* m = GetCurrentMeasurement();
    if (m->GetChannelCount() == 0 || !m->HasData()) {
        h.FreeMeasurementBuffers();
        return false;
    }
    // A recording of another sampling frequency, or shorter than one period of the excitation,
    // would be deconvolved into a response that looks right and is not.
    const double rate = h.GetSamplingRate();
    const double recordedRate = m->GetChannelInfo(0).samplingFrequency;
    if (rate > 0.0 && recordedRate > 0.0 && std::fabs(recordedRate - rate) >= 0.5) {
        h.FreeMeasurementBuffers();
        AfxMessageBox(CString::Formatted("The recording was made with the sampling frequency %.0f Hz, the measurement "
                                         "settings use %.0f Hz. To do the deconvolution, first go to "
                                         "'Measurement->Settings...' and in step 5. select %.0f Hz.",
                                         recordedRate, rate, recordedRate));
        return false;
    }
    // Only channel 0 is checked and passed on to the host.
    if (m->GetData(0).numel() < h.GetSequenceLength()) {
        h.FreeMeasurementBuffers();
        AfxMessageBox(CString::Formatted("The recording holds %lld samples, less than one period of the excitation "
                                         "(%d samples). To do the deconvolution, first go to "
                                         "'Measurement->Settings...' and select the excitation the recording was "
                                         "made with.",
                                         static_cast<long long>(m->GetData(0).numel()), h.GetSequenceLength()));
        return false;
    }
    // The excitation and its spectra need nothing of the recording: a missing excitation leaves
    // the recording as it was loaded.
    if (!h.GenerateExcitation()) {
        AfxMessageBox("Could not get Excitation Signal", MB_OK | MB_ICONEXCLAMATION);
        h.FreeMeasurementBuffers();
        return false;
    }
    h.SetAutoRestart(false);
    h.SetLastExcitationType(h.GetExcitationType());
    if (h.GetExcitationType() != 1)
        h.PrepareExcitationSpectra();
    // With more than one average, the periods are averaged first, and SetLength then cuts the data
    // to one sequence length.
    if (h.GetAverages() > 1)
        m->AveragePeriods(h.GetSequenceLength(), h.GetAverages());
    m->SetLength(h.GetSequenceLength());
    const mlib::M<double>& data = m->GetData(0);
    // Copies the real part of channel 0 as the recording.
    std::vector<double> samples(data.re(), data.re() + data.numel());
    if (!h.SetRecording(samples)) {
        h.FreeMeasurementBuffers();
        AfxMessageBox("Error. Could not allocate memory for data in deconvolution.");
        return false;
    }
    // The host must know the target document before TransformChannel runs.
    h.SetTargetDocument(this);
    const bool ok = h.TransformChannel(*m);
    if (ok)
        m->SetSaved(true);
    return ok;
}

// ---- saving ---------------------------------------------------------------------------------------

CMeasurement* CTaveloDoc::activeMeasurement() const
{
    // Returns the measurement of the active plot channel, but only when this document owns it;
    // otherwise null.
    PlotViewCalls* v = GetActiveView();
    CMeasurement* m = v ? v->GetActivePlotChannel().measurement : nullptr;
    return m && ContainsMeasurement(m) ? m : nullptr;
}

bool CTaveloDoc::SaveMeasurement(CMeasurement* m)
{
    if (!m)
        return false;
    const bool wasSaved = m->IsSaved();
    // channelToSave is reset before every save done here.
    names_.channelToSave = -1;
    const bool ok = m->Save(&names_, true);
    if (ok) {
        UpdateWindowTitles(true);
        // The counter steps only on a measurement's first save, so saving it again keeps its
        // number.
        if (!wasSaved)
            if (CSavingDefaults* d = host().GetSavingDefaults())
                d->StepCounter();
    }
    return ok;
}

bool CTaveloDoc::SaveMeasurementWithDialog(CMeasurement* m)
{
    if (!m || m->GetChannelCount() == 0) {
        AfxMessageBox("No measurements exists.", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    CSavingDefaults* d = host().GetSavingDefaults();
    int counterKept = 0;
    const bool savedBefore = m->IsSaved();
    // An unsaved measurement gets fresh names from the defaults. A saved one shows its own file
    // names, title and comments; the title ends up as that of the last channel.
    if (!savedBefore) {
        names_.SetSavingDefaults(d);
        if (!m->SetMultiChannelFileNames(names_))
            return false;
    } else {
        names_.TakeFileNamesFrom(*m);
        if (d) {
            counterKept = d->GetCounter();
            // The counter is put back to its kept value after the dialog, whether the user pressed
            // OK or not.
            d->counter = d->previousCounter;   // the dialog shows the number it was saved with
        }
        for (int c = 0; c < m->GetChannelCount(); ++c) {
            names_.title = m->GetChannelInfo(c).GetName();
            names_.comments[c] = m->GetChannelInfo(c).GetComment();
        }
    }
    const bool ok = names_.AskFileNames(m->GetChannelMode(), true);
    if (savedBefore && d)
        d->counter = counterKept;
    if (!ok)
        return false;
    // The comments edited in the dialog go back into each channel before the save.
    for (int c = 0; c < m->GetChannelCount(); ++c)
        CChannelInfo::SetText(m->GetChannelInfo(c).comment, names_.comments[c].c_str());
    m->SetFileNames(m->GetChannelMode(), names_);
    if (!SaveMeasurement(m))
        return false;
    // Only after a successful save do the defaults take the folder, the title and all 24 comment
    // slots from the dialog.
    if (d) {
        d->folder = names_.folder;
        d->title = names_.title;
        for (int c = 0; c < 24; ++c)
            d->comments.SetComment(names_.comments[c].c_str(), c);
    }
    host().UpdateSetupModified();
    CMeasurementHint hint(m);
    UpdateViews(nullptr, 11, &hint);
    return true;
}

void CTaveloDoc::SaveActiveMeasurement(bool onlyIfUnsaved, bool ask)
{
    CMeasurement* m = activeMeasurement();
    if (!m || (onlyIfUnsaved && m->IsSaved()))
        return;
    // Any answer other than Yes cancels.
    if (ask && AfxMessageBox("Would you first like to save the currently active measurement before opening a new "
                             "measurement?",
                             MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    SaveMeasurementWithDialog(m);
}

bool CTaveloDoc::SaveActiveMeasurementTo(const CString& path)
{
    CString drive, dir, name, ext;
    CFilePath::Split(path, drive, dir, name, ext);
    const CString folder = drive + dir;
    CMeasurement* m = activeMeasurement();
    // The folder must exist and an active measurement must be present. names_.folder is swapped
    // for the save and then restored.
    if (folder.IsEmpty() || !m || !folderExists(folder))
        return false;
    const CString kept = names_.folder;
    names_.folder = folder;
    m->SetNumberedFileNames(folder + name, names_);
    names_.channelToSave = -1;
    m->Save(&names_, false);
    names_.folder = kept;
    // Returns true once the save has been attempted; Save's own result is not passed on.
    return true;
}

int CTaveloDoc::AskSaveMeasurements(const std::deque<CMeasurement*>& list, int)
{
    // The int parameter is not used. Returns 6 when nothing is unsaved, or when the user answers
    // 2. Returns 0 when a dialog save fails or the user answers 3.
    if (std::none_of(list.begin(), list.end(), [](CMeasurement* m) { return !m->IsSaved(); }))
        return 6;
    int result = 6;
    // Asks from the newest measurement to the oldest. Empty measurements are skipped, and every
    // measurement is skipped in run-once mode.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        CMeasurement* m = *it;
        if (m->IsSaved() || m->GetChannelCount() == 0 || host().IsRunOnce())
            continue;
        switch (host().AskSaveMeasurement(CString::Formatted("Do you want to save Measurement%d?", m->GetSequenceNumber()))) {
        case 0:
            if (!SaveMeasurementWithDialog(m))
                result = 0;
            UpdateTitlesForMeasurement(m);
            break;
        case 2: return 6;
        case 3: return 0;
        default: break;
        }
    }
    return result;
}

bool CTaveloDoc::QuerySaveMeasurements()
{
    return AskSaveMeasurements(measurements_, 2) != 0;
}

bool CTaveloDoc::StoreMasterSetup()
{
    // Writes the setup path only when this document has more than one view and InitType (default
    // 1) is 1. Always returns true.
    if (GetViewCount() > 1 && ProfileStore::instance().GetProfileInt("Tavelo", "InitType", 1) == 1)
        ProfileStore::instance().WriteProfileString("Tavelo", "MasterSetup", host().GetMeasSetupFullPath().c_str());
    return true;
}

void CTaveloDoc::GenerateReferenceCurves()
{
    CString list;
    for (PlotViewCalls* v : GetViews())
        for (int i = 0; i < v->GetVisiblePlotCount(); ++i) {
            // For example, the second plot of a view named "Main" is written to the setups root
            // followed by "LimitCurves/MainPlot2.ref".
            const CString path = CString::Formatted("%s%s%sPlot%i.ref", StoredPath::SetupsRoot().c_str(), "LimitCurves/",
                                                    v->GetViewName().c_str(), i + 1);
            if (!v->WriteReferenceCurve(i, path)) {
                AfxMessageBox("Warning. A reference curve could not be generated in one of the plots\nTo auto-generate "
                              "referance curves like this you need to make sure the plot contains a measurement curve.");
                // A plot that fails is warned about and left out of the list shown at the end.
                continue;
            }
            list += path + "\n";
        }
    AfxMessageBox("New reference measurement files generated based on the current curves:\n" + list);
}

void CTaveloDoc::OnFileSaveActiveMeas()
{
    // The default folder comes from names_, with the setups macro expanded.
    const CString folder(StoredPath::ExpandSetupsMacro(names_.folder.str()));
    if (!folderExists(folder)) {
        AfxMessageBox("The path does not exist. Go to 'Measurement->Saving Defaults...' and specify an existing default "
                      "folder.");
        return;
    }
    CMeasurement* m = activeMeasurement();
    if (!m)
        return;
    CString base = folder;
    // folderExists has refused an empty folder, so the last character can be read here. A missing
    // separator is added, so the base becomes "<folder>/_ActiveMeas_", numbered by
    // SetNumberedFileNames.
    if (!StoredPath::IsSeparator(base[base.GetLength() - 1]))
        base += "/";
    m->SetNumberedFileNames(base + "_ActiveMeas_", names_);
    names_.channelToSave = -1;
    m->Save(&names_, false);
}

// ---- files ----------------------------------------------------------------------------------------

CColumnDataFile& CTaveloDoc::ColumnDataReader()
{
    // One function-local reader is shared by every document. OpenMeasurementFile clears its file
    // name for each file in the first pass.
    static CColumnDataFile reader;
    return reader;
}

void CTaveloDoc::OpenMeasurementFile(const CString& path)
{
    MainDocumentHost& h = host();
    PlotViewCalls* view = GetActiveView();
    if (h.GetSavingMode() == 1)
        SaveActiveMeasurement(true, true);

    std::vector<CString> files;
    // A given path opens just that file. Otherwise the host's file dialog chooses the files and
    // whether to deconvolve them, and returns false on cancel.
    if (!path.IsEmpty()) {
        files.push_back(path);
        openingFiles = true;
    } else {
        bool deconvolve = deconvolveOnOpen_;
        openingFiles = h.SelectMeasurementFiles(files, deconvolve);
        deconvolveOnOpen_ = deconvolve;
    }
    const int memory = h.GetMemory();
    const bool calculate = h.GetCalculateParameters();
    // On cancel, memory and calculation are set to the values just read, and nothing else changes.
    if (!openingFiles) {
        h.SetMemory(memory);
        h.SetCalculateParameters(calculate);
        return;
    }
    const bool overlay = h.GetDisplayOverlaySettingsBeforePlot();
    const bool solo = view && view->GetSoloCurve();
    // Whatever the operation changes is put back on every way out.
    struct Restore {
        MainDocumentHost& h;
        PlotViewCalls* view;
        bool solo, overlay, calculate;
        int memory;
        ~Restore()
        {
            if (view) {
                view->SetSoloCurve(solo);
                if (solo)
                    view->ApplySoloCurve();
            }
            h.SetDisplayOverlaySettingsBeforePlot(overlay);
            h.SetMemory(memory);
            h.SetCalculateParameters(calculate);
            CTaveloDoc::openingFiles = false;
        }
    } restore{h, view, solo, overlay, calculate, memory};

    if (!view) {
        AfxMessageBox("Internal Error. Did not get view.");
        return;
    }
    // With memory 0, measurements that no view uses go before loading. Memory is then held at 1
    // while loading so the new files do not delete each other.
    if (memory == 0)
        DeleteUnusedMeasurements();
    h.SetMemory(1);
    view->SetSoloCurve(false);
    opened_.clear();
    std::vector<int> columnData(files.size(), 0);

    // With a two-microphone type the parameters are calculated once a pair is in: for every
    // second file only; otherwise for each file as the task says.
    const auto calculateFor = [&](size_t i) {
        h.SetCalculateParameters(view->GetMicrophoneType() >= 2 ? (i % 2 == 1 && calculate) : calculate);
    };
    const CString supported = kSupportedFiles;
    for (size_t i = 0; i < files.size(); ++i) {
        ColumnDataReader().SetFileName("");
        const CString ext = lowerExtension(files[i]);
        // Answering No to the question about an unknown extension stops the whole opening; Restore
        // still runs.
        if (ext.IsEmpty() || supported.Find(ext) < 0) {
            if (AfxMessageBox("The file extension is not known. Do you want to try to open the file as a column data file.",
                              MB_YESNO) == IDNO)
                return;
            columnData[i] = 1;
        }
        if (ext == "txt") {
            switch (AfxMessageBox("You have opened a text-file.\nSelect 'Yes' if you want to open the file as a measurement "
                                  "(time data).\nSelect 'No' if you want the file plotted as a column data file.",
                                  MB_YESNOCANCEL)) {
            case IDNO: columnData[i] = 1; break;
            case IDCANCEL: return;
            default: columnData[i] = 0; break;
            }
        }
        calculateFor(i);
        // Overlay settings are shown for none but the last file, which has them turned off before
        // it loads.
        if (i + 1 == files.size())
            h.SetDisplayOverlaySettingsBeforePlot(false);
        // Column-data files are not measurements: they wait for the second pass.
        if (columnData[i])
            continue;
        // OnOpenDocument reaches Serialize, which appends each loaded measurement to opened_. A
        // failed deconvolution stops deconvolving for the files that follow.
        if (OnOpenDocument(files[i])) {
            SetPathName(files[i], true);
            if (deconvolveOnOpen_ && !DeconvolveCurrentMeasurement())
                deconvolveOnOpen_ = false;
        }
    }

    // Opened measurements are paired with the measurement files in order, using next. Each is made
    // current and announced with hint 13, so the views draw them in file order.
    size_t next = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        if (!columnData[i]) {
            if (next < opened_.size()) {
                // The views calculate when they are told of the file, here: the file's turn in
                // the pair decides again.
                calculateFor(i);
                SetCurrentMeasurement(opened_[next++]);
                UpdateViews(nullptr, 13, nullptr);
            }
            continue;
        }
        CColumnDataFile& reader = ColumnDataReader();
        reader.SetFileName(files[i]);
        if (reader.IsMultipleWindowsFile()) {
            std::vector<CColumnDataFile::Window> windows;
            for (PlotViewCalls* v : GetViews()) {
                CColumnDataFile::Window w;
                w.name = v->GetViewName();
                for (int p = 0; p < v->GetPlotCount(); ++p)
                    w.plots.push_back(v->GetPlotSink(p));
                windows.push_back(w);
            }
            reader.ReadMultipleWindows(windows, CFilePath(files[i].c_str()).GetShortDisplayPath(1, true));
        } else {
            view->ReadColumnsIntoActivePlot(reader);
        }
        UpdateViews(nullptr, 0, nullptr);
        // Only the first column-data file is read; the loop stops after it.
        break;
    }
}

// ---- framework ------------------------------------------------------------------------------------

void CTaveloDoc::Serialize(CArchive& archive)
{
    // Storing writes nothing; only loading goes through here.
    if (archive.IsStoring())
        return;
    loadedFilePath_ = archive.GetFilePath();
    // An empty current measurement is loaded into; otherwise a new one is appended for the file.
    const bool added = GetCurrentMeasurement()->GetChannelCount() > 0;
    if (added)
        AddMeasurement();
    CMeasurement* m = GetCurrentMeasurement();
    // On failure, an added measurement is removed so the previous one is current again. The thrown
    // exception ends the framework's open.
    if (!m->Load(&loadedFilePath_, 1)) {
        // A file that did not load leaves no empty measurement behind in front of the previous one.
        if (added)
            RemoveMeasurement(m);
        throw CUserException();   // the loader has told the user
    }
    opened_.push_back(m);
    // While deconvolving, the hint 2 is left to the deconvolution path.
    if (!deconvolveOnOpen_)
        UpdateViews(nullptr, 2, nullptr);
}

bool CTaveloDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return false;
    names_.SetSavingDefaults(host().GetSavingDefaults());
    deconvolveOnOpen_ = false;
    // A new document whose current measurement is empty starts a measurement right away.
    if (GetCurrentMeasurement()->GetChannelCount() == 0)
        StartMeasurement();
    return true;
}

bool CTaveloDoc::OnOpenDocument(const CString& path)
{
    return CDocument::OnOpenDocument(path);
}

// Always false: the framework's save writes nothing, and measurements are saved through
// SaveMeasurement instead.
bool CTaveloDoc::OnSaveDocument(const CString&)
{
    return false;
}

void CTaveloDoc::OnCloseDocument()
{
    // Set first, so the notifications below leave the plot frames' titles alone.
    closing = true;
    MainDocumentHost& h = host();
    // The sequencer is stopped only when this document is its target, and the modified flag is
    // cleared so closing asks nothing about it.
    if (h.GetTargetDocument() == this) {
        h.StopSequencer();
        SetModifiedFlag(false);
    }
    UpdateViews(nullptr, 9, nullptr);
    UpdateWindowTitles(false);
    if (DocumentHost* dh = DocumentHost::Current())
        dh->SetActiveView(nullptr);
    CDocument::OnCloseDocument();
}

bool CTaveloDoc::CanCloseFrame(CWnd* frame)
{
    DocumentHost* dh = DocumentHost::Current();
    // A document's only view may be closed only through the main window; closing any other frame
    // is refused.
    if (GetViewList().size() == 1 && (!dh || frame != dh->GetMainWindow())) {
        AfxMessageBox("You cannot close this window.  Please use 'Setup->Load...' to load a new setup. Advanced users may "
                      "use 'Window->Load Post-processing...' to change the content of this window. ");
        return false;
    }
    return CDocument::CanCloseFrame(frame);
}

bool CTaveloDoc::SaveModified()
{
    // The master setup path is stored before the user is asked about unsaved measurements.
    StoreMasterSetup();
    return QuerySaveMeasurements();
}

bool CTaveloDoc::DoFileSave()
{
    // Saves the current (back) measurement, not the active view's.
    CMeasurement* m = GetCurrentMeasurement();
    names_.channelToSave = -1;
    const bool ok = m->Save(&names_, true);
    if (ok)
        UpdateTitlesForMeasurement(m);
    return ok;
}

void CTaveloDoc::OnNoLongerUsed()
{
    AfxMessageBox("No longer used");
}

void CTaveloDoc::OnFileSaveAs()
{
    SaveActiveMeasurement(false);
}

void CTaveloDoc::OnFileOpen()
{
    OpenMeasurementFile("");
}

void CTaveloDoc::OnFileClose()
{
    // Never closes anything; with a single view it only explains why.
    if (GetViewList().size() == 1)
        AfxMessageBox("You cannot close this window. To change the content of the window load a new post processing setup "
                      "from the Window menu");
}

void CTaveloDoc::OnSaveSystemCorrection()
{
    host().SaveMeasurementAsSystemCorrection();
}

void CTaveloDoc::OnSaveFreqReference()
{
    if (PlotViewCalls* v = GetActiveView())
        v->SaveFreqReferenceMeasurement();
}
