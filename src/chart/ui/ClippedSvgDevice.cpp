/*
 * Writes a painting to an SVG file while keeping its clipping, which QSvgGenerator's own writer
 * drops. PartingEngine passes each drawing call to a QPainter on a fresh QSvgGenerator writing
 * into memory, and begins a new part whenever the painter's clip changes after something has been
 * drawn. Each part remembers its clip in picture pixels. At end() the parts are joined into one
 * SVG 1.1 document: the first part's root and title are kept, each part's ids are prefixed so they
 * stay distinct, and every clipped part is wrapped in a group that refers to a shared clipPath.
 * ClippedSvgDevice answers size and resolution queries from a second generator of the same size,
 * so painters measure the device exactly as they would a plain QSvgGenerator.
 */
#include "chart/ui/ClippedSvgDevice.h"

#include <QBuffer>
#include <QFile>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <optional>
#include <vector>

namespace {
namespace TAVELO_UNITY_ID {

QSvgGenerator* newGenerator(QSize size, const QString& title)
{
    auto* generator = new QSvgGenerator;
    generator->setSize(size);
    // A view box equal to the size makes one SVG user unit one pixel, so clip paths mapped to
    // device pixels line up with the drawing.
    generator->setViewBox(QRect(QPoint(0, 0), size));
    generator->setTitle(title);
    return generator;
}

// A clip as SVG path data, in the picture's pixels.
QString pathData(const QPainterPath& path)
{
    QString d;
    // Ten significant digits in 'g' form keep fractional pixel coordinates without trailing zeros;
    // 12.5 is written as "12.5".
    auto number = [](qreal v) { return QString::number(v, 'g', 10); };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            d += QStringLiteral("M%1 %2").arg(number(e.x), number(e.y));
        } else if (e.isLineTo()) {
            d += QStringLiteral("L%1 %2").arg(number(e.x), number(e.y));
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            const QPainterPath::Element c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
            d += QStringLiteral("C%1 %2 %3 %4 %5 %6")
                     .arg(number(e.x), number(e.y), number(c2.x), number(c2.y), number(end.x), number(end.y));
            // The two data elements were used above, so the loop moves past them. A move to (0,0)
            // followed by a line to (100,0) gives "M0 0L100 0".
            i += 2;
        }
    }
    return d;
}

// Passes every drawing on to the current part's painter on Qt's writer, and starts a new part
// when the clip the drawing is made under is not the one the part was begun with.
class PartingEngine : public QPaintEngine {
public:
    // The file name, size and title are kept for the generator of each part and for the final
    // write.
    PartingEngine(QString fileName, QSize size, QString title)
        : QPaintEngine(QPaintEngine::AllFeatures), fileName_(std::move(fileName)), size_(size), title_(std::move(title))
    {
    }

    // Every painting starts with no parts and a dirty clip, so the first drawing reads the clip
    // and opens the first part.
    bool begin(QPaintDevice*) override
    {
        parts_.clear();
        failed_ = false;
        clipDirty_ = true;
        return true;
    }

    // The open part is flushed first, so its drawing is included in the write. The file is written
    // only if no part failed. The parts are dropped afterwards, whether or not the write
    // succeeded.
    bool end() override
    {
        FinishPart();
        const bool written = !failed_ && Write();
        parts_.clear();
        return written;
    }

    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override
    {
        const DirtyFlags flags = state.state();
        // A clip change only marks the clip dirty. The next drawing compares the new clip with the
        // part's clip and decides whether a new part is needed.
        if (flags & (DirtyClipPath | DirtyClipRegion | DirtyClipEnabled))
            clipDirty_ = true;
        // With no part open there is nothing to update. StartPart copies the outer painter's whole
        // state when it opens the next part.
        if (!inner_)
            return;
        // The clip itself stays here: Qt's writer would drop it anyway.
        if (flags & DirtyPen)
            inner_->setPen(state.pen());
        if (flags & DirtyBrush)
            inner_->setBrush(state.brush());
        if (flags & DirtyBrushOrigin)
            inner_->setBrushOrigin(state.brushOrigin());
        if (flags & DirtyFont)
            inner_->setFont(state.font());
        if (flags & DirtyBackground)
            inner_->setBackground(state.backgroundBrush());
        if (flags & DirtyBackgroundMode)
            inner_->setBackgroundMode(state.backgroundMode());
        if (flags & DirtyTransform)
            inner_->setTransform(state.transform());
        if (flags & DirtyHints)
            inner_->setRenderHints(state.renderHints());
        if (flags & DirtyOpacity)
            inner_->setOpacity(state.opacity());
        if (flags & DirtyCompositionMode)
            inner_->setCompositionMode(state.compositionMode());
    }

