// The plot window's measurement commands: they act on the measurement routed to the active plot,
// through the program around the view.
#include "view/CTaveloView.h"

#include "core/CChannelRef.h"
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

PlotProgress* CTaveloView::BeginProgress(const CString& caption)
{
    m_progress = PlotViewHost::Current().MakeProgress(*this, caption);
    return m_progress.get();
}
