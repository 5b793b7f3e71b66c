#include "charts/CFrequencyReadout.h"

#include "charts/CPlot.h"
#include "charts/PlotHooks.h"

namespace {
constexpr double kMetresPerFoot = 0.3048;
}

void CFrequencyReadout::Update(PlotHooks& hooks, CPlot& plot)
{
    const bool read = BuildTexts(hooks, plot, false, 0.0, 0.0);
    m_nLastBaseText = static_cast<int>(m_texts.size()) - 1;
    // A wavelength belongs to a frequency: a plot over critical bands (specific loudness, in
    // Bark) has no such fields. (An axis without a unit in its title is taken as hertz.)
    if (const CString unit = plot.GetAxisUnit(true); !unit.IsEmpty() && unit != "Hz") {
        m_nLastWavelengthText = m_nLastBaseText;
        return;
    }
    CString w = "-", half = "-", quarter = "-";
    if (read && m_x != 0.0) {
        double c = 0.0;
        int unit = 0;
        hooks.SpeedOfSound(&c, &unit);
        const double lambda = c / m_x;
        if (unit == 0) {
            w.Format("w: %4.3f m", lambda);
            half.Format("w/2: %4.3f m", lambda / 2);
            quarter.Format("w/4: %4.3f m", lambda / 4);
        } else if (unit == 1) {
            // The speed is kept in m/s whatever unit it is shown in: feet are worked out here.
            const double feet = lambda / kMetresPerFoot;
            w.Format("w: %4.3f ft", feet);
            half.Format("w/2: %4.3f ft", feet / 2);
            quarter.Format("w/4: %4.3f ft", feet / 4);
        }
    }
    for (const CString& t : {w, half, quarter, CString("-")})
        m_texts.push_back(t);
    m_nLastWavelengthText = static_cast<int>(m_texts.size()) - 1;
}
