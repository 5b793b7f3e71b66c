#pragma once
// The readout of the other plot types.
#include "charts/CReadout.h"

class CGeneralReadout : public CReadout {
public:
    using CReadout::CReadout;
    bool IsBound() const override { return m_pOwner != nullptr; }
};
