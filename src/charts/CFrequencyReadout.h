#pragma once
// The readout of frequency plots (types 4 to 7): the base texts and the wavelengths at the
// cursor frequency.
#include "charts/CReadout.h"

class CFrequencyReadout : public CReadout {
public:
    using CReadout::CReadout;
    bool IsBound() const override { return m_pOwner != nullptr; }
    bool IsFrequencyReadout() const override { return true; }
    void Update(PlotHooks& hooks, CPlot& plot) override;
    bool IsExtraPane(int /*pane*/) const override { return true; }

private:
    int m_nLastBaseText = -1;
    int m_nLastWavelengthText = -1;
};