    void drawRects(const QRect* rects, int count) override
    {
        if (QPainter* p = Target())
            p->drawRects(rects, count);
    }
    void drawRects(const QRectF* rects, int count) override
    {
        if (QPainter* p = Target())
            p->drawRects(rects, count);
    }
    void drawLines(const QLine* lines, int count) override
    {
        if (QPainter* p = Target())
            p->drawLines(lines, count);
    }
    void drawLines(const QLineF* lines, int count) override
    {
        if (QPainter* p = Target())
            p->drawLines(lines, count);
    }
    void drawEllipse(const QRectF& r) override
    {
        if (QPainter* p = Target())
            p->drawEllipse(r);
    }
    void drawEllipse(const QRect& r) override
    {
        if (QPainter* p = Target())
            p->drawEllipse(r);
    }
    void drawPath(const QPainterPath& path) override
    {
        if (QPainter* p = Target())
            p->drawPath(path);
    }
    void drawPoints(const QPointF* points, int count) override
    {
        if (QPainter* p = Target())
            p->drawPoints(points, count);
    }
    void drawPoints(const QPoint* points, int count) override
    {
        if (QPainter* p = Target())
            p->drawPoints(points, count);
    }
    // Both point types go through one template, so the fill rule chosen by the mode is handled in
    // a single place.
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override { Polygon(points, count, mode); }
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override { Polygon(points, count, mode); }
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override
    {
        if (QPainter* p = Target())
            p->drawPixmap(r, pm, sr);
    }
    void drawTiledPixmap(const QRectF& r, const QPixmap& pixmap, const QPointF& s) override
    {
        if (QPainter* p = Target())
            p->drawTiledPixmap(r, pixmap, s);
    }
    void drawImage(const QRectF& r, const QImage& pm, const QRectF& sr, Qt::ImageConversionFlags flags) override
    {
        if (QPainter* p = Target())
            p->drawImage(r, pm, sr, flags);
    }
    void drawTextItem(const QPointF& at, const QTextItem& textItem) override
    {
        QPainter* p = Target();
        if (!p)
            return;
        // The item's font is the one the text was laid out with.
        const QFont font = p->font();
        // The painter's own font is restored afterwards, so later drawing sees the state the outer
        // painter set.
        p->setFont(textItem.font());
        p->drawText(at, textItem.text());
        p->setFont(font);
    }

private:
    // A polygon in the mode the painter asked for, in whole or fractional pixels.
    template <typename Point>
    void Polygon(const Point* points, int count, PolygonDrawMode mode)
    {
        QPainter* p = Target();
        if (!p)
            return;
        // Polyline, convex and winding modes map to their QPainter calls. Any other mode, which
        // here means odd-even, fills with Qt::OddEvenFill.
        switch (mode) {
        case PolylineMode: p->drawPolyline(points, count); break;
        case ConvexMode: p->drawConvexPolygon(points, count); break;
        case WindingMode: p->drawPolygon(points, count, Qt::WindingFill); break;
        default: p->drawPolygon(points, count, Qt::OddEvenFill); break;
        }
    }
    // One finished part: its SVG bytes and the clip it was drawn under.
    struct Part {
        QByteArray svg;
        std::optional<QPainterPath> clip;   // in the picture's pixels; none: unclipped
    };

