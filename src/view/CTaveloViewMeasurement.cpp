// The plot window's measurement commands: they act on the measurement routed to the active plot,
// through the program around the view.
#include "view/CTaveloView.h"

#include "core/CChannelRef.h"
#include "platform/PromptService.h"
#include "framework/CCmdUI.h"
#include "view/PlotViewHost.h"

void CTaveloView::OnMeasurementInformation()
{
    PlotViewHost::Current().ShowMeasurementInfo(*this, GetActivePlotChannel());
}

void CTaveloView::OnUpdateMeasurementInformation(CCmdUI* ui)
{
    ui->Enable(GetActivePlotChannel().measurement != nullptr);
}

// Listen plays the measurement the user looks at: the active plot's routed channel, cut by this
// window's time window. Without one there is nothing to play, and the user is told where a
// measurement comes from.
void CTaveloView::OnMeasurementListen()
{
    if (!GetActivePlotChannel().measurement) {
        AfxMessageBox("Could not find any measurement to listen to. You must open a measurement from Open... on the "
                      "File menu.");
        return;
    }
    PlotViewHost& host = PlotViewHost::Current();
    host.CancelMeasurement();
    host.StartListening(*this);
}

PlotProgress* CTaveloView::BeginProgress(const CString& caption)
{
    m_progress = PlotViewHost::Current().MakeProgress(*this, caption);
    return m_progress.get();
}
