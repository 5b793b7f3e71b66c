#include "chart/ui/ChartWidget.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QRubberBand>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "chart/Chart3DPainter.h"
#include "chart/ChartEventSink.h"
#include "chart/ColumnReducer.h"
#include "chart/ShapeTextLayout.h"
#include "chart/ui/LinearAxisTicker.h"
#include "chart/ui/LogAxisTicker.h"
#include "chart/ui/ObliqueProjectionPainter.h"
#include "chart/ui/PaintedLayerable.h"
#include "chart/ui/QPainterCanvas.h"
#include "framework/AfxText.h"
#include "framework/CDialogTemplate.h"

namespace {
namespace TAVELO_UNITY_ID {

// A line series whose pointers a chart file (or the plot that made it) switched on draws a mark
// at each point: a curve of single points shows nothing otherwise.
bool pointersShown(const ChartSeries& s)
{
    const auto it = s.flags.find("13.1.8");
    return it != s.flags.end() && it->second != 0;
}

// A file's name goes to the file system as the bytes it holds, not as a text to show.
QString path(const CString& p) { return QString::fromUtf8(p.c_str()); }
QColor color(int bgr) { return QPainterCanvas::Color(bgr); }

// The plot area in the model's terms. QCustomPlot puts the lower end of a horizontal axis at
// left() and the upper at left() + width(); a vertical axis runs from bottom() up to
// bottom() - height().
ChartModel::Rect PlotRectOf(const QRect& r)
{
    ChartModel::Rect m;
    m.left = r.left();
    m.right = r.left() + r.width();
    m.bottom = r.bottom();
    m.top = r.bottom() - r.height();
    return m;
}

// A 2-D chart in 3-D view: the depth vector in pixels (x right, y up); none when the chart is
// flat or holds 3-D series, which draw their own depth.
QPointF depthVector(const ChartModel& model, int width, int height)
{
    if (!model.view3D.enabled)
        return {};
    for (int i = 0; i < model.SeriesCount(); ++i)
        if (ChartSeries::IsThreeDimensional(model.Series(i)->kind))
            return {};
    // The depth is a share of the chart's smaller side; rotation and elevation turn it (345 and
    // 345, the chart's rest position, point it up and to the right at 45 degrees).
    constexpr double kPi = 3.14159265358979323846;
    const double depth = 0.12 * std::min(width, height);
    const double across = (model.view3D.rotation - 300) * kPi / 180.0;
    const double up = (model.view3D.elevation - 300) * kPi / 180.0;
    return {depth * std::cos(across), depth * std::sin(up)};
}

// The box of a 2-D chart in 3-D view: its walls, and each curve as a ribbon into the depth.
void paint3DView(QCustomPlot& plot, const ChartModel& model, QPainter& p, QPointF depth)
{
    const QRectF front = plot.axisRect()->rect();
    const QPointF back(depth.x(), -depth.y());
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor edge(96, 96, 96);
    // The walls beside and below the plot area, darker than the back wall so they read as
    // planes turned away from the eye; see-through, since the curves in front of them are
    // already drawn.
    auto wall = [&](QPointF a, QPointF b, int part) {
        QPolygonF poly;
        poly << a << b << b + back << a + back;
        QColor shade = color(model.wallColor.count(part) ? model.wallColor.at(part) : 0xFFFFFF).darker(130);
        shade.setAlpha(90);
        p.setBrush(shade);
        p.setPen(QPen(edge, 1));
        p.drawPolygon(poly);
    };
    const QPointF tl = front.topLeft(), tr = front.topRight(), bl = front.bottomLeft(), br = front.bottomRight();
    wall(depth.x() >= 0 ? tl : tr, depth.x() >= 0 ? bl : br, 1);   // the side wall
    wall(depth.y() >= 0 ? bl : tl, depth.y() >= 0 ? br : tr, 5);   // the floor
    // The far edges of the box.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(edge, 1));
    p.drawRect(front.translated(back));
    // Each curve as a ribbon running back into the depth.
    p.setClipRect(front.united(front.translated(back)));
    for (int i = 0; i < plot.plottableCount(); ++i) {
        auto* g = qobject_cast<QCPGraph*>(plot.plottable(i));
        if (!g || !g->visible() || g->data()->isEmpty())
            continue;
        QPolygonF line;
        double lastX = -1e300;
        for (auto it = g->data()->constBegin(); it != g->data()->constEnd(); ++it) {
            if (!std::isfinite(it->value))
                continue;
            const QPointF px(g->keyAxis()->coordToPixel(it->key), g->valueAxis()->coordToPixel(it->value));
            // One point for every two pixels across is all a ribbon shows.
            if (px.x() - lastX < 2.0 && !line.isEmpty() && it + 1 != g->data()->constEnd())
                continue;
            line << px;
            lastX = px.x();
        }
        if (line.size() < 2)
            continue;
        QColor face = g->pen().color();
        face.setAlpha(70);
        p.setPen(Qt::NoPen);
        p.setBrush(face);
        for (int k = 0; k + 1 < line.size(); ++k) {
            QPolygonF quad;
            quad << line[k] << line[k + 1] << line[k + 1] + back << line[k] + back;
            p.drawPolygon(quad);
        }
        QPen far = g->pen();
        far.setColor(g->pen().color().lighter(140));
        p.setPen(far);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(line.translated(back));
        p.setPen(g->pen());
        p.drawPolyline(line);
    }
    p.restore();
}


QPen pen(const ChartPen& p, int colorOverride = -1)
{
    if (!p.visible)
        return QPen(Qt::NoPen);
    QPen q(color(colorOverride >= 0 ? colorOverride : p.color));
    q.setWidth(p.width < 1 ? 1 : p.width);
    q.setStyle(QPainterCanvas::PenStyle(p.style));
    return q;
}

QWidget* makeChart(QWidget* parent) { return new ChartWidget(parent); }

int buttonOf(const QMouseEvent* e)
{
    switch (e ? e->button() : Qt::NoButton) {
    case Qt::LeftButton: return ChartEvent::LeftButton;
    case Qt::RightButton: return ChartEvent::RightButton;
    case Qt::MiddleButton: return ChartEvent::MiddleButton;
    default: return ChartEvent::NoButton;
    }
}

const bool kRegistered = (ChartWidget::RegisterWindowClass(), true);

int decimalsOf(const CString& format)
{
    const int dot = format.Find('.');
    return dot < 0 ? 0 : format.GetLength() - dot - 1;
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

void ChartWidget::RegisterWindowClass()
{
    (void)TAVELO_UNITY_ID::kRegistered;
    CDialogTemplate::RegisterControlClass(kWindowClass, &makeChart);
}

ChartWidget::ChartWidget(QWidget* parent) : QCustomPlot(parent), own_(std::make_unique<ChartModel>())
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(120, 80);
    setMouseTracking(true);
    setNoAntialiasingOnDrag(true);
    addLayer("tools", layer("main"), QCustomPlot::limAbove);
    toolsLayer_ = layer("tools");
    toolsLayer_->setMode(QCPLayer::lmBuffered);
    // The 3-D series under the axes: the waterfall's slices fill down to its floor, and the
    // level and frequency axes' lines and ticks that frame its front face stay on top of them.
    addLayer("projection", toolsLayer_, QCustomPlot::limAbove);
    new PaintedLayerable(this, QStringLiteral("projection"), [this](QCPPainter& p) { Paint3DSeries(p); });
    axisRect()->setMinimumMargins(QMargins(8, 8, 18, 8));   // room for the last tick label
    title_ = new QCPTextElement(this, QString(), QFont(font().family(), 11, QFont::Bold));
    foot_ = new QCPTextElement(this, QString(), QFont(font().family(), 8));
    connect(this, &QCustomPlot::legendClick, this, [this](QCPLegend*, QCPAbstractLegendItem* item, QMouseEvent* e) {
        auto* pi = dynamic_cast<QCPPlottableLegendItem*>(item);
        if (!pi)
            return;
        const int s = plottableSeries_.value(pi->plottable(), -1);
        if (ChartSeries* series = model_->Series(s); series && model_->legend.checkBoxes) {
            series->active = !series->active;
            // Rebuilt once QCustomPlot has finished with the click: the rebuild deletes the
            // legend item it is still holding.
            QMetaObject::invokeMethod(this, [this]() { Rebuild(); }, Qt::QueuedConnection);
        }
        Fire(ChartEvent::ClickLegend, e, e->button() == Qt::RightButton ? ChartEvent::RightButton : ChartEvent::LeftButton, s);
    });
    connect(this, &QCustomPlot::axisClick, this, [this](QCPAxis*, QCPAxis::SelectablePart, QMouseEvent* e) {
        Fire(ChartEvent::ClickAxis, e, buttonOf(e));
    });
    Attach(own_.get());
}

ChartWidget::~ChartWidget()
{
    if (model_)
        model_->onRepaint = nullptr;
    if (!title_->layout())
        delete title_;
    if (!foot_->layout())
        delete foot_;
}

void ChartWidget::Attach(ChartModel* model)
{
    if (model_)
        model_->onRepaint = nullptr;
    model_ = model;
    model_->onRepaint = [this]() { Rebuild(); };
    unzoomed_.clear();
    Rebuild();
}

void ChartWidget::SetModel(ChartModel* model) { Attach(model ? model : own_.get()); }

int ChartWidget::ControlId() const { return objectName().toInt(); }

QCPAxis* ChartWidget::QAxis(int index) const
{
    switch (index) {
    case ChartAxis::Left: return yAxis;
    case ChartAxis::Right: return yAxis2;
    case ChartAxis::Top: return xAxis2;
    case ChartAxis::Bottom: return xAxis;
    default: return nullptr;
    }
}

void ChartWidget::SetTimerEnabled(bool on, int intervalMs)
{
    if (!timer_) {
        timer_ = new QTimer(this);
        connect(timer_, &QTimer::timeout, this, [this]() { Fire(ChartEvent::Timer, nullptr, ChartEvent::NoButton); });
    }
    if (on)
        timer_->start(std::max(1, intervalMs));
    else
        timer_->stop();
}

bool ChartWidget::IsTimerEnabled() const { return timer_ && timer_->isActive(); }

// ---- model to QCustomPlot -------------------------------------------------------------------------

void ChartWidget::Rebuild()
{
    if (rebuilding_)
        return;
    rebuilding_ = true;
    const QRect before = axisRect()->rect();
    clearPlottables();
    clearItems();
    cursorLines_.clear();
    plottableSeries_.clear();

    const ChartModel::Panel& panel = model_->panel;
    if (panel.gradientVisible) {
        QLinearGradient g(0, 0, 0, std::max(1, height()));
        g.setColorAt(0, color(panel.gradientStart));
        g.setColorAt(0.5, color(panel.gradientMiddle));
        g.setColorAt(1, color(panel.gradientEnd));
        setBackground(QBrush(g));
    } else {
        setBackground(QBrush(color(panel.color)));
    }
    axisRect()->setBackground(QBrush(color(model_->wallColor[2])));
    // A background picture, stretched to the chart (mode 0) or centred on its colour; a file
    // that does not read as a picture leaves the plain panel.
    setBackground(QPixmap());
    if (panel.pictureVisible && !panel.picturePath.IsEmpty()) {
        const QPixmap picture(path(panel.picturePath));
        if (!picture.isNull() && width() > 0 && height() > 0) {
            QPixmap back(size());
            back.fill(color(panel.color));
            QPainter p(&back);
            if (panel.pictureMode == 0)
                p.drawPixmap(back.rect(), picture);
            else
                p.drawPixmap((width() - picture.width()) / 2, (height() - picture.height()) / 2, picture);
            p.end();
            setBackground(back);
            setBackgroundScaled(false);
            axisRect()->setBackground(Qt::NoBrush);
        }
    }

    // In 3-D view the plot area steps back from the depth it is drawn with.
    const bool projection = ObliqueProjectionPainter::HasProjection(*model_);
    if (projection) {
        axisRect()->setMinimumMargins(ProjectionMargins());
    } else {
        const QPointF d = depthVector(*model_, width(), height());
        const int dx = static_cast<int>(std::ceil(std::abs(d.x()))), dy = static_cast<int>(std::ceil(std::abs(d.y())));
        axisRect()->setMinimumMargins(QMargins(8 + (d.x() < 0 ? dx : 0), 8 + (d.y() > 0 ? dy : 0),
                                               18 + (d.x() > 0 ? dx : 0), 8 + (d.y() < 0 ? dy : 0)));
    }
    BuildTexts();
    BuildAxes();
    BuildSeries();
    BuildTools();
    const bool legendShown = model_->legend.visible && legend->itemCount() > 0;
    // A hidden legend keeps no column beside the axes.
    PlaceLegend(model_->legend.inside || !legendShown);
    legend->setVisible(legendShown);
    replot(QCustomPlot::rpImmediateRefresh);
    StorePlotRect();
    // The projection's room follows the layout just made (the first one, or a new size).
    if (projection && ProjectionMargins() != axisRect()->minimumMargins()) {
        axisRect()->setMinimumMargins(ProjectionMargins());
        replot(QCustomPlot::rpImmediateRefresh);
        StorePlotRect();
    }
    if (axisRect()->rect() != before) {
        // The layout moved (first show, resize, texts): reduce again for the new width.
        clearPlottables();
        clearItems();
        cursorLines_.clear();
        plottableSeries_.clear();
        BuildSeries();
        BuildTools();
        replot(QCustomPlot::rpImmediateRefresh);
    }
    rebuilding_ = false;
    Fire(ChartEvent::GetLegendRect, nullptr, ChartEvent::NoButton);
}

QMargins ChartWidget::ProjectionMargins() const
{
    // The plot area is the projection's front face: the 2-D axes frame the front slice and end
    // where its data end. The slices behind rise above it and run off to its right by the depth
    // vector, a share of the room the box takes; the depth axis' labels stand beyond.
    const QRect outer = axisRect()->outerRect();
    const QMargins now = axisRect()->margins();
    const int top = 8, right = 18 + ObliqueProjectionPainter::kDepthLabelRoom;
    const double share = ObliqueProjectionPainter::kDepthShare;
    const double across = std::max(0, outer.width() - now.left() - right);
    const double up = std::max(0, outer.height() - now.bottom() - top);
    return QMargins(8, top + static_cast<int>(std::lround(share * up)), right + static_cast<int>(std::lround(share * across)),
                    8);
}

QString ChartWidget::DepthUnitSuffix() const
{
    const ChartAxis* depth = model_->Axis(ChartAxis::Depth);
    const QString title = depth ? AfxTextToQt(depth->title) : QString();
    const int open = title.lastIndexOf('['), close = title.lastIndexOf(']');
    return open >= 0 && close > open + 1 ? " " + title.mid(open + 1, close - open - 1) : QString();
}

void ChartWidget::PlaceLegend(bool inside)
{
    QCPLayoutInset* inset = axisRect()->insetLayout();
    if (inside == (legend->layout() == inset))
        return;
    if (QCPLayout* from = legend->layout())
        from->take(legend);
    if (inside) {
        if (legendColumn_) {
            plotLayout()->remove(legendColumn_);   // deletes the column and its spacer
            legendColumn_ = nullptr;
        }
        plotLayout()->simplify();
        inset->addElement(legend, Qt::AlignRight | Qt::AlignTop);
        return;
    }
    // Beside the axes: a column of its own in the axes' row, as wide as the legend needs, the
    // legend at its top and an empty cell taking the rest of the height.
    int row = 0, column = 0;
    for (int i = 0; i < plotLayout()->elementCount(); ++i)
        if (plotLayout()->elementAt(i) == axisRect()) {
            plotLayout()->indexToRowCol(i, row, column);
            break;
        }
    legendColumn_ = new QCPLayoutGrid;
    plotLayout()->insertColumn(column + 1);
    plotLayout()->addElement(row, column + 1, legendColumn_);
    plotLayout()->setColumnStretchFactor(column + 1, 0.001);
    legendColumn_->addElement(0, 0, legend);
    legendColumn_->addElement(1, 0, new QCPLayoutElement(this));
    legendColumn_->setRowStretchFactor(0, 0.001);
    legendColumn_->setMargins(QMargins(0, 8, 8, 0));
}

void ChartWidget::StorePlotRect()
{
    model_->SetPlotRect(PlotRectOf(axisRect()->rect()));
    ChartModel::Rect l;
    if (legend->visible()) {
        const QRect lr = legend->outerRect();
        l.left = lr.left();
        l.top = lr.top();
        l.right = lr.right();
        l.bottom = lr.bottom();
    }
    model_->SetLegendRect(l);
}

void ChartWidget::BuildTexts()
{
    auto join = [](const ChartTextBlock* a, const ChartTextBlock* b) {
        QStringList lines;
        for (const ChartTextBlock* t : {a, b})
            if (t && t->visible)
                for (const CString& l : t->lines)
                    lines << AfxTextToQt(l);
        return lines.join('\n');
    };
    auto place = [this](QCPTextElement* el, const QString& text, const ChartTextBlock* block, bool top) {
        if (text.isEmpty()) {
            if (el->layout()) {
                plotLayout()->take(el);
                plotLayout()->simplify();
            }
            return;
        }
        el->setText(text);
        el->setTextColor(color(block ? block->fontColor : 0));
        if (!el->layout()) {
            if (top) {
                plotLayout()->insertRow(0);
                plotLayout()->addElement(0, 0, el);
            } else {
                plotLayout()->insertRow(plotLayout()->rowCount());
                plotLayout()->addElement(plotLayout()->rowCount() - 1, 0, el);
            }
        }
    };
    place(title_, join(model_->TextBlock(22), model_->TextBlock(53)), model_->TextBlock(22), true);
    place(foot_, join(model_->TextBlock(10), model_->TextBlock(52)), model_->TextBlock(10), false);
}

const ChartSeries* ChartWidget::LabelCarrier(int axis) const
{
    for (int i = 0; i < model_->SeriesCount(); ++i) {
        const ChartSeries& s = *model_->Series(i);
        if (!s.active || !s.HasLabels() || s.Count() == 0 || ChartModel::HorizontalAxisOf(s) != axis)
            continue;
        bool allNull = true;
        for (int k = 0; k < s.Count() && allNull; ++k)
            allNull = s.IsNull(k);
        if (allNull)
            return &s;
    }
    return nullptr;
}

void ChartWidget::BuildAxes()
{
    for (int index : {ChartAxis::Left, ChartAxis::Right, ChartAxis::Top, ChartAxis::Bottom}) {
        const ChartAxis& a = *model_->Axis(index);
        QCPAxis* q = QAxis(index);
        // The right and top axes show only while a series draws on them.
        bool used = index == ChartAxis::Left || index == ChartAxis::Bottom;
        for (int i = 0; i < model_->SeriesCount() && !used; ++i) {
            const ChartSeries& s = *model_->Series(i);
            used = ChartModel::HorizontalAxisOf(s) == index || ChartModel::VerticalAxisOf(s) == index;
        }
        q->setVisible(a.visible && used);
        // An axis title hidden by the layout command keeps its text for when it shows again.
        const auto hidden = a.flags.find("Title.Visible");
        q->setLabel(hidden != a.flags.end() && hidden->second == 0 ? QString() : AfxTextToQt(a.title));
        q->setLabelColor(color(a.titleColor));
        q->setTickLabelColor(color(a.labelColor));
        q->setTickLabels(a.labelsVisible);
        q->setBasePen(pen(a.axisPen));
        q->setTickPen(pen(a.axisPen));
        q->setSubTickPen(pen(a.axisPen));
        q->grid()->setVisible(a.gridVisible);
        q->grid()->setPen(pen(a.gridPen));
        q->grid()->setSubGridVisible(a.logarithmic && a.gridVisible);
        QPen sub = pen(a.gridPen);
        sub.setColor(sub.color().lighter(115));
        q->grid()->setSubGridPen(sub);
        double lo, hi;
        model_->AxisRange(index, &lo, &hi);
        if (a.logarithmic) {
            q->setScaleType(QCPAxis::stLogarithmic);
            if (!dynamic_cast<LogAxisTicker*>(q->ticker().data()))
                q->setTicker(QSharedPointer<QCPAxisTicker>(new LogAxisTicker));
        } else {
            q->setScaleType(QCPAxis::stLinear);
            auto* linear = dynamic_cast<LinearAxisTicker*>(q->ticker().data());
            if (!linear || linear->MinorTicks() != std::max(0, a.minorTickCount))
                q->setTicker(QSharedPointer<QCPAxisTicker>(new LinearAxisTicker(a.minorTickCount)));
        }
        // A series of labelled null points on a horizontal axis names places on it (band
        // centres): the axis prints those labels in place of its own numbers.
        if (const ChartSeries* carrier = ChartAxis::IsHorizontal(index) ? LabelCarrier(index) : nullptr) {
            auto text = QSharedPointer<QCPAxisTickerText>(new QCPAxisTickerText);
            for (int k = 0; k < carrier->Count(); ++k)
                text->addTick(carrier->XValue(k), AfxTextToQt(carrier->Label(k)));
            text->setSubTickCount(0);
            q->setTicker(text);
        }
        q->setRange(lo, hi);
    }
}

namespace {
namespace TAVELO_UNITY_ID {

// A shape's text lines as one framed box: the lines past the leading blank ones (those only ask
// for the box to stand lower, below a neighbour's text on the other side, and become its offset).
struct ShapeText {
    const ChartSeries* series = nullptr;
    QCPItemAnchor* leftEnd = nullptr;
    QCPItemAnchor* rightEnd = nullptr;
    QString text;
    int blankLines = 0;
};

bool CollectShapeText(const ChartSeries& s, QCPItemAnchor* leftEnd, QCPItemAnchor* rightEnd, ShapeText& out)
{
    size_t first = 0;
    while (first < s.shapeText.size() && CString(s.shapeText[first]).Trim().IsEmpty())
        ++first;
    if (first >= s.shapeText.size())
        return false;
    QStringList lines;
    for (size_t k = first; k < s.shapeText.size(); ++k)
        lines << AfxTextToQt(s.shapeText[k]);
    out = {&s, leftEnd, rightEnd, lines.join('\n'), static_cast<int>(first)};
    return true;
}

// Where the axes' inset layout puts a legend inside them: in their top right corner, within
// their margins; nothing when the legend stands outside or names nothing.
std::optional<QRectF> InsideLegendBox(QCustomPlot* plot, bool legendInside)
{
    if (!legendInside || plot->legend->itemCount() == 0)
        return std::nullopt;
    const QSize size = plot->legend->minimumOuterSizeHint();
    const QMargins inset = plot->axisRect()->insetLayout()->margins();
    return QRectF(plot->axisRect()->left() + plot->axisRect()->width() - inset.right() - size.width(),
                  plot->axisRect()->top() + inset.top(), size.width(), size.height());
}

void BuildShapeTexts(QCustomPlot* plot, const std::vector<ShapeText>& texts, bool legendInside,
                     const std::vector<QRectF>& hostTexts, std::vector<QCPItemText*>& made)
{
    // The texts of all shapes are laid out together, so that the time window's limits, its short
    // window and the harmonics' windows, often close together, leave each other readable.
    const QFont textFont(plot->font().family(), 8);
    const QFontMetrics metrics(textFont);
    const int lineHeight = metrics.lineSpacing();
    const QMargins padding(3, 1, 3, 1);
    std::vector<ShapeTextLayout::Box> boxes;
    boxes.reserve(texts.size());
    for (const ShapeText& t : texts) {
        const QRect text = metrics.boundingRect(0, 0, 0, 0, Qt::TextDontClip | Qt::AlignLeft, t.text);
        const QPointF a = t.leftEnd->pixelPosition(), b = t.rightEnd->pixelPosition();
        ShapeTextLayout::Box box;
        box.lineLeft = std::min(a.x(), b.x());
        box.lineRight = std::max(a.x(), b.x());
        box.top = std::min(a.y(), b.y());
        box.offset = static_cast<double>(t.blankLines) * lineHeight;
        box.width = text.width() + padding.left() + padding.right();
        box.height = text.height() + padding.top() + padding.bottom();
        box.left = t.series->shapeTextLeft;
        boxes.push_back(box);
    }
    // A legend inside the axes stands in their top right corner, where the upper limit's text
    // would go too, and so does the host's own text: that text keeps clear of them.
    std::vector<ShapeTextLayout::Placed> taken;
    std::vector<QRectF> clear = hostTexts;
    if (const std::optional<QRectF> legend = InsideLegendBox(plot, legendInside))
        clear.push_back(*legend);
    for (const QRectF& r : clear) {
        ShapeTextLayout::Placed l;
        l.x = r.left();
        l.y = r.top();
        l.width = r.width();
        l.height = r.height();
        taken.push_back(l);
    }
    const std::vector<ShapeTextLayout::Placed> placed =
        ShapeTextLayout::Place(boxes, plot->axisRect()->left(), plot->axisRect()->right(),
                               plot->axisRect()->bottom(), taken);
    for (size_t k = 0; k < texts.size(); ++k) {
        const ShapeText& t = texts[k];
        const ShapeTextLayout::Placed& p = placed[k];
        auto* item = new QCPItemText(plot);
        item->setClipAxisRect(plot->axisRect());
        item->setFont(textFont);
        item->setText(t.text);
        item->setTextAlignment(Qt::AlignLeft);
        // Bound to the line's end, so that the box follows the line until the next layout.
        item->setPositionAlignment((p.left ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
        item->position->setParentAnchor(p.left ? t.leftEnd : t.rightEnd);
        item->position->setCoords(p.left ? -ShapeTextLayout::kGap : ShapeTextLayout::kGap, p.y - boxes[k].top);
        // Black on a pale tint of the shape's colour, framed in that colour: readable over any
        // curve, and plainly the text of its line.
        const QColor c = color(t.series->color);
        item->setColor(Qt::black);
        item->setPen(QPen(c));
        item->setBrush(QColor((c.red() + 3 * 255) / 4, (c.green() + 3 * 255) / 4, (c.blue() + 3 * 255) / 4, 230));
        item->setPadding(padding);
        made.push_back(item);
    }
}

// A horizontal line that shows its value (its marks on): the level in the series' value format.
struct ShapeMark {
    const ChartSeries* series = nullptr;
    QCPItemAnchor* start = nullptr;
    QCPItemAnchor* end = nullptr;
};

void BuildShapeMarks(QCustomPlot* plot, const std::vector<ShapeMark>& marks, bool legendInside,
                     const std::vector<QRectF>& hostTexts, const std::vector<QCPItemText*>& texts,
                     std::vector<QCPItemText*>& made)
{
    // Each value stands just above the visible right end of its line. A value that would cover
    // one placed before it, the shapes' texts, a legend inside the axes or the host's own text
    // (both in their top right corner, where the highest line's value goes too) moves left
    // along its line: lines a few pixels apart (the average and an offset of a flat response)
    // keep both values readable.
    const QFont font(plot->font().family(), 8);
    const QFontMetrics metrics(font);
    const QMargins padding(3, 1, 3, 1);
    const double gap = ShapeTextLayout::kGap;
    const QRectF area = plot->axisRect()->rect();
    std::vector<QRectF> placed = hostTexts;
    if (const std::optional<QRectF> legend = InsideLegendBox(plot, legendInside))
        placed.push_back(*legend);
    for (QCPItemText* t : texts)
        placed.push_back(QRectF(t->topLeft->pixelPosition(), t->bottomRight->pixelPosition()).normalized());
    for (const ShapeMark& m : marks) {
        const QPointF a = m.start->pixelPosition(), b = m.end->pixelPosition();
        QCPItemAnchor* rightEnd = a.x() > b.x() ? m.start : m.end;
        const QPointF anchor = rightEnd->pixelPosition();
        const double left = std::max(std::min(a.x(), b.x()), area.left());
        const double right = std::min(anchor.x(), area.right());
        const double y = a.y();
        // A line out of sight shows no value either.
        if (right - left < 1.0 || y < area.top() || y > area.bottom())
            continue;
        const QString text = QString::number(m.series->shapeY0, 'f', decimalsOf(m.series->valueFormat));
        const QSizeF size(metrics.horizontalAdvance(text) + padding.left() + padding.right(),
                          metrics.height() + padding.top() + padding.bottom());
        // Above the line; below it when the line runs along the plot's top.
        const double top = y - gap - size.height() >= area.top() ? y - gap - size.height() : y + gap;
        QRectF box(QPointF(right - gap - size.width(), top), size);
        for (size_t step = 0; step <= placed.size(); ++step) {
            const auto hit = std::find_if(placed.begin(), placed.end(), [&](const QRectF& r) { return r.intersects(box); });
            if (hit == placed.end())
                break;
            box.moveRight(hit->left() - gap);
        }
        // No free place along the line: at its end, over the other value, rather than off it.
        if (box.left() < left)
            box.moveRight(right - gap);
        placed.push_back(box);

        auto* item = new QCPItemText(plot);
        item->setClipAxisRect(plot->axisRect());
        item->setFont(font);
        item->setText(text);
        item->setPadding(padding);
        item->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Bound to the line's end, so that the value follows the line until the next layout.
        item->position->setParentAnchor(rightEnd);
        item->position->setCoords(box.left() - anchor.x(), box.top() - anchor.y());
        const QColor c = color(m.series->pen.visible ? m.series->pen.color : m.series->color);
        const auto option = m.series->flags.find("30.1013");
        const bool transparent = option != m.series->flags.end() && option->second != 0;
        if (transparent) {
            // The value alone, in its line's colour: nothing of the curves beneath is hidden.
            item->setColor(c.darker(130));
            item->setPen(Qt::NoPen);
            item->setBrush(Qt::NoBrush);
        } else {
            item->setColor(Qt::black);
            item->setPen(QPen(c));
            item->setBrush(QColor((c.red() + 3 * 255) / 4, (c.green() + 3 * 255) / 4, (c.blue() + 3 * 255) / 4, 230));
        }
        made.push_back(item);
    }
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

std::vector<ChartWidget::ValueMark> ChartWidget::ShapeValueMarks() const
{
    std::vector<ValueMark> marks;
    for (QCPItemText* t : shapeMarks_)
        marks.push_back({t->text(), QRectF(t->topLeft->pixelPosition(), t->bottomRight->pixelPosition()),
                         t->brush().style() != Qt::NoBrush});
    return marks;
}

std::vector<QRectF> ChartWidget::ShapeTextBoxes() const
{
    std::vector<QRectF> boxes;
    for (QCPItemText* t : shapeTexts_)
        boxes.emplace_back(t->topLeft->pixelPosition(), t->bottomRight->pixelPosition());
    return boxes;
}

void ChartWidget::BuildSeries()
{
    shapeTexts_.clear();   // the items went with clearItems()
    shapeMarks_.clear();
    std::vector<ShapeText> texts;
    std::vector<ShapeMark> marks;
    const int width = std::max(1, axisRect()->width());
    for (int i = 0; i < model_->SeriesCount(); ++i) {
        const ChartSeries& s = *model_->Series(i);
        QCPAxis* key = QAxis(ChartModel::HorizontalAxisOf(s));
        QCPAxis* value = QAxis(ChartModel::VerticalAxisOf(s));
        const ChartAxis& keyAxis = *model_->Axis(ChartModel::HorizontalAxisOf(s));
        const ChartAxis& valueAxis = *model_->Axis(ChartModel::VerticalAxisOf(s));
        QString name = AfxTextToQt(s.title.IsEmpty() ? s.name : s.title);
        // A waterfall slice is named by its depth: the number says its unit, the depth axis'.
        if (model_->painter3D && ObliqueProjectionPainter::IsDepthSlice(s) && !name.trimmed().isEmpty())
            name = name.trimmed() + DepthUnitSuffix();
        if (model_->legend.checkBoxes)
            name = (s.active ? QStringLiteral("\u2611 ") : QStringLiteral("\u2610 ")) + name;
        QCPAbstractPlottable* made = nullptr;

        switch (s.kind) {
        case ChartSeries::Line:
        case ChartSeries::FastLine:
        case ChartSeries::Area:
        case ChartSeries::Point: {
            double lo = key->range().lower, hi = key->range().upper;
            ColumnReducer::Output out;
            // A waterfall slice is painted at its depth by the 3-D painter; here it keeps only
            // its legend entry.
            const bool depthSlice = model_->painter3D && ObliqueProjectionPainter::IsDepthSlice(s);
            if (s.active && !depthSlice)
                ColumnReducer::Reduce(s, lo, hi, keyAxis.logarithmic, width, out);
            QVector<double> kx(out.x.begin(), out.x.end()), vy(out.y.begin(), out.y.end());
            if (valueAxis.logarithmic)
                for (double& v : vy)
                    if (!(v > 0))
                        v = std::numeric_limits<double>::quiet_NaN();
            QPen p = pen(s.pen, s.color);
            if (s.XAscending()) {
                auto* g = new QCPGraph(key, value);
                g->setData(kx, vy, true);
                g->setAdaptiveSampling(false);   // already one point group per column
                g->setPen(p);
                if (s.kind == ChartSeries::Area) {
                    QColor fill = color(s.color);
                    fill.setAlpha(110);
                    g->setBrush(fill);
                } else if (s.kind == ChartSeries::Point) {
                    g->setLineStyle(QCPGraph::lsNone);
                    g->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, color(s.color), 5));
                } else if (pointersShown(s)) {
                    g->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, color(s.color), 7));
                }
                made = g;
            } else {
                auto* c = new QCPCurve(key, value);
                c->setData(kx, vy);
                c->setPen(p);
                if (s.kind == ChartSeries::Point) {
                    c->setLineStyle(QCPCurve::lsNone);
                    c->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, color(s.color), 5));
                } else if (pointersShown(s)) {
                    c->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, color(s.color), 7));
                }
                made = c;
            }
            break;
        }
        case ChartSeries::Bar:
        case ChartSeries::ThinBar: {
            auto* b = new QCPBars(key, value);
            QVector<double> kx, vy;
            if (s.active) {
                for (int k = 0; k < s.Count() && k < 100000; ++k)
                    if (!s.IsNull(k) && !(keyAxis.logarithmic && !(s.XValue(k) > 0))) {
                        kx << s.XValue(k);
                        vy << s.YValue(k);
                    }
            }
            b->setData(kx, vy, s.XAscending());
            b->setBaseValue(0.0);
            b->setWidthType(QCPBars::wtAbsolute);
            if (s.kind == ChartSeries::ThinBar)
                b->setWidth(1);
            else
                b->setWidth(std::max(1.0, 0.7 * width / std::max<qsizetype>(1, kx.size())));
            b->setPen(QPen(color(s.color).darker(130)));
            b->setBrush(color(s.color));
            made = b;
            break;
        }
        case ChartSeries::Grid3D:
        case ChartSeries::ColorGrid: {
            if (!s.active || s.Count() == 0 || s.Count() > 4000000)
                break;
            std::vector<double> xs = s.XValues(), zs(s.Count());
            for (int k = 0; k < s.Count(); ++k)
                zs[static_cast<size_t>(k)] = s.ZValue(k);
            std::sort(xs.begin(), xs.end());
            xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
            std::vector<double> zsorted = zs;
            std::sort(zsorted.begin(), zsorted.end());
            zsorted.erase(std::unique(zsorted.begin(), zsorted.end()), zsorted.end());
            auto* m = new QCPColorMap(key, value);
            m->data()->setSize(static_cast<int>(xs.size()), static_cast<int>(zsorted.size()));
            m->data()->setRange(QCPRange(xs.front(), xs.back()), QCPRange(zsorted.front(), zsorted.back()));
            for (int k = 0; k < s.Count(); ++k) {
                if (s.IsNull(k))
                    continue;
                const int ix = static_cast<int>(std::lower_bound(xs.begin(), xs.end(), s.XValue(k)) - xs.begin());
                const int iz = static_cast<int>(std::lower_bound(zsorted.begin(), zsorted.end(), zs[static_cast<size_t>(k)]) - zsorted.begin());
                m->data()->setCell(ix, iz, s.YValue(k));
            }
            m->setGradient(QCPColorGradient::gpJet);
            m->rescaleDataRange(true);
            made = m;
            break;
        }
        case ChartSeries::Shape: {
            // A shape a picture is bound to only frames the picture.
            bool framesPicture = false;
            for (int t = 0; t < model_->ToolCount(); ++t)
                framesPicture = framesPicture ||
                                (model_->Tool(t)->type == ChartTool::Picture && model_->Tool(t)->series == i);
            if (!s.active || framesPicture)
                break;
            QCPItemAnchor* leftEnd = nullptr;
            QCPItemAnchor* rightEnd = nullptr;
            if (s.shapeStyle == 3) {
                auto* l = new QCPItemLine(this);
                l->setClipAxisRect(axisRect());
                l->start->setAxes(key, value);
                l->end->setAxes(key, value);
                l->start->setCoords(s.shapeX0, s.shapeY0);
                l->end->setCoords(s.shapeX1, s.shapeY0);
                l->setPen(pen(s.pen, s.pen.visible ? s.pen.color : s.color));
                leftEnd = l->start;
                rightEnd = l->end;
                // A line has no points to carry marks: its marks are its value (a guideline's level).
                if (s.marksVisible)
                    marks.push_back({&s, l->start, l->end});
            } else {
                auto* r = new QCPItemRect(this);
                r->setClipAxisRect(axisRect());
                r->topLeft->setAxes(key, value);
                r->bottomRight->setAxes(key, value);
                r->topLeft->setCoords(s.shapeX0, s.shapeY1);
                r->bottomRight->setCoords(s.shapeX1, s.shapeY0);
                r->setPen(pen(s.pen));
                r->setBrush(color(s.color));
                leftEnd = r->topLeft;
                rightEnd = r->topRight;
            }
            if (ShapeText t; CollectShapeText(s, leftEnd, rightEnd, t))
                texts.push_back(t);
            break;
        }
        default:   // 3-D points: the 3-D painter draws them
            break;
        }
        if (made) {
            made->setName(name);
            plottableSeries_.insert(made, i);
            if (!s.showInLegend)
                made->removeFromLegend();
            else if (auto* item = legend->itemWithPlottable(made); item && !s.active)
                item->setTextColor(Qt::gray);
        }
        // Marks: the point labels, or the values in the series' format; only where they can be read.
        if (s.active && s.marksVisible && s.Count() <= 500 && !ChartSeries::IsThreeDimensional(s.kind)) {
            const int decimals = decimalsOf(s.valueFormat);
            for (int k = 0; k < s.Count(); ++k) {
                if (s.IsNull(k))
                    continue;
                auto* t = new QCPItemText(this);
                t->setClipAxisRect(axisRect());
                // The mark of a point on the plot's edge reaches past it and stays whole; the
                // marks of points outside are cut away with them.
                t->setClipToAxisRect(!key->range().contains(s.XValue(k)) || !value->range().contains(s.YValue(k)));
                t->position->setAxes(key, value);
                t->position->setCoords(s.XValue(k), s.YValue(k));
                t->setPositionAlignment(Qt::AlignHCenter | Qt::AlignBottom);
                // Above the point's marker (7 pixels across), not over it.
                t->setPadding(QMargins(0, 0, 0, 5));
                const CString label = s.Label(k);
                t->setText(label.IsEmpty() ? QString::number(s.YValue(k), 'f', decimals) : AfxTextToQt(label));
                t->setFont(QFont(font().family(), 7));
            }
        }
    }
    const bool legendInside = model_->legend.visible && model_->legend.inside;
    BuildShapeTexts(this, texts, legendInside, hostTexts_, shapeTexts_);
    BuildShapeMarks(this, marks, legendInside, hostTexts_, shapeTexts_, shapeMarks_);
}

