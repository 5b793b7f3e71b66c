#pragma once
// The readout of frequency plots (types 4 to 7).
#include "charts/CReadout.h"

class CFrequencyReadout : public CReadout {
public:
    using CReadout::CReadout;
    bool IsBound() const override { return m_pOwner != nullptr; }
    bool IsFrequencyReadout() const override { return true; }
};
