#pragma once
// One series of the chart model: its kind, names, style and points. Points keep their x when they
// are null (a gap in the line). Labels and null flags are kept only once a point needs them, so a
// 16 M-point series costs its two value arrays and nothing more.
#include <map>
#include <vector>

#include "chart/ChartPen.h"
#include "platform/CString.h"

class ChartSeries {
public:
    // Kinds the plots use: 0 line, 1 bar, 3 area, 4 point, 6 fast line, 7 shape, 13 and 33 3-D
    // points, 14 thin bar, 29 and 30 colour grids.
    enum Kind { Line = 0, Bar = 1, Area = 3, Point = 4, FastLine = 6, Shape = 7, Surface = 13,
                ThinBar = 14, Grid3D = 29, ColorGrid = 30, Points3D = 33 };
    static bool IsKnownKind(int kind);
    static bool IsThreeDimensional(int kind) { return kind == Surface || kind == Points3D || kind == Grid3D; }

    explicit ChartSeries(int kind = Line);

    int kind;
    CString name;          // internal name
    CString title;         // shown in the legend
    bool active = true;    // drawn; the legend check box
    int color = 0xFF0000;  // 0x00BBGGRR
    bool showInLegend = true;
    int horizontalAxis = 1;   // 0 top, 1 bottom
    int verticalAxis = 0;     // 0 left, 1 right
    CString valueFormat = "0.00";
    bool marksVisible = false;
    ChartPen pen{0xFF0000, 1, 0, true};
    bool barUseOrigin = true;
    // Kind 7: style 3 is a horizontal line from x0 to x1 at y0; other styles a filled rectangle.
    int shapeStyle = 0;
    double shapeX0 = 0, shapeX1 = 0, shapeY0 = 0, shapeY1 = 0;
    // Kind 7: lines of text drawn beside the shape (on its left when shapeTextLeft), and the
    // mouse cursor over a series (0 the chart's own; -9 west-east sizing, -14 horizontal split).
    std::vector<CString> shapeText;
    bool shapeTextLeft = false;
    int cursor = 0;
    // False for marks drawn over the data (a time window's lines and shape): an automatic axis
    // shows the data and does not grow to take them in, nor follow them as they are placed.
    bool inAutoRange = true;
    // Options that round-trip through chart files but draw nothing, by their property path.
    std::map<CString, double> flags;

    // ---- points ----------------------------------------------------------------------------
    int Count() const { return static_cast<int>(x_.size()); }
    double XValue(int i) const { return x_[static_cast<size_t>(i)]; }
    double YValue(int i) const { return y_[static_cast<size_t>(i)]; }
    double ZValue(int i) const { return z_.empty() ? 0.0 : z_[static_cast<size_t>(i)]; }
    bool IsNull(int i) const { return !null_.empty() && null_[static_cast<size_t>(i)] != 0; }
    bool HasNulls() const { return !null_.empty(); }
    CString Label(int i) const { return labels_.empty() ? CString() : labels_[static_cast<size_t>(i)]; }
    bool HasLabels() const { return !labels_.empty(); }
    const std::vector<double>& XValues() const { return x_; }
    const std::vector<double>& YValues() const { return y_; }
    const std::vector<double>& ZValues() const { return z_; }
    const std::vector<unsigned char>& NullFlags() const { return null_; }
    // Index of the first point whose x equals `x` exactly, -1 when none.
    int Locate(double x) const;

    int AddXY(double x, double y, const CString& label = CString());
    int AddNullXY(double x, double y, const CString& label = CString());
    int AddXYZ(double x, double y, double z, const CString& label = CString());
    // Takes the arrays over (no copy); false when their lengths differ.
    bool AddArrays(std::vector<double>&& x, std::vector<double>&& y);
    void Clear();
    void SetNull(int i, bool isNull);

    // Data extents for automatic axes, null points skipped; positive-only extents serve log
    // axes. Computed once per change.
    struct Extent {
        bool any = false;
        double min = 0, max = 0;
        bool anyPositive = false;
        double minPositive = 0, maxPositive = 0;
    };
    const Extent& XExtent() const;
    const Extent& YExtent() const;
    // x never decreases from one point to the next: lookups by x may bisect.
    bool XAscending() const;

    // Model revision of the last point change (renderers compare it).
    unsigned long Revision() const { return revision_; }

private:
    void Changed();
    void Stats() const;

    std::vector<double> x_, y_, z_;
    std::vector<unsigned char> null_;
    std::vector<CString> labels_;
    unsigned long revision_ = 0;

    mutable bool statsValid_ = false;
    mutable Extent xExtent_, yExtent_;
    mutable bool ascending_ = true;
};
