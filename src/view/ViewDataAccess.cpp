#include "view/ViewDataAccess.h"

#include "plot/PlotSettings.h"

CScopeSettings& ViewDataAccess::Scope() { return m_settings.freqDomain.scope; }

FreqDomainSettings& ViewDataAccess::FreqDomain() { return m_settings.freqDomain; }

bool ViewDataAccess::NoProcessingOrDCRemoved() const
{
    const TimeDataSettings& t = m_settings.timeData[0];
    return t.processType == 0 || t.removeDC;
}

bool ViewDataAccess::ProcessTimeData(mlib::M<double>&, double) { return true; }

bool ViewDataAccess::MakeFFTWindow(mlib::M<double>& w, int type, int first, int last, bool)
{
    if (type != 0 || last < first)
        return false;
    w = mlib::M<double>(last - first + 1, 1, 1.0);
    return true;
}

bool ViewDataAccess::GetReferenceData(mlib::M<double>&, CChannelInfo&) { return false; }
