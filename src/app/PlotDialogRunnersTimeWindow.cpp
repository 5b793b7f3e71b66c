/*
 * Opens the time-window and frequency-domain settings dialogs for a plot view and connects their
 * callbacks back to the view. RunTimeWindowSettings picks which window settings to edit (general
 * or reference) and names the channel they are cut from. It also picks the data source: the
 * reference file's rate and length when the reference comes from a file, otherwise the in-memory
 * channel. RunFreqDomainSettings gives its dialog lambdas that recompute window lengths through
 * PrepareTimeWindows, reopen RunTimeWindowSettings and switch the reference among all loaded
 * channels. Most lambdas capture the view and the frequency settings by reference.
 */
#include "app/PlotDialogRunnersTimeWindow.h"

#include "core/CMeasurement.h"
#include "core/FixedTimeWindowSource.h"
#include "core/ReferenceFile.h"
#include "core/ui/CTaveloDoc.h"
#include "plotsettings/CFreqDomainSettingsDlg.h"
#include "charts/CPlotCollection.h"
#include "platform/PromptService.h"
#include "plotsettings/CTimeWindowDlg.h"
#include "view/CTaveloView.h"
#include "view/PlotViewHost.h"
#include "view/ViewTimeWindowSource.h"

int RunTimeWindowSettings(CTaveloView& view, int instance)
{
    // Only instance 0 (general) and 1 (reference) exist; any other value returns IDCANCEL without
    // opening a dialog.
    if (instance < 0 || instance > 1)
        return IDCANCEL;
    FreqDomainSettings& fd = view.m_settings.freqDomain;
    const TimeDataSettings& td = view.m_settings.timeData[0];
    const CChannelRef active = view.GetActivePlotChannel();
    const bool names = active.measurement != nullptr;
    const bool reference = instance == 1;
    // The reference is cut with its own window only when the settings ask for one.
    TimeWindowSettings& window = reference && fd.divideUsingSpecialRefMeasTimeWindow ? fd.refTimeWindow : fd.timeWindow;
    const CMeasurement* data = active.measurement;
    int channel = active.channel;
    // A file reference has no measurement in memory, so data is cleared and the window is labelled
    // with the file name, or a placeholder when no name is set.
    if (reference && fd.divisionMeasurementFromFile != 0) {
        data = nullptr;
        window.measurementName = fd.referenceMeasFilename.IsEmpty() ? CString("<File unavailable>") : fd.referenceMeasFilename;
    } else if (reference) {
        data = view.DataAccess().GetReferenceMeasurement();
        channel = view.DataAccess().GetReference().channel;
        // A stored reference channel outside the measurement's range counts as no reference: the
        // name becomes the placeholder and the memory source gets null data.
        if (data && (channel < 0 || channel >= data->GetChannelCount()))
            data = nullptr;
        window.measurementName = data ? data->GetChannelInfo(channel).GetName() : CString("<Unavailable>");
    } else if (names && channel >= 0 && channel < active.measurement->GetChannelCount()) {
        window.measurementName = active.measurement->GetChannelInfo(channel).GetName();
        // An unnamed channel falls back to its title; with no active measurement or an
        // out-of-range channel the window keeps its previous name.
        if (window.measurementName.IsEmpty())
            window.measurementName = active.measurement->GetChannelTitle(channel);
    }
    const ViewTimeWindowSource memorySource(data, channel, names);
    // A reference read from a file is cut against the file's own rate and length.
    CChannelInfo file;
    // When the file cannot be peeked, fromFile stays false and the dialog falls back to
    // memorySource, whose data is null for a file reference.
    const bool fromFile = reference && fd.divisionMeasurementFromFile != 0 &&
                          ReferenceFile::Instance().Peek(fd.referenceMeasFilename, file);
    const FixedTimeWindowSource fileSource(file.samplingFrequency, file.length, names);
    const TimeWindowSource& source = fromFile ? static_cast<const TimeWindowSource&>(fileSource) : memorySource;
    CTimeWindowDlg dlg(window, source, td.xAxis, td.speedOfSoundInMeterPerSec, reference, &view);
    // Impulse detection always runs on the active channel, even when the reference window is being
    // edited.
    dlg.m_findImpulseStart = [&view, active](int& start) { return view.FindImpulseStart(active, start); };
    const int result = dlg.DoModal();
    // Windows are recomputed only after OK; every other dialog result is returned as IDCANCEL.
    if (result == IDOK)
        view.PrepareTimeWindows(active);
    return result == IDOK ? IDOK : IDCANCEL;
}

