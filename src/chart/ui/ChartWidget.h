#pragma once
// Our chart control: draws a ChartModel through QCustomPlot and raises the chart events with its
// control id (its object name, 10000 + plot index). Large line series reach QCustomPlot as per-column
// minimum and maximum only; cursors live on their own buffered layer so moving one redraws
// nothing else. Left-drag to the lower right zooms, to the upper left undoes the zoom; right-drag
// scrolls.
#include <qcustomplot.h>

#include <memory>
#include <vector>

#include "chart/ChartModel.h"

class ChartEventSink;

class ChartWidget : public QCustomPlot {
public:
    static constexpr const char* kWindowClass = "TChart";
    // Lets dialog templates make charts by the class name above.
    static void RegisterWindowClass();

    explicit ChartWidget(QWidget* parent = nullptr);
    ~ChartWidget() override;

    // The model drawn: the widget's own until another is set (null: the own one again).
    ChartModel& Model() { return *model_; }
    void SetModel(ChartModel* model);
    void SetEventSink(ChartEventSink* sink) { sink_ = sink; }
    int ControlId() const;

    // Model to QCustomPlot, then a redraw; the plot rectangle goes back to the model.
    void Rebuild();
    // Only the cursors (their layer).
    void RedrawTools();

    // The chart's own timer: fires the timer event every intervalMs while on.
    void SetTimerEnabled(bool on, int intervalMs);
    bool IsTimerEnabled() const;

    // The chart drawn at another size without touching the window: what the screen shows, the
    // after-draw drawing included. The plot rectangle is the window's again afterwards.
    QImage RenderImage(int width, int height);
    void RenderTo(QCPPainter& painter, int width, int height);

    // Series and point under a pixel (within a few pixels), -1 when none.
    bool HitSeries(int px, int py, int* series, int* index) const;

    // The framed text boxes beside shape series, in pixels, as last drawn.
    std::vector<QRectF> ShapeTextBoxes() const;
    // The values drawn by horizontal lines whose marks are on, as last drawn: the text, its box
    // in pixels, and whether it stands on a framed background (the mark option "30.1013" off).
    struct ValueMark {
        QString text;
        QRectF box;
        bool framed = true;
    };
    std::vector<ValueMark> ShapeValueMarks() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Attach(ChartModel* model);
    // The 3-D series by the model's 3-D painter, on their layer below the axes.
    void Paint3DSeries(QPainter& painter);
    // A 2-D chart's 3-D view and the after-draw event over what QCustomPlot drew.
    // screen: the widget's own painting (not a picture), whose after-draw texts the shapes'
    // texts keep clear of.
    void PaintOverlay(QPainter& painter, bool screen);
    void Fire(int kind, QMouseEvent* e, int button, int series = -1, int index = -1);
    void BuildAxes();
    // The series whose labelled null points name the values of a horizontal axis, if any.
    const ChartSeries* LabelCarrier(int axis) const;
    void BuildTexts();
    // The legend in the top right corner within the axes, or in a column beside them.
    void PlaceLegend(bool inside);
    // The margins around a waterfall's front face (Rebuild's plot area) that the box behind it
    // and the depth axis' labels take.
    QMargins ProjectionMargins() const;
    // " ms" after a slice's depth in the legend: the unit of the depth axis' title, if it names one.
    QString DepthUnitSuffix() const;
    void BuildSeries();
    void BuildTools();
    void StorePlotRect();
    bool MoveCursorsTo(int px, int py, bool followersOnly, int only = -1);
    int CursorNear(int px) const;
    QCPAxis* QAxis(int index) const;
    void SaveZoomState();

    std::unique_ptr<ChartModel> own_;
    ChartModel* model_ = nullptr;
    ChartEventSink* sink_ = nullptr;
    QCPLayer* toolsLayer_ = nullptr;
    QCPTextElement* title_ = nullptr;
    QCPTextElement* foot_ = nullptr;
    QCPLayoutGrid* legendColumn_ = nullptr;   // the legend's column beside the axes (owned by the layout)
    std::vector<QCPItemStraightLine*> cursorLines_;   // two per tool (vertical, horizontal)
    std::vector<QCPItemText*> shapeTexts_;            // the shapes' text boxes (owned by the plot)
    std::vector<QCPItemText*> shapeMarks_;            // the horizontal lines' values (owned by the plot)
    std::vector<QRectF> hostTexts_;                   // the texts the host drew after the last painting
    QHash<QCPAbstractPlottable*, int> plottableSeries_;
    bool rebuilding_ = false;

    // mouse state
    int pressButton_ = 0;
    QPoint pressPos_;
    QPoint lastPos_;
    bool moved_ = false;
    int dragCursor_ = -1;
    bool pressClicked_ = false;   // the press itself was a click on a draggable series
    QRubberBand* band_ = nullptr;
    QTimer* timer_ = nullptr;
    struct AxisState {
        bool automatic;
        double minimum, maximum;
    };
    std::vector<AxisState> unzoomed_;   // axes 1..5 before the first zoom or scroll
};
