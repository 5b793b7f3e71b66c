// What the room-acoustics calculation asks of the plot window: the responses routed to its two
// plots, its general time window (read, and moved to the start the calculation found), how curve
// names show files, and the progress window.
#include <vector>

#include "charts/CPlot.h"
#include "core/CMeasurement.h"
#include "core/TimeWindowLimits.h"
#include "rat/RoomAcProgress.h"
#include "view/CTaveloView.h"
#include "view/PlotDialogRegistry.h"
#include "view/PlotViewHost.h"
#include "view/ViewTimeWindowSource.h"

CMeasurement* CTaveloView::GetPlotChannelMeasurement(int plot, int& channel)
{
    const CChannelRef ref = GetPlotChannel(plot);
    channel = ref.channel;
    return ref.measurement;
}

void CTaveloView::GetTimeWindowLimitSamples(CMeasurement* m, int channel, int& lower, int& upper)
{
    const TimeDataSettings& td = m_settings.timeData[0];
    const ViewTimeWindowSource source(m, channel, m != nullptr);
    TimeWindowLimits limits(m_settings.freqDomain.timeWindow, source, td.xAxis, td.speedOfSoundInMeterPerSec);
    lower = limits.GetLowerLimitSamples();
    upper = limits.GetUpperLimitSamples();
}

bool CTaveloView::SetRoomAcStartInTimeWindow(int sample)
{
    const TimeDataSettings& td = m_settings.timeData[0];
    const CChannelRef ref = GetPlotChannel(0);
    const ViewTimeWindowSource source(ref.measurement, ref.channel, ref.measurement != nullptr);
    TimeWindowLimits limits(m_settings.freqDomain.timeWindow, source, td.xAxis, td.speedOfSoundInMeterPerSec);
    limits.SetLowerLimitSamples(td.xAxis, sample);
    PlotViewHost::Current().RefreshTimeWindowBar(*this);
    // The frequency plots are cut anew from the start the calculation found, and the impulse
    // responses show the moved window. A plot computed on the way that calculates again does not
    // start one more round.
    if (m_bRefreshingFromRoomAcStart)
        return true;
    m_bRefreshingFromRoomAcStart = true;
    RefreshFrequencyPlots(false);
    std::vector<CPlot*> plots;
    GetVisiblePlots(plots);
    for (CPlot* p : plots)
        if (GetPlotType(p->GetIndex()) == 0)
            DrawTimeWindowLines(p->GetIndex());
    RefreshPlotsOfTypeEx(0, false, false);
    CheckSetupModified();
    m_bRefreshingFromRoomAcStart = false;
    return true;
}

void CTaveloView::GetCurveNameDisplay(int& depth, bool& withExtension)
{
    depth = m_refreshText.CurveNameFolderDepth();
    withExtension = m_refreshText.fileExtensionInNames;
}

RoomAcProgress* CTaveloView::GetRoomAcProgress()
{
    if (!m_roomAcProgress)
        m_roomAcProgress = PlotViewHost::Current().MakeRoomAcProgress(*this);
    return m_roomAcProgress.get();
}

bool CTaveloView::RunCalculationOptionsDialog()
{
    return RunDialog(PlotDialogRegistry::kCalculationOptions) == IDOK;
}

int CTaveloView::GetVoltageReference() { return PlotViewHost::Current().GetVoltageReference(); }