int RunFreqDomainSettings(CTaveloView& view, int)
{
    FreqDomainSettings& fd = view.m_settings.freqDomain;
    const CChannelRef active = view.GetActivePlotChannel();
    CFreqDomainSettingsDlg dlg(fd, &view);
    // The length is taken after PrepareTimeWindows so it reflects the settings as edited so far;
    // lower limit 100 and upper 1123 samples give 1024.
    dlg.m_generalWindowLength = [&view, &fd, active] {
        view.PrepareTimeWindows(active);
        return fd.timeWindow.windowUpperLimitSamples - fd.timeWindow.windowLowerLimitSamples + 1;
    };
    dlg.m_referenceWindowLength = [&view, &fd, active] {
        view.PrepareTimeWindows(active);
        CChannelInfo file;
        const bool fromFile = fd.divisionMeasurementFromFile != 0;
        // Zero means no reference is available: either the file cannot be peeked or no reference
        // measurement is in memory.
        if (fromFile ? !ReferenceFile::Instance().Peek(fd.referenceMeasFilename, file)
                     : !view.DataAccess().GetReferenceMeasurement())
            return 0;
        const TimeWindowSettings& rw = fd.RefTimeWindow();
        return rw.windowUpperLimitSamples - rw.windowLowerLimitSamples + 1;
    };
    dlg.m_activeSampleRate = [active] {
        // Zero stands for no valid active channel.
        if (!active.measurement || active.channel < 0 || active.channel >= active.measurement->GetChannelCount())
            return 0.0;
        return static_cast<double>(active.measurement->GetChannelInfo(active.channel).samplingFrequency);
    };
    dlg.m_runTimeWindow = [&view] {
        // Only the general window redraws plots on OK; the reference-window runner ignores the
        // result.
        if (RunTimeWindowSettings(view, 0) == IDOK)
            view.RefreshPlotsOfType(0, false);
    };
    dlg.m_runReferenceWindow = [&view] { RunTimeWindowSettings(view, 1); };
    dlg.m_runTimeDataSettings = [&view] { view.EditTimeDataFromOtherDialog(); };
    dlg.m_setActiveAsReference = [&view] { view.SetActiveAsFreqReference(); };
    dlg.m_referenceSourceChanged = [&view] { PlotViewHost::Current().ShowPlotTypeToolbar(view); };

    // The channels of every measurement, the newest measurement first.
    std::vector<CChannelRef> refs;
    if (CTaveloDoc* doc = view.GetTaveloDoc()) {
        const auto& list = doc->GetMeasurements();
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            for (int c = 0; c < (*it)->GetChannelCount(); ++c) {
                refs.emplace_back(*it, c);
                dlg.m_referenceItems.push_back((*it)->GetChannelTitle(c));
            }
    }
    // The preselected row is the last one matching the current reference; it stays unset when none
    // matches.
    const CMeasurement* reference = view.DataAccess().GetReferenceMeasurement();
    for (size_t i = 0; i < refs.size(); ++i)
        if (reference && refs[i].measurement == reference && refs[i].channel == view.GetFreqReference().channel)
            dlg.m_nMemoryListIndex = static_cast<int>(i);
    // index is taken as a row of m_referenceItems, which was filled in the same order as refs.
    dlg.m_onReferenceSelected = [&view, &fd, refs](int index) {
        const CChannelRef chosen = refs[static_cast<size_t>(index)];
        const bool changed = chosen != view.GetFreqReference();
        view.SetFreqReference(chosen);
        // A new reference gets the automatic limits of the window it is cut with.
        if (changed) {
            TimeWindowSettings& rw = fd.divideUsingSpecialRefMeasTimeWindow ? fd.refTimeWindow : fd.timeWindow;
            const TimeDataSettings& td = view.m_settings.timeData[0];
            const ViewTimeWindowSource source(chosen.measurement, chosen.channel, true);
            TimeWindowLimits limits(rw, source, td.xAxis, td.speedOfSoundInMeterPerSec);
            if (rw.setEndAsUpper)
                limits.SetEndAsUpperLimit(td.xAxis);
            int start = 0;
            if (rw.detectStart && view.FindImpulseStart(chosen, start))
                limits.SetLowerFromDetectedStart(start, td.xAxis);
            rw.measurementName = chosen.measurement->GetChannelTitle(chosen.channel);
        }
    };
    dlg.m_bWaterfallActive = view.GetPlotType(view.Plots().GetActiveIndex()) == 7;
    dlg.m_bWaterfallOwnSize = view.m_settings.waterfall.mode == 0;
    const int result = dlg.DoModal() == IDOK ? IDOK : IDCANCEL;
    // The toolbar's reference combo shows the source the settings kept.
    PlotViewHost::Current().ShowPlotTypeToolbar(view);
    return result;
}
