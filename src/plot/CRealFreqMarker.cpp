/*
 * Draws the frequency-resolution marker as two shape series on the bound plot, found by name so
 * that each Update moves the existing series instead of adding copies. Attach and Detach set and
 * clear the three bindings. Update computes df from the window and the active channel, then places
 * both series. Remove, GetColor and SetColor act on whichever of the two series exist, and the
 * colour is also kept in the object for the next Update.
 */
#include "plot/CRealFreqMarker.h"

#include <cmath>

#include "core/CMeasurement.h"
#include "core/TimeWindowSettings.h"
#include "plot/PlotTarget.h"
#include "plot/PlotViewServices.h"

bool CRealFreqMarker::Attach(PlotTarget* plot, const TimeWindowSettings* window, PlotViewServices* view)
{
    // Detaching first deletes a marker left on an earlier plot before the bindings change.
    Detach();
    plot_ = plot;
    window_ = window;
    view_ = view;
    return true;
}

void CRealFreqMarker::Detach()
{
    Remove();
    plot_ = nullptr;
    window_ = nullptr;
    view_ = nullptr;
}

bool CRealFreqMarker::GetFrequencyStep(double& df) const
{
    if (!plot_ || !window_ || !view_)
        return false;
    int channel = 0;
    CMeasurement* measurement = view_->GetActivePlotChannel(channel);
    if (!measurement || channel < 0 || channel >= measurement->GetChannelCount())
        return false;
    // Both window limits are included: limits 0 and 1023 give 1024 samples, so at 48000 Hz df is
    // 46.875 Hz.
    const int length = window_->windowUpperLimitSamples - window_->windowLowerLimitSamples + 1;
    if (length <= 0)
        return false;
    df = measurement->GetChannelInfo(channel).samplingFrequency / length;
    return true;
}

int CRealFreqMarker::FindSeries(const char* name) const
{
    const int count = plot_->GetSeriesCount();
    for (int i = 0; i < count; ++i)
        if (plot_->GetSeriesName(i) == name)
            return i;
    return -1;
}

bool CRealFreqMarker::Update()
{
    double df = 0;
    if (!GetFrequencyStep(df)) {
        Remove();
        return false;
    }
    double mn = 0, mx = 0;
    view_->GetSeriesValueRange(mn, mx);
    // The marker sits 5 % of the value span below the top: a range of -80 to 20 gives y = 20 - 5 =
    // 15.
    const double y = mx - 0.05 * std::abs(mx - mn);
    struct Row {
        const char* name;
        int width;
        double x0, x1;
    };
    const Row rows[2] = {{kThickName, 3, 0.101, df}, {kThinName, 0, df, 3 * df}};
    for (const Row& row : rows) {
        int index = FindSeries(row.name);
        if (index < 0)
            index = plot_->AddShapeSeries(row.name);
        plot_->SetShape(index, 3, row.width, color_, row.x0, row.x1, y);
    }
    return true;
}

void CRealFreqMarker::Remove()
{
    if (!plot_)
        return;
    for (const char* name : {kThickName, kThinName}) {
        const int index = FindSeries(name);
        if (index >= 0)
            plot_->DeleteSeries(index);
    }
}

int CRealFreqMarker::GetColor()
{
    if (plot_) {
        // The thick series gives the colour; the thin one is read only when the thick one is
        // missing.
        int index = FindSeries(kThickName);
        if (index < 0)
            index = FindSeries(kThinName);
        if (index >= 0)
            color_ = plot_->GetShapeColor(index);
    }
    return color_;
}

void CRealFreqMarker::SetColor(int color)
{
    color_ = color;
    if (!plot_)
        return;
    for (const char* name : {kThickName, kThinName}) {
        const int index = FindSeries(name);
        if (index >= 0)
            plot_->SetShapeColor(index, color);
    }
}
