// What the window's settings say about band labels on its frequency axes.
#include "view/CTaveloView.h"

BandLabelFacts CTaveloView::BandLabels()
{
    BandLabelFacts facts;
    const FreqResponseSettings& fr = m_settings.freqResponse;
    facts.freqResponseType = fr.type;
    if (fr.type >= 3) {
        facts.bandAveraged = true;
    } else if (fr.useSmoothing && fr.smoothing.interpolate == 0 &&
               fr.smoothing.GetBandwidthType() != SmoothingSettings::CONSTANT) {
        // Smoothed to octave fractions and left on the band centres: "1", "1/3", "1/6" count as
        // bands; "0.5" or nothing does not.
        facts.bandAveraged = !(fr.smoothing.fraction.str() < std::string("1"));
    }
    facts.roomAcousticsBands = m_settings.calculation.bandwidth;
    facts.singleValue = m_settings.roomAcPlot.IsSingleValueParameter() || m_settings.calculation.bandwidth == 2;
    return facts;
}
