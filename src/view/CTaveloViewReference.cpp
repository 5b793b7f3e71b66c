// The window's reference measurements: the frequency-domain reference (memory channel or file)
// that frequency plots divide or multiply by, and the requests that store the active
// measurement as the time- or frequency-domain reference.
#include "core/CMeasurement.h"
#include "framework/CCmdUI.h"
#include "view/CTaveloView.h"
#include "view/PlotViewHost.h"

CString CTaveloView::GetReferenceName() const
{
    const FreqDomainSettings& fd = m_settings.freqDomain;
    if (fd.divisionMeasurementFromFile != 0)
        return fd.referenceMeasFilename.IsEmpty() ? CString("<File unavailable>") : fd.referenceMeasFilename;
    const CMeasurement* m = m_data.GetReferenceMeasurement();
    const int channel = m_data.GetReference().channel;
    if (!m || channel < 0 || channel >= m->GetChannelCount())
        return "<Unavailable>";
    return m->GetChannelTitle(channel);
}

void CTaveloView::OnReferenceMeasurementSelChange()
{
    const CChannelRef chosen = PlotViewHost::Current().SelectedReferenceChannel();
    if (!chosen.measurement)
        return;
    SetFreqReference(chosen);
    RefreshFrequencyPlots(false);
}

void CTaveloView::OnUpdateUniqueWindowSettingsForReferenceMeasurement(CCmdUI* ui)
{
    const FreqDomainSettings& fd = m_settings.freqDomain;
    ui->Enable(fd.divideUsingRefMeasAsDivisor > 0 && fd.divideUsingSpecialRefMeasTimeWindow);
}

void CTaveloView::SetActiveAsTimeReference()
{
    m_data.StoreTimeReference() = true;
    RefreshAllPlots(false);
    // A refresh that read no time data leaves no request behind for a later one.
    m_data.StoreTimeReference() = false;
}

void CTaveloView::SetActiveAsFreqReference()
{
    m_data.StoreFreqReference() = true;
    RefreshAllPlots(false);
    m_data.StoreFreqReference() = false;
}