void ChartWidget::BuildTools()
{
    cursorLines_.assign(static_cast<size_t>(2 * model_->ToolCount()), nullptr);
    for (int i = 0; i < model_->ToolCount(); ++i) {
        const ChartTool& t = *model_->Tool(i);
        if (t.type == ChartTool::Cursor) {
            for (int k = 0; k < 2; ++k) {
                const bool vertical = k == 0;
                if ((vertical && t.style == 1) || (!vertical && t.style == 2))
                    continue;
                auto* l = new QCPItemStraightLine(this);
                l->setLayer(toolsLayer_);
                l->setClipAxisRect(axisRect());
                l->setPen(pen(t.pen));
                l->setSelectable(false);
                cursorLines_[static_cast<size_t>(2 * i + k)] = l;
            }
        } else if (t.type == ChartTool::Annotation && t.shown && !t.text.IsEmpty()) {
            auto* text = new QCPItemText(this);
            text->setLayer(toolsLayer_);
            text->setClipToAxisRect(false);
            text->position->setType(QCPItemPosition::ptAxisRectRatio);
            text->position->setCoords(0.02, 0.03);
            text->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
            text->setText(AfxTextToQt(t.text).replace('\r', '\n'));
            text->setPen(QPen(Qt::black));
            text->setBrush(QBrush(QColor(255, 255, 225)));
            text->setPadding(QMargins(4, 2, 4, 2));
        } else if (t.type == ChartTool::Picture && t.shown && !t.picturePath.IsEmpty()) {
            QPixmap pm(path(t.picturePath));
            const ChartSeries* frame = model_->Series(t.series);
            if (!pm.isNull() && frame && frame->kind == ChartSeries::Shape) {
                // Stretched over the shape it is bound to, in axis values; its white stays clear
                // so that the curve under it shows. It is a guide behind the curves and the
                // texts beside the time window's lines, which stay readable over it.
                pm.setMask(pm.createMaskFromColor(Qt::white));
                auto* p = new QCPItemPixmap(this);
                p->setLayer(QStringLiteral("grid"));
                p->setClipToAxisRect(true);
                p->setClipAxisRect(axisRect());
                QCPAxis* key = QAxis(ChartModel::HorizontalAxisOf(*frame));
                QCPAxis* value = QAxis(ChartModel::VerticalAxisOf(*frame));
                p->topLeft->setAxes(key, value);
                p->bottomRight->setAxes(key, value);
                p->topLeft->setCoords(std::min(frame->shapeX0, frame->shapeX1), std::max(frame->shapeY0, frame->shapeY1));
                p->bottomRight->setCoords(std::max(frame->shapeX0, frame->shapeX1),
                                          std::min(frame->shapeY0, frame->shapeY1));
                p->setScaled(true, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                p->setPixmap(pm);
            } else if (!pm.isNull()) {
                auto* p = new QCPItemPixmap(this);
                p->setLayer(toolsLayer_);
                p->setClipToAxisRect(false);
                p->topLeft->setType(QCPItemPosition::ptAbsolute);
                p->topLeft->setCoords(t.left, t.top);
                p->setPixmap(pm);
            }
        }
    }
    RedrawTools();
}

void ChartWidget::RedrawTools()
{
    for (int i = 0; i < model_->ToolCount() && 2 * i + 1 < static_cast<int>(cursorLines_.size()); ++i) {
        const ChartTool& t = *model_->Tool(i);
        if (t.type != ChartTool::Cursor)
            continue;
        const ChartSeries* s = model_->Series(t.series);
        QCPAxis* key = QAxis(s ? ChartModel::HorizontalAxisOf(*s) : ChartAxis::Bottom);
        QCPAxis* value = QAxis(s ? ChartModel::VerticalAxisOf(*s) : ChartAxis::Left);
        if (QCPItemStraightLine* v = cursorLines_[static_cast<size_t>(2 * i)]) {
            v->point1->setAxes(key, value);
            v->point2->setAxes(key, value);
            // Two points one value unit apart in y fix the direction whatever the axis scale.
            const double y0 = value->scaleType() == QCPAxis::stLogarithmic ? 1.0 : 0.0;
            v->point1->setCoords(t.x, y0);
            v->point2->setCoords(t.x, value->scaleType() == QCPAxis::stLogarithmic ? 10.0 : 1.0);
        }
        if (QCPItemStraightLine* h = cursorLines_[static_cast<size_t>(2 * i + 1)]) {
            h->point1->setAxes(key, value);
            h->point2->setAxes(key, value);
            const double x0 = key->scaleType() == QCPAxis::stLogarithmic ? 1.0 : 0.0;
            h->point1->setCoords(x0, t.y);
            h->point2->setCoords(key->scaleType() == QCPAxis::stLogarithmic ? 10.0 : 1.0, t.y);
        }
    }
    if (!rebuilding_)
        toolsLayer_->replot();
}

// ---- painting ------------------------------------------------------------------------------------

void ChartWidget::paintEvent(QPaintEvent* event)
{
    QCustomPlot::paintEvent(event);
    QPainter p(this);
    PaintOverlay(p, true);
}

QImage ChartWidget::RenderImage(int width, int height)
{
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QCPPainter painter(&image);
    RenderTo(painter, image.width(), image.height());
    painter.end();
    return image;
}

void ChartWidget::RenderTo(QCPPainter& painter, int width, int height)
{
    // The model may have changed without a repaint (colours swapped for printing).
    Rebuild();
    // QCustomPlot lays the chart out for the picture and leaves that layout behind: the plot
    // rectangle read now is the picture's, which the after-draw drawing places itself by.
    toPainter(&painter, width, height);
    StorePlotRect();
    PaintOverlay(painter, false);
    updateLayout();
    StorePlotRect();
}

void ChartWidget::Paint3DSeries(QPainter& p)
{
    if (!model_->painter3D)
        return;
    bool any = false;
    for (int i = 0; i < model_->SeriesCount() && !any; ++i)
        any = ChartSeries::IsThreeDimensional(model_->Series(i)->kind) ||
              ObliqueProjectionPainter::IsDepthSlice(*model_->Series(i));
    if (!any)
        return;
    // The layout QCustomPlot draws now: the window's, or a picture's while it renders one.
    const ChartModel::Rect r = PlotRectOf(axisRect()->rect());
    QPainterCanvas canvas(p);
    p.save();
    if (ObliqueProjectionPainter::HasProjection(*model_)) {
        // The plot area is the front face; the box behind it and the depth axis' labels take the
        // room beside it.
        const ObliqueProjectionPainter::Box b = ObliqueProjectionPainter::BoxAroundFrontFace(r.left, r.top, r.right, r.bottom);
        p.setClipRect(QRect(QPoint(b.left, b.top), QPoint(axisRect()->outerRect().right(), b.bottom)), Qt::IntersectClip);
        model_->painter3D->Paint(*model_, canvas, b.left, b.top, b.right, b.bottom);
    } else {
        p.setClipRect(QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)), Qt::IntersectClip);
        model_->painter3D->Paint(*model_, canvas, r.left, r.top, r.right, r.bottom);
    }
    p.restore();
}

