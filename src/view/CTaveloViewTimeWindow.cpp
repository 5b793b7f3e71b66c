// The plot window's time windows: their sample indices against the data a computation is about to
// cut, the Fourier-transform size that follows from them, and the automatic limits a new
// measurement brings.
#include <algorithm>

#include "core/CAxisType.h"
#include "core/CMeasurement.h"
#include "core/FFTSizeRule.h"
#include "core/FixedTimeWindowSource.h"
#include "core/ReferenceFile.h"
#include "core/TimeWindowLimits.h"
#include "dsp/ImpulseStart.h"
#include "engine/TransformChannel.h"
#include "view/CTaveloView.h"
#include "view/ViewTimeWindowSource.h"

void CTaveloView::PrepareTimeWindows(const CChannelRef& ref)
{
    FreqDomainSettings& fd = m_settings.freqDomain;
    const TimeDataSettings& td = m_settings.timeData[0];
    // The general window is cut against the active plot's channel, so that every curve of a plot
    // gets the same window and the same frequency axis.
    const CChannelRef activeChannel = GetActivePlotChannel();
    const CChannelRef& data = activeChannel.measurement ? activeChannel : ref;
    const ViewTimeWindowSource channel(data.measurement, data.channel, data.measurement != nullptr);
    TimeWindowLimits general(fd.timeWindow, channel, td.xAxis, td.speedOfSoundInMeterPerSec);
    general.Refresh();
    const int generalLength = fd.timeWindow.windowUpperLimitSamples - fd.timeWindow.windowLowerLimitSamples + 1;

    bool referenceUsed = false;
    int referenceLength = 0;
    const auto cutReference = [&](const TimeWindowSource& refSource) {
        if (fd.divideUsingSpecialRefMeasTimeWindow) {
            TimeWindowLimits own(fd.refTimeWindow, refSource, td.xAxis, td.speedOfSoundInMeterPerSec);
            own.Refresh();
        }
        const TimeWindowSettings& rw = fd.RefTimeWindow();
        referenceLength = rw.windowUpperLimitSamples - rw.windowLowerLimitSamples + 1;
    };
    if (fd.divisionMeasurementFromFile != 0) {
        CChannelInfo record;
        if (fd.divideUsingRefMeasAsDivisor != 0 && ReferenceFile::Instance().Peek(fd.referenceMeasFilename, record)) {
            cutReference(FixedTimeWindowSource(record.samplingFrequency, record.length, data.measurement != nullptr));
            referenceUsed = true;
        }
    } else if (const CMeasurement* reference = m_data.GetReferenceMeasurement()) {
        cutReference(ViewTimeWindowSource(reference, m_data.GetReference().channel, data.measurement != nullptr));
        referenceUsed = fd.divideUsingRefMeasAsDivisor != 0;
    }
    fd.fftSize = ComputeFFTSize(fd.fftSizeMode, fd.fftSizeFixed, generalLength, referenceUsed, referenceLength);
}

bool CTaveloView::FindImpulseStart(const CChannelRef& ref, int& start)
{
    if (!ref.measurement || ref.measurement->GetChannelCount() < 1)
        return false;
    if (!ref.measurement->GetChannelInfo(0).IsTransient()) {
        start = 1;   // a stationary signal is windowed from its first sample
        return true;
    }
    mlib::M<double> data;
    if (!GetProcessedTimeData(ref.measurement, ref.channel, data) || data.isempty())
        return false;
    int peak = 0;
    const ImpulseStartDetector detect = [](const double* x, int n, int& p) { return ShiftImpulseToPeak(x, n, &p); };
    start = FindImpulseStartIndex(data, peak, detect);
    return true;
}

void CTaveloView::ApplyNewMeasurementWindow(const CChannelRef& ref)
{
    TimeWindowSettings& w = m_settings.freqDomain.timeWindow;
    if (!ref.measurement || ref.channel < 0 || ref.channel >= ref.measurement->GetChannelCount())
        return;
    const TimeDataSettings& td = m_settings.timeData[0];
    const ViewTimeWindowSource source(ref.measurement, ref.channel, true);
    TimeWindowLimits limits(w, source, td.xAxis, td.speedOfSoundInMeterPerSec);
    if (w.setEndAsUpper) {
        // The channel's own speed of sound places a distance unit on its own recording.
        const CChannelInfo& info = ref.measurement->GetChannelInfo(ref.channel);
        const double c = info.speedOfSound > 0 ? info.speedOfSound : td.speedOfSoundInMeterPerSec;
        const auto& units = CAxisType::TimeAxisUnits();
        const int unit = td.xAxis >= 0 && td.xAxis < static_cast<int>(units.size()) ? td.xAxis : 1;
        if (info.length > 0)
            w.upperLimit = units[unit].SamplesToUnit(info.length - 1, info.samplingFrequency, c);
    }
    int start = 0;
    // The plot's title states the delay the detection found ("Delay: ..."); none when it found none.
    m_texts.startOffsetSamples = 0;
    if (w.detectStart && FindImpulseStart(ref, start)) {
        limits.SetLowerFromDetectedStart(start, td.xAxis);
        m_texts.startOffsetSamples = std::max(start, 0);
    }
    w.measurementName = ref.measurement->GetChannelInfo(ref.channel).GetName();
    limits.Refresh();
}

void CTaveloView::ConvertTimeWindowUnit()
{
    // The limits are read in the time-data unit (by the computations and the bars alike), so a new
    // unit converts them at once, through whole samples, to keep the same stretch of data.
    const TimeDataSettings& td = m_settings.timeData[0];
    if (m_settings.freqDomain.timeWindow.valuesUnit == td.xAxis)
        return;
    const CChannelRef ref = GetActivePlotChannel();
    const ViewTimeWindowSource source(ref.measurement, ref.channel, ref.measurement != nullptr);
    TimeWindowLimits(m_settings.freqDomain.timeWindow, source, td.xAxis, td.speedOfSoundInMeterPerSec)
        .ChangeTimeUnit(td.xAxis);
}
