#pragma once
// The readout of a plot's cursor: the texts the status bar shows for the curve point under the
// cursor (x, y and, with a marker, the differences to it). The plots own one of the right kind.
#include <vector>

#include "core/CChannelRef.h"
#include "platform/CString.h"

class CPlot;
class CPlotInfo;
class PlotHooks;

class CReadout {
public:
    explicit CReadout(const CPlotInfo* owner) : m_pOwner(owner) {}
    virtual ~CReadout() = default;
    virtual bool IsBound() const { return false; }
    virtual bool IsFrequencyReadout() const { return false; }

    // The texts for the plot's cursor as it stands now.
    virtual void Update(PlotHooks& hooks, CPlot& plot) { BuildTexts(hooks, plot, false, 0.0, 0.0); }
    // With useGivenPoint the point (x, y) is read out instead of the curve's point at the cursor;
    // true when a point was read (a curve with points and a measurement behind it).
    virtual bool BuildTexts(PlotHooks& hooks, CPlot& plot, bool useGivenPoint, double x, double y);
    virtual bool IsExtraPane(int /*pane*/) const { return false; }
    // Text i to status pane i + 1, the further readout panes emptied, the status text to pane 0.
    void WritePanes(PlotHooks& hooks) const;

    const std::vector<CString>& Texts() const { return m_texts; }
    const CString& StatusText() const { return m_status; }
    double XValue() const { return m_x; }
    static constexpr int kLastPane = 9;

protected:
    const CPlotInfo* m_pOwner;
    std::vector<CString> m_texts;
    CChannelRef m_channel;
    double m_x = 0.0;
    CString m_status;
};