void ChartWidget::PaintOverlay(QPainter& p, bool screen)
{
    if (const QPointF depth = depthVector(*model_, width(), height()); !depth.isNull())
        paint3DView(*this, *model_, p, depth);
    QPainterCanvas canvas(p);
    std::vector<QRectF> hostTexts;
    if (sink_) {
        ChartEvent e;
        e.kind = ChartEvent::AfterDraw;
        e.id = ControlId();
        canvas.RecordTexts(screen ? &hostTexts : nullptr);
        sink_->OnChartEvent(e, &canvas);
        canvas.RecordTexts(nullptr);
    }
    if (!screen || hostTexts == hostTexts_)
        return;
    // The shapes' texts and values keep clear of what the host writes over the chart (the
    // program's name in the top right corner): laid out again when it covers one of them.
    hostTexts_ = std::move(hostTexts);
    bool covered = false;
    for (const std::vector<QCPItemText*>* items : {&shapeTexts_, &shapeMarks_})
        for (QCPItemText* t : *items)
            for (const QRectF& h : hostTexts_)
                covered = covered || QRectF(t->topLeft->pixelPosition(), t->bottomRight->pixelPosition()).normalized().intersects(h);
    if (covered)
        QMetaObject::invokeMethod(this, [this]() { Rebuild(); }, Qt::QueuedConnection);
}

