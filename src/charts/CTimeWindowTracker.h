#pragma once
// The time window drawn onto an impulse-response chart, and dragged there: a line at the lower
// limit, a line at the upper limit (or at the end of the short window), the window's shape between
// them, texts beside the lines and a picture for the early reflections. The tracker keeps no
// limits of its own: it reads and moves those of the window record through its limit operations,
// in the time unit of the Time Data plot.
#include <functional>
#include <vector>

#include "platform/CString.h"

class ChartModel;
class ChartSeries;
struct TimeWindowSettings;
class TimeWindowSource;

class CTimeWindowTracker {
public:
    // What the plot view hands the tracker before it draws a time plot.
    struct Context {
        TimeWindowSettings* window = nullptr;
        const TimeWindowSource* source = nullptr;
        int unit = 1;                    // the Time Data plot's horizontal unit
        double speedOfSound = 344.0;
        bool displayTimeWindow = true;   // the Time Data settings' window display
        int plotType = 0;
        int yAxisType = 0;               // 0 dB
        // The active measurement's curve on the plot (null: none); one point per sample.
        std::function<const ChartSeries*()> activeCurve;
        CString picturePath;             // the early-reflections picture
        std::function<void()> runTimeWindowDialog;
        std::function<void()> limitsMoved;   // the time-window bar follows
    };
    struct HarmonicWindow {
        int harmonic = 0;
        double startSample = 0, endSample = 0;
    };

    explicit CTimeWindowTracker(ChartModel& chart);
    virtual ~CTimeWindowTracker() = default;

    void SetContext(Context context) { m_context = std::move(context); }
    const Context& GetContext() const { return m_context; }

    static const char* const kNames[3];   // "TimeWindowStart", "TimeWindowEnd", "TimeWindowShape"

    void RemoveWindowLines();
    void RemoveWindowSeriesByPrefix();
    // Everything the tracker drew goes: the main lines and shape, the short and harmonic windows
    // with their texts, and the early-reflections picture; the harmonic windows are forgotten.
    void RemoveAllWindowSeries();
    bool PlaceLine(int index, double axisMin, double axisMax, int color, int width, int penStyle, bool recreate,
                   int harmonic = 0, bool shortWindow = false);
    bool DrawWindowShape(double axisMin, double axisMax, int color, int penStyle, int width, bool onlyIfExists,
                         bool shortWindow = false, int harmonic = 0);
    void DrawEarlyReflectionsPicture(bool recreate);

    double GetLimit(int which, int& samples);
    double GetShortWindowEnd(int& samples);
    double GetHarmonicLimit(int which, int harmonic, int& samples);
    bool IsWindowLineSeries(const CString& name);

    bool OnClickSeries(int series, int valueIndex, int button, int shift, int x, int y);
    bool OnMouseMove(int shift, int x, int y);
    bool OnMouseUp(int button, int shift, int x, int y);

    int DragKind() const { return m_nDragKind; }
    bool IsRemoving() const { return m_bRemoving; }

    std::vector<HarmonicWindow> m_HarmonicWindows;
    bool m_bHarmonicWindows = false;

private:
    int FindSeries(const CString& name) const;
    void RemoveSeriesNamed(const CString& name);
    CString UnitLabel() const;
    double CurveValue(int sample) const;

    ChartModel& m_chart;
    Context m_context;
    bool m_bRemoving = false;
    int m_nDragKind = -1;
    double m_dLastDragX = -1.0;
};
