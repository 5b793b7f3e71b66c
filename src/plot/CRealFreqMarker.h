#pragma once
// The frequency-resolution marker of a frequency plot: a short horizontal line near the top of
// the chart spanning the first frequency steps of the plotted response (a thick part from
// 0.101 Hz to df, a thin one from df to 3 df), df being the sampling frequency divided by the
// length of the time window.
struct TimeWindowSettings;
class PlotTarget;
class PlotViewServices;

class CRealFreqMarker {
public:
    CRealFreqMarker() = default;
    // The chart goes with its plot, so the series stay.
    virtual ~CRealFreqMarker() = default;
    CRealFreqMarker(const CRealFreqMarker&) = delete;
    CRealFreqMarker& operator=(const CRealFreqMarker&) = delete;

    // Binds the marker to a plot, the time window that sets the resolution and the view whose
    // active plot channel gives the sampling frequency. Always true.
    bool Attach(PlotTarget* plot, const TimeWindowSettings* window, PlotViewServices* view);
    // Removes the marker and unbinds it.
    void Detach();
    // df in Hz; false unbound, without a channel on the active plot, or for an empty window.
    bool GetFrequencyStep(double& df) const;
    // Adds or moves the two series; false (and the marker removed) without a step.
    bool Update();
    // Deletes the marker series from the chart.
    void Remove();
    int GetColor();
    void SetColor(int color);

    static constexpr const char* kThickName = "RealFreqThick";
    static constexpr const char* kThinName = "RealFreqThin";

private:
    int FindSeries(const char* name) const;

    int color_ = 0;
    PlotTarget* plot_ = nullptr;
    const TimeWindowSettings* window_ = nullptr;
    PlotViewServices* view_ = nullptr;
};
