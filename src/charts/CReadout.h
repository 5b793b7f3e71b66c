#pragma once
// The readout of a plot's cursor: texts for the status bar. The texts themselves come with the
// readout work; the plots own one of the right kind.
class CPlotInfo;

class CReadout {
public:
    explicit CReadout(const CPlotInfo* owner) : m_pOwner(owner) {}
    virtual ~CReadout() = default;
    virtual bool IsBound() const { return false; }
    virtual bool IsFrequencyReadout() const { return false; }

protected:
    const CPlotInfo* m_pOwner;
};
