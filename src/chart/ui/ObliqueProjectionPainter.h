#pragma once
// The waterfall and surface layouts of the 3-D plots: an oblique projection of the slices of
// the chart's 3-D series (points x, y, z; one slice per z) painted with QPainter. The front
// slice fills the box painted in less a depth vector; each later slice is moved along that
// vector by its share of the z range, and slices are painted from the back to the front. A
// fixed range of the bottom or left axis maps x or y (so the axes framing the front face read
// the front slice); an automatic one takes the data's extent. A waterfall (kind 33) fills each
// slice down to the floor, nearer slices in truer colour; a surface (kind 13) joins
// neighbouring slices by quads coloured by their level.
#include "chart/Chart3DPainter.h"

class ChartSeries;
class QPainter;

class ObliqueProjectionPainter : public Chart3DPainter {
public:
    // The depth vector as a share of the plot area's width and height.
    static constexpr double kDepthShare = 0.25;
    // Room to the right of the depth axis for its labels.
    static constexpr int kDepthLabelRoom = 44;

    // Whether the model holds what this painter draws (waterfall slices, surfaces).
    static bool HasProjection(const ChartModel& model);
    // The whole box of a projection whose front face is the chart's plot area (the 2-D axes
    // frame that face, so they end where the data end): the face widened by the depth vector.
    struct Box {
        int left, top, right, bottom;
    };
    static Box BoxAroundFrontFace(int left, int top, int right, int bottom);

    // One painter serves every chart: it keeps nothing between paints.
    static ObliqueProjectionPainter& Instance();

    void Paint(const ChartModel& model, ChartCanvas& canvas, int left, int top, int right, int bottom) override;

    // Whether the last slice is in front: the depth axis' flag "10" holds the opposite of the
    // perspective option for the 3-D layouts.
    static bool IsPerspective(const ChartModel& model);

    // The pixel of a point given as shares of the x and y ranges (u, v) and of the depth (d, 0 at
    // the front), in the plot area left..right, top..bottom.
    struct Pixel {
        double x, y;
    };
    static Pixel Project(double u, double v, double d, int left, int top, int right, int bottom);

    // The colour of a level share (0 lowest, 1 highest) on the surface's colour scale, 0x00BBGGRR.
    static int LevelColor(double share);

    // The separate-lines waterfall: a 2-D series (one slice) placed at the depth this flag holds.
    static constexpr const char* kDepthFlag = "Depth";
    static bool IsDepthSlice(const ChartSeries& s);

private:
    void PaintBackFrame(QPainter& p, int left, int top, int right, int bottom);
    void PaintSeparateLines(const ChartModel& model, QPainter& p, int left, int top, int right, int bottom);
    void PaintDepthAxis(const ChartModel& model, QPainter& p, double zmin, double zmax, int left, int top, int right,
                        int bottom);
};
