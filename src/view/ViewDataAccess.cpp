/*
 * Forwards the view-data interface to the plot view's settings record and to the view window. The
 * settings accessors return references into the frequency-domain settings and the first time-data
 * entry, so callers change those settings in place. ProcessTimeData, IsActivePlotYAxisPlain,
 * RefreshTimeDataPlots and GetVoltageReference pass straight to the view. Reference data comes
 * either from a reference file or from the stored channel reference, which is checked against the
 * document given to SetDocument.
 */
#include "view/ViewDataAccess.h"

#include "core/CMeasurement.h"
#include "core/ReferenceFile.h"
#include "core/ui/CTaveloDoc.h"
#include "dsp/FFTWindows.h"
#include "plot/PlotSettings.h"
#include "view/CTaveloView.h"

// The scope lives inside the frequency-domain settings, so Scope() and FreqDomain().scope are one
// object.
CScopeSettings& ViewDataAccess::Scope() { return m_settings.freqDomain.scope; }

FreqDomainSettings& ViewDataAccess::FreqDomain() { return m_settings.freqDomain; }

bool& ViewDataAccess::SubtractTimeReference() { return m_settings.timeData[0].subtractReference; }

// Reads only the first time-data entry.
bool ViewDataAccess::NoProcessingOrDCRemoved() const
{
    const TimeDataSettings& t = m_settings.timeData[0];
    return t.processType == 0 || t.removeDC;
}

bool ViewDataAccess::ProcessTimeData(mlib::M<double>& data, double fs) { return m_view.ProcessTimeData(data, fs); }

bool ViewDataAccess::MakeFFTWindow(mlib::M<double>& w, int type, int first, int last, bool half)
{
    // A negative type is rejected before the unsigned cast, which would otherwise wrap it to a
    // huge value. An empty range such as first 10, last 9 returns false without a call, while
    // first == last is passed on.
    if (type < 0 || last < first)
        return false;
    return ComputeFFTWindow(w, static_cast<unsigned>(type), first, last, half);
}

bool ViewDataAccess::IsActivePlotYAxisPlain() const { return m_view.IsActivePlotYAxisPlain(); }

void ViewDataAccess::RefreshTimeDataPlots() { m_view.RefreshTimeDataPlots(); }

int ViewDataAccess::GetVoltageReference() const { return m_view.GetVoltageReference(); }

// With no document set, the membership check is skipped and any stored pointer counts.
const CMeasurement* ViewDataAccess::GetReferenceMeasurement() const
{
    // A reference deleted from the document is no reference.
    if (!m_reference.measurement || (m_document && !m_document->ContainsMeasurement(m_reference.measurement)))
        return nullptr;
    return m_reference.measurement;
}

bool ViewDataAccess::GetReferenceData(mlib::M<double>& data, CChannelInfo& record)
{
    const FreqDomainSettings& fd = m_settings.freqDomain;
    // When the file flag is set, the stored channel reference is never consulted, even if one
    // exists.
    if (fd.divisionMeasurementFromFile != 0) {
        // A file is read only while an operation needs it.
        if (fd.divideUsingRefMeasAsDivisor == 0)
            return false;
        return ReferenceFile::Instance().Get(fd.referenceMeasFilename, fd.scope, data, record);
    }
    CMeasurement* m = const_cast<CMeasurement*>(GetReferenceMeasurement());
    // The channel must index the measurement: channel 2 of a two-channel measurement gives false.
    if (!m || m_reference.channel < 0 || m_reference.channel >= m->GetChannelCount())
        return false;
    data = m->GetData(m_reference.channel);
    record = m->GetChannelInfo(m_reference.channel);
    // An empty channel counts as no reference, though data and record have already been
    // overwritten.
    return !data.isempty();
}