void ChartWidget::resizeEvent(QResizeEvent* event)
{
    QCustomPlot::resizeEvent(event);
    Rebuild();
}

// ---- mouse ----------------------------------------------------------------------------------------

void ChartWidget::Fire(int kind, QMouseEvent* e, int button, int series, int index)
{
    if (!sink_)
        return;
    ChartEvent ev;
    ev.kind = kind;
    ev.id = ControlId();
    ev.button = button;
    const Qt::KeyboardModifiers m = e ? e->modifiers() : Qt::NoModifier;
    ev.shift = ((m & Qt::ShiftModifier) ? ChartEvent::ShiftKey : 0) | ((m & Qt::AltModifier) ? ChartEvent::AltKey : 0) |
               ((m & Qt::ControlModifier) ? ChartEvent::CtrlKey : 0);
    if (e) {
        ev.x = qRound(e->position().x());
        ev.y = qRound(e->position().y());
    }
    ev.seriesIndex = series;
    ev.valueIndex = index;
    sink_->OnChartEvent(ev, nullptr);
}

namespace {
namespace TAVELO_UNITY_ID {
int buttonCode(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return ChartEvent::LeftButton;
    case Qt::RightButton: return ChartEvent::RightButton;
    case Qt::MiddleButton: return ChartEvent::MiddleButton;
    default: return ChartEvent::NoButton;
    }
}

// The index of the x value nearest to `x` (bisection on ascending values, a scan otherwise).
int nearestIndex(const ChartSeries& s, double x)
{
    const int n = s.Count();
    if (n == 0)
        return -1;
    if (!s.XAscending()) {
        int best = 0;
        for (int k = 1; k < n; ++k)
            if (std::fabs(s.XValue(k) - x) < std::fabs(s.XValue(best) - x))
                best = k;
        return best;
    }
    const auto& xs = s.XValues();
    auto it = std::lower_bound(xs.begin(), xs.end(), x);
    if (it == xs.end())
        return n - 1;
    const int hi = static_cast<int>(it - xs.begin());
    if (hi == 0)
        return 0;
    return std::fabs(xs[static_cast<size_t>(hi)] - x) <= std::fabs(x - xs[static_cast<size_t>(hi - 1)]) ? hi : hi - 1;
}
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

bool ChartWidget::HitSeries(int px, int py, int* series, int* index) const
{
    const double tolerance = 4.0;
    for (int i = model_->SeriesCount() - 1; i >= 0; --i) {
        const ChartSeries& s = *model_->Series(i);
        // A rectangle with a cursor of its own is a handle the user drags (a time-window line): it
        // is hit anywhere inside, with the tolerance either side of a narrow one.
        if (s.active && s.kind == ChartSeries::Shape && s.cursor != 0) {
            const int h = ChartModel::HorizontalAxisOf(s), v = ChartModel::VerticalAxisOf(s);
            const double x0 = model_->CalcPosValue(h, s.shapeX0), x1 = model_->CalcPosValue(h, s.shapeX1);
            const double y0 = model_->CalcPosValue(v, s.shapeY0), y1 = model_->CalcPosValue(v, s.shapeY1);
            if (px >= std::min(x0, x1) - tolerance && px <= std::max(x0, x1) + tolerance &&
                py >= std::min(y0, y1) - tolerance && py <= std::max(y0, y1) + tolerance) {
                *series = i;
                *index = 0;
                return true;
            }
            continue;
        }
        if (!s.active || s.Count() == 0 || ChartSeries::IsThreeDimensional(s.kind) || s.kind == ChartSeries::Shape)
            continue;
        const int h = ChartModel::HorizontalAxisOf(s), v = ChartModel::VerticalAxisOf(s);
        const double x = model_->CalcPosPoint(h, px);
        const int k = nearestIndex(s, x);
        if (k < 0 || s.IsNull(k))
            continue;
        const double dx = model_->CalcPosValue(h, s.XValue(k)) - px;
        const double dy = model_->CalcPosValue(v, s.YValue(k)) - py;
        if (std::fabs(dx) <= tolerance && std::fabs(dy) <= tolerance) {
            *series = i;
            *index = k;
            return true;
        }
    }
    *series = -1;
    *index = -1;
    return false;
}

int ChartWidget::CursorNear(int px) const
{
    for (int i = 0; i < model_->ToolCount(); ++i) {
        const ChartTool& t = *model_->Tool(i);
        if (t.type != ChartTool::Cursor || !t.active || t.followMouse)
            continue;
        const ChartSeries* s = model_->Series(t.series);
        const double cx = model_->CalcPosValue(s ? ChartModel::HorizontalAxisOf(*s) : ChartAxis::Bottom, t.x);
        if (std::isfinite(cx) && std::fabs(cx - px) <= 4.0)
            return i;
    }
    return -1;
}

bool ChartWidget::MoveCursorsTo(int px, int py, bool followersOnly, int only)
{
    bool movedAny = false;
    for (int i = 0; i < model_->ToolCount(); ++i) {
        ChartTool& t = *model_->Tool(i);
        if (t.type != ChartTool::Cursor || (only >= 0 && i != only) || (followersOnly && !t.followMouse))
            continue;
        const ChartSeries* s = model_->Series(t.series);
        const int h = s ? ChartModel::HorizontalAxisOf(*s) : ChartAxis::Bottom;
        const int v = s ? ChartModel::VerticalAxisOf(*s) : ChartAxis::Left;
        double x = model_->CalcPosPoint(h, px), y = model_->CalcPosPoint(v, py);
        if (t.snap && s && s->Count() > 0) {
            const int k = nearestIndex(*s, x);
            x = s->XValue(k);
            y = s->YValue(k);
        }
        if (!std::isfinite(x))
            continue;
        t.x = x;
        t.y = std::isfinite(y) ? y : t.y;
        movedAny = true;
    }
    if (movedAny)
        RedrawTools();
    return movedAny;
}

void ChartWidget::SaveZoomState()
{
    if (!unzoomed_.empty())
        return;
    for (int a = 1; a <= 5; ++a) {
        const ChartAxis& ax = *model_->Axis(a);
        unzoomed_.push_back({ax.automatic, ax.minimum, ax.maximum});
    }
}

void ChartWidget::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    pressButton_ = buttonCode(event->button());
    pressPos_ = lastPos_ = pos;
    moved_ = false;
    Fire(ChartEvent::MouseDown, event, pressButton_);
    dragCursor_ = -1;
    int hit = -1, hitIndex = -1;
    // A series with a cursor of its own is dragged from the press on: its owner hears the click
    // now, and the chart neither zooms nor moves its cursors meanwhile.
    if (pressButton_ == ChartEvent::LeftButton && HitSeries(pos.x(), pos.y(), &hit, &hitIndex) &&
        model_->Series(hit)->cursor != 0) {
        pressClicked_ = true;
        Fire(ChartEvent::ClickSeries, event, pressButton_, hit, hitIndex);
        QCustomPlot::mousePressEvent(event);
        return;
    }
    if (pressButton_ == ChartEvent::LeftButton && event->modifiers() == Qt::NoModifier) {
        dragCursor_ = CursorNear(pos.x());
        if (dragCursor_ < 0 && axisRect()->rect().contains(pos)) {
            if (!band_)
                band_ = new QRubberBand(QRubberBand::Rectangle, this);
            band_->setGeometry(QRect(pos, QSize()));
            band_->show();
        }
    }
    QCustomPlot::mousePressEvent(event);
}

void ChartWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if ((pos - pressPos_).manhattanLength() > 3)
        moved_ = true;
    if (dragCursor_ >= 0)
        MoveCursorsTo(pos.x(), pos.y(), false, dragCursor_);
    else
        MoveCursorsTo(pos.x(), pos.y(), true);
    if (band_ && band_->isVisible())
        band_->setGeometry(QRect(pressPos_, pos).normalized());
    if (pressButton_ == ChartEvent::RightButton && (event->buttons() & Qt::RightButton) && pos != lastPos_) {
        // Scroll: every shown axis moves by the pointer's travel.
        SaveZoomState();
        const ChartModel::Rect& r = model_->PlotRect();
        const int dx = pos.x() - lastPos_.x(), dy = pos.y() - lastPos_.y();
        for (int a : {ChartAxis::Bottom, ChartAxis::Top, ChartAxis::Left, ChartAxis::Right}) {
            ChartAxis& ax = *model_->Axis(a);
            const bool horizontal = ChartAxis::IsHorizontal(a);
            const double lo = model_->CalcPosPoint(a, horizontal ? r.left - dx : r.bottom - dy);
            const double hi = model_->CalcPosPoint(a, horizontal ? r.right - dx : r.top - dy);
            if (!std::isfinite(lo) || !std::isfinite(hi))
                continue;
            ax.automatic = false;
            ax.minimum = lo;
            ax.maximum = hi;
        }
        Rebuild();
    }
    lastPos_ = pos;
    Fire(ChartEvent::MouseMove, event, ChartEvent::NoButton);
    QCustomPlot::mouseMoveEvent(event);
}

void ChartWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    Fire(ChartEvent::DblClick, event, buttonOf(event));
    QCustomPlot::mouseDoubleClickEvent(event);
}

void ChartWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const int button = buttonCode(event->button());
    if (band_ && band_->isVisible()) {
        band_->hide();
        const int dx = pos.x() - pressPos_.x(), dy = pos.y() - pressPos_.y();
        if (dx > 4 && dy > 4) {
            SaveZoomState();
            for (int a : {ChartAxis::Bottom, ChartAxis::Top, ChartAxis::Left, ChartAxis::Right}) {
                const bool horizontal = ChartAxis::IsHorizontal(a);
                const double lo = model_->CalcPosPoint(a, horizontal ? pressPos_.x() : pos.y());
                const double hi = model_->CalcPosPoint(a, horizontal ? pos.x() : pressPos_.y());
                if (!std::isfinite(lo) || !std::isfinite(hi) || lo == hi)
                    continue;
                ChartAxis& ax = *model_->Axis(a);
                ax.automatic = false;
                ax.minimum = lo;
                ax.maximum = hi;
            }
            Rebuild();
            Fire(ChartEvent::Zoom, event, button);
        } else if (dx < -4 && dy < -4) {
            for (size_t a = 0; a < unzoomed_.size(); ++a) {
                ChartAxis& ax = *model_->Axis(static_cast<int>(a) + 1);
                ax.automatic = unzoomed_[a].automatic;
                ax.minimum = unzoomed_[a].minimum;
                ax.maximum = unzoomed_[a].maximum;
            }
            unzoomed_.clear();
            Rebuild();
            Fire(ChartEvent::UndoZoom, event, button);
        }
    }
    if (button == ChartEvent::RightButton && moved_)
        Fire(ChartEvent::Scroll, event, button);
    if (!moved_) {
        int s, k;
        if (!pressClicked_ && HitSeries(pos.x(), pos.y(), &s, &k))
            Fire(ChartEvent::ClickSeries, event, button, s, k);
        Fire(ChartEvent::Click, event, button);
    }
    Fire(ChartEvent::MouseUp, event, button);
    pressClicked_ = false;
    pressButton_ = 0;
    dragCursor_ = -1;
    QCustomPlot::mouseReleaseEvent(event);
}
