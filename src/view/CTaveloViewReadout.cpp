// What the plots ask of the window beyond their own charts: the status bar, the sound speed
// and the curves of all windows.
#include "view/CTaveloView.h"
#include "view/PlotViewHost.h"

void CTaveloView::SetStatusText(int pane, const CString& text) { PlotViewHost::Current().SetPaneText(pane, text); }

void CTaveloView::SpeedOfSound(double* metresPerSecond, int* distanceUnit)
{
    const TimeDataSettings& t = m_settings.timeData[0];
    *metresPerSecond = t.speedOfSoundInMeterPerSec;
    *distanceUnit = t.speedUnit;
}

bool CTaveloView::AllWindowsCurveDataText(const CDataExportOptions& options, const CString& lineEnd, CString& text)
{
    return PlotViewHost::Current().AllWindowsCurveDataText(options, lineEnd, text);
}