    // The painter of the part the next drawing belongs to.
    QPainter* Target()
    {
        // The clip is read again only when it is dirty or no part is open, so a run of drawing
        // under one clip stays in one part.
        if (clipDirty_ || !inner_) {
            clipDirty_ = false;
            std::optional<QPainterPath> clip;
            const QPainter* outer = painter();
            if (outer->hasClipping())
                clip = outer->combinedTransform().map(outer->clipPath());
            // A part that has drawn nothing yet takes the new clip, so a clip that changes twice
            // before any drawing does not leave an empty part behind.
            if (inner_ && clip != clip_) {
                if (drawn_)
                    FinishPart();
                else
                    clip_ = clip;
            }
            // This runs for the first drawing, and also after FinishPart above closed the previous
            // part.
            if (!inner_)
                StartPart(clip);
        }
        // Only a drawing that reaches a painter marks the part as used. If StartPart failed, the
        // drawing is dropped and null is returned.
        if (inner_)
            drawn_ = true;
        return inner_.get();
    }

    void StartPart(const std::optional<QPainterPath>& clip)
    {
        // Every part writes into its own memory buffer and has its own generator, so each part is
        // a complete SVG document of the full size.
        buffer_ = std::make_unique<QBuffer>();
        buffer_->open(QIODevice::WriteOnly);
        generator_.reset(newGenerator(size_, title_));
        generator_->setOutputDevice(buffer_.get());
        inner_ = std::make_unique<QPainter>();
        // If the painter cannot begin, the whole output is marked failed, and end() will then
        // write no file.
        if (!inner_->begin(generator_.get())) {
            failed_ = true;
            inner_.reset();
            return;
        }
        clip_ = clip;
        drawn_ = false;
        // The new part goes on in the state the painting is in.
        const QPainter* outer = painter();
        inner_->setRenderHints(outer->renderHints());
        inner_->setPen(outer->pen());
        inner_->setBrush(outer->brush());
        inner_->setBrushOrigin(outer->brushOrigin());
        inner_->setFont(outer->font());
        inner_->setBackground(outer->background());
        inner_->setBackgroundMode(outer->backgroundMode());
        inner_->setOpacity(outer->opacity());
        inner_->setCompositionMode(outer->compositionMode());
        // The combined transform, not only the world transform, keeps the part's drawing at the
        // same pixels as in the outer painting.
        inner_->setTransform(outer->combinedTransform());
    }

    void FinishPart()
    {
        if (!inner_)
            return;
        // Ending the inner painter completes that part's SVG document in the buffer.
        if (!inner_->end())
            failed_ = true;
        // A part with no drawing is discarded, so a clip change with nothing drawn under it adds
        // nothing to the file.
        if (drawn_)
            parts_.push_back({buffer_->data(), clip_});
        inner_.reset();
        generator_.reset();
        buffer_.reset();
        drawn_ = false;
    }

