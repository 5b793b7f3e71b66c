#pragma once
// The headless chart: what the plots ask of their chart control (series, axes, texts, panel,
// legend, tools, 3-D view), without Qt. A widget draws it; tests drive it alone. Colours are
// 0x00BBGGRR ints; a bad index gives false, -1 or null and changes nothing.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "chart/ChartAxis.h"
#include "chart/ChartSeries.h"
#include "chart/ChartTextBlock.h"
#include "chart/ChartTool.h"

class Chart3DPainter;

class ChartModel {
public:
    ChartModel();
    ChartModel(const ChartModel&) = delete;
    ChartModel& operator=(const ChartModel&) = delete;

    // ---- series --------------------------------------------------------------------------------
    int SeriesCount() const { return static_cast<int>(series_.size()); }
    ChartSeries* Series(int i);
    const ChartSeries* Series(int i) const;
    // Appends a series of a known kind; its index, -1 for an unknown kind.
    int AddSeries(int kind);
    // Keeps the points and style; false for a bad index or an unknown kind.
    bool ChangeSeriesType(int i, int kind);
    bool RemoveSeries(int i);
    void RemoveAllSeries();

    // ---- axes, texts, panel, legend ----------------------------------------------------------
    ChartAxis* Axis(int index);   // 1..5
    const ChartAxis* Axis(int index) const;
    // Text blocks by number: 10 foot, 22 title, 52 subfoot, 53 subtitle.
    ChartTextBlock* TextBlock(int number);
    const ChartTextBlock* TextBlock(int number) const;
    static constexpr std::array<int, 4> kTextBlocks{10, 22, 52, 53};

    struct Panel {
        int color = 0xFFFFFF;
        bool gradientVisible = false;
        int gradientStart = 0xFFFFFF, gradientEnd = 0xC0C0C0, gradientMiddle = 0xE0E0E0;
        CString picturePath;
        int pictureMode = 0;
        bool pictureVisible = false;
    } panel;
    // Wall colours by part number 1, 2, 5 and 6; part 2 (the back wall) fills the plot area.
    std::map<int, int> wallColor{{1, 0xFFFFFF}, {2, 0xFFFFFF}, {5, 0xFFFFFF}, {6, 0xFFFFFF}};
    struct Legend {
        bool visible = true;
        bool checkBoxes = true;   // clicking an entry toggles its series' active flag
        bool inside = false;      // drawn in the top right corner within the axes, else beside them
    } legend;
    struct View3D {
        bool enabled = false;
        int rotation = 345, elevation = 345, tilt = 0;
    } view3D;
    // How the chart goes onto paper: its rectangle as margins in percent of the page on each
    // side, and the detail (positive: drawn larger, so text and lines come out finer).
    struct Printer {
        int marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
        int detail = 0;
        bool operator==(const Printer&) const = default;
    } printer;
    // Options kept for round trips that draw nothing.
    std::map<CString, double> flags;

    // ---- tools -------------------------------------------------------------------------------
    int ToolCount() const { return static_cast<int>(tools_.size()); }
    ChartTool* Tool(int i);
    const ChartTool* Tool(int i) const;
    int AddTool(int type);
    bool DeleteTool(int i);
    void RemoveAllTools() { tools_.clear(); }

    // ---- drawing -----------------------------------------------------------------------------
    bool autoRepaint = true;
    // Asks the widget to draw again: always from Repaint, from Invalidate only with autoRepaint.
    void Repaint();
    void Invalidate();
    std::function<void()> onRepaint;   // set by the widget that draws this model
    Chart3DPainter* painter3D = nullptr;

    // Everything back to a fresh chart (before a chart file is read).
    void Clear();
    // Takes series, axes, texts, panel, legend, tools, 3-D view and flags from `other` (a chart
    // read from a file); the widget binding and plot rectangle stay.
    void TakeContentFrom(ChartModel& other);

    // ---- pixels ------------------------------------------------------------------------------
    // The plot rectangle in widget pixels (right and bottom inclusive), as the widget last laid
    // it out.
    struct Rect {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    void SetPlotRect(const Rect& r) { plotRect_ = r; }
    const Rect& PlotRect() const { return plotRect_; }
    // Where the legend was drawn (all 0 without a legend), for the pointer over it.
    void SetLegendRect(const Rect& r) { legendRect_ = r; }
    const Rect& LegendRect() const { return legendRect_; }
    // The range the axis shows: its minimum and maximum, or those of the data when automatic.
    void AxisRange(int index, double* lo, double* hi) const;
    // Value to pixel and back along an axis; NaN for a bad axis or a value a log axis can't show.
    double CalcPosValue(int axis, double value) const;
    double CalcPosPoint(int axis, double pixel) const;
    // Where the axis line sits: the bottom axis at the rectangle's bottom, the left at its left...
    int AxisPosition(int axis) const;
    // The axis a series draws on.
    static int HorizontalAxisOf(const ChartSeries& s) { return s.horizontalAxis == 0 ? ChartAxis::Top : ChartAxis::Bottom; }
    static int VerticalAxisOf(const ChartSeries& s) { return s.verticalAxis == 1 ? ChartAxis::Right : ChartAxis::Left; }

private:
    using AxisMap = double (*)(double x, double lo, double hi, bool log, double p0, double p1);
    // One of ChartAxis's mappings over the axis's shown range and its pixel span: the plot
    // rectangle's left to right for horizontal and depth axes, bottom to top for vertical ones.
    double MapAlongAxis(int axis, double x, AxisMap map) const;

    std::vector<std::unique_ptr<ChartSeries>> series_;
    std::array<ChartAxis, 6> axes_;
    std::map<int, ChartTextBlock> texts_;
    std::vector<ChartTool> tools_;
    Rect plotRect_;
    Rect legendRect_;
};
