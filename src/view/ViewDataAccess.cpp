#include "view/ViewDataAccess.h"

#include "dsp/FFTWindows.h"
#include "plot/PlotSettings.h"

CScopeSettings& ViewDataAccess::Scope() { return m_settings.freqDomain.scope; }

FreqDomainSettings& ViewDataAccess::FreqDomain() { return m_settings.freqDomain; }

bool ViewDataAccess::NoProcessingOrDCRemoved() const
{
    const TimeDataSettings& t = m_settings.timeData[0];
    return t.processType == 0 || t.removeDC;
}

bool ViewDataAccess::ProcessTimeData(mlib::M<double>&, double) { return true; }

bool ViewDataAccess::MakeFFTWindow(mlib::M<double>& w, int type, int first, int last, bool half)
{
    if (type < 0 || last < first)
        return false;
    return ComputeFFTWindow(w, static_cast<unsigned>(type), first, last, half);
}

bool ViewDataAccess::GetReferenceData(mlib::M<double>&, CChannelInfo&) { return false; }