    // The parts' drawing one after another in one document; each part's own names (its
    // gradients) get the part's number, so that no two parts' names meet.
    bool Write()
    {
        // With no parts the loop below would have no root element to copy, so an empty generated
        // document is used in its place.
        if (parts_.empty()) {
            // Nothing drawn: an empty picture of the size asked for, as Qt's writer makes it.
            QBuffer empty;
            empty.open(QIODevice::WriteOnly);
            std::unique_ptr<QSvgGenerator> generator(newGenerator(size_, title_));
            generator->setOutputDevice(&empty);
            QPainter p;
            if (!p.begin(generator.get()) || !p.end())
                return false;
            parts_.push_back({empty.data(), std::nullopt});
        }
        QFile file(fileName_);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        QXmlStreamWriter out(&file);
        // The second argument writes standalone="no" in the XML declaration.
        out.writeStartDocument(QStringLiteral("1.0"), false);
        // Distinct clips in the order written; a clip's position here is the number in its "clip"
        // id, shared by every part with the same clip.
        std::vector<QPainterPath> clips;
        for (size_t i = 0; i < parts_.size(); ++i) {
            const Part& part = parts_[i];
            QXmlStreamReader in(part.svg);
            in.setNamespaceProcessing(false);
            // The prefix holds the part's number: part 2's ids start with "p2_".
            const QString prefix = QStringLiteral("p%1_").arg(i);
            int depth = 0;
            int skipUntil = -1;   // the depth whose end closes an element left out
            while (!in.atEnd()) {
                const QXmlStreamReader::TokenType token = in.readNext();
                if (token == QXmlStreamReader::StartElement) {
                    ++depth;
                    if (skipUntil >= 0)
                        continue;
                    const QString name = in.qualifiedName().toString();
                    // Each part's own svg root is left out. Only part 0's root is written, and the
                    // root is closed once after the loop.
                    if (depth == 1) {
                        if (i == 0)
                            WriteRoot(out, in.attributes());
                        continue;
                    }
                    // Only part 0 keeps its title and description; in later parts they are
                    // skipped, children included.
                    if (depth == 2 && i > 0 && (name == QLatin1String("title") || name == QLatin1String("desc"))) {
                        skipUntil = depth;
                        continue;
                    }
                    // The first drawing element of a part opens its clip group, so the group holds
                    // all of that part's drawing.
                    if (depth == 2 && name != QLatin1String("title") && name != QLatin1String("desc"))
                        OpenClip(out, part, clips);
                    out.writeStartElement(name);
                    for (const QXmlStreamAttribute& a : in.attributes())
                        out.writeAttribute(a.qualifiedName().toString(), Renamed(a, prefix));
                } else if (token == QXmlStreamReader::EndElement) {
                    if (skipUntil >= 0) {
                        if (depth == skipUntil)
                            skipUntil = -1;
                        --depth;
                        continue;
                    }
                    // Depth 1 is the part's own root, which was never opened in the output, so its
                    // end tag is not written.
                    if (depth > 1)
                        out.writeEndElement();
                    --depth;
                } else if (token == QXmlStreamReader::Characters && depth > 1 && skipUntil < 0) {
                    if (in.isCDATA())
                        out.writeCDATA(in.text().toString());
                    else
                        out.writeCharacters(in.text().toString());
                } else if (token == QXmlStreamReader::Comment && depth > 1 && skipUntil < 0) {
                    out.writeComment(in.text().toString());
                }
            }
            // A part whose SVG cannot be parsed makes the whole write fail, leaving a partly
            // written file.
            if (in.hasError())
                return false;
            // The clip group opened in OpenClip ends with its part, so the next part's clip does
            // not nest inside it.
            if (groupOpen_) {
                out.writeEndElement();
                groupOpen_ = false;
            }
        }
        out.writeEndElement();   // svg
        out.writeEndDocument();
        file.close();
        return !out.hasError() && file.error() == QFileDevice::NoError;
    }

    // The root of the joined file: Qt's, as SVG 1.1, the version that has clip paths (Qt's
    // writer says SVG Tiny 1.2, which has none).
    static void WriteRoot(QXmlStreamWriter& out, const QXmlStreamAttributes& attributes)
    {
        out.writeStartElement(QStringLiteral("svg"));
        bool hasNamespace = false;
        for (const QXmlStreamAttribute& a : attributes) {
            const QString name = a.qualifiedName().toString();
            // baseProfile is dropped because it names the Tiny profile that the rewritten version
            // no longer claims.
            if (name == QLatin1String("baseProfile"))
                continue;
            hasNamespace = hasNamespace || name == QLatin1String("xmlns");
            out.writeAttribute(name, name == QLatin1String("version") ? QStringLiteral("1.1") : a.value().toString());
        }
        // The default SVG namespace is added when the root lacks it, so viewers read the joined
        // file as SVG.
        if (!hasNamespace)
            out.writeAttribute(QStringLiteral("xmlns"), QStringLiteral("http://www.w3.org/2000/svg"));
    }

    // Before a part's first drawing element: its clip path (once for each distinct clip) and
    // the group clipped to it.
    void OpenClip(QXmlStreamWriter& out, const Part& part, std::vector<QPainterPath>& clips)
    {
        // Unclipped parts get no group, and a part opens its group only once.
        if (groupOpen_ || !part.clip)
            return;
        size_t index = 0;
        // Clips are compared as paths, so a part drawn again under an earlier clip reuses that
        // clip's id instead of writing the path a second time.
        while (index < clips.size() && clips[index] != *part.clip)
            ++index;
        // A new clip gets its clipPath element written at this point, before the first group that
        // uses it.
        if (index == clips.size()) {
            clips.push_back(*part.clip);
            out.writeStartElement(QStringLiteral("clipPath"));
            out.writeAttribute(QStringLiteral("id"), QStringLiteral("clip%1").arg(index));
            out.writeStartElement(QStringLiteral("path"));
            out.writeAttribute(QStringLiteral("clip-rule"),
                               part.clip->fillRule() == Qt::WindingFill ? QStringLiteral("nonzero") : QStringLiteral("evenodd"));
            out.writeAttribute(QStringLiteral("d"), pathData(*part.clip));
            out.writeEndElement();
            out.writeEndElement();
        }
        // The group is closed in Write when its part ends.
        out.writeStartElement(QStringLiteral("g"));
        out.writeAttribute(QStringLiteral("clip-path"), QStringLiteral("url(#clip%1)").arg(index));
        groupOpen_ = true;
    }

    static QString Renamed(const QXmlStreamAttribute& a, const QString& prefix)
    {
        QString value = a.value().toString();
        const QString name = a.qualifiedName().toString();
        // For example, with prefix "p1_" the id "g" becomes "p1_g", and the reference "#g" becomes
        // "#p1_g".
        if (name == QLatin1String("id"))
            return prefix + value;
        if ((name == QLatin1String("xlink:href") || name == QLatin1String("href")) && value.startsWith('#'))
            return '#' + prefix + value.mid(1);
        // Any other value has every "url(#" reference renamed, so fill="url(#g)" becomes
        // fill="url(#p1_g)" and still points into its own part.
        value.replace(QLatin1String("url(#"), QStringLiteral("url(#") + prefix);
        return value;
    }

    QString fileName_;
    QSize size_;
    QString title_;
    // Finished parts, in drawing order.
    std::vector<Part> parts_;
    std::unique_ptr<QBuffer> buffer_;
    std::unique_ptr<QSvgGenerator> generator_;
    std::unique_ptr<QPainter> inner_;
    // The clip of the open part, in device pixels; empty means the part is unclipped.
    std::optional<QPainterPath> clip_;
    bool clipDirty_ = true;
    // Whether the open part has received any drawing; FinishPart keeps only parts for which it is
    // set.
    bool drawn_ = false;
    bool failed_ = false;
    // Set only while Write runs: whether a clip group is open for the current part.
    bool groupOpen_ = false;
};

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// The reference generator is never painted on; it exists only to answer metric() for this device.
ClippedSvgDevice::ClippedSvgDevice(const QString& fileName, QSize size, const QString& title)
    : reference_(newGenerator(size, title)), engine_(std::make_unique<PartingEngine>(fileName, size, title))
{
}

ClippedSvgDevice::~ClippedSvgDevice() = default;

// Painters that begin on this device draw through the parting engine, not through QSvgGenerator's
// own engine.
QPaintEngine* ClippedSvgDevice::paintEngine() const { return engine_.get(); }

int ClippedSvgDevice::metric(PaintDeviceMetric metric) const
{
    const QSvgGenerator& r = *reference_;
    switch (metric) {
    case PdmWidth: return r.width();
    case PdmHeight: return r.height();
    case PdmWidthMM: return r.widthMM();
    case PdmHeightMM: return r.heightMM();
    case PdmNumColors: return r.colorCount();
    case PdmDepth: return r.depth();
    case PdmDpiX: return r.logicalDpiX();
    case PdmDpiY: return r.logicalDpiY();
    case PdmPhysicalDpiX: return r.physicalDpiX();
    case PdmPhysicalDpiY: return r.physicalDpiY();
    // The device pixel ratio metrics are whole numbers, so the generator's ratio is rounded, and
    // the scaled form is multiplied by Qt's scale factor before rounding.
    case PdmDevicePixelRatio: return qRound(r.devicePixelRatio());
    case PdmDevicePixelRatioScaled: return qRound(r.devicePixelRatio() * devicePixelRatioFScale());
    default: return QPaintDevice::metric(metric);
    }
}
