/*
 * Passes QCustomPlot's draw call for this layerable to the stored function; with an empty function
 * nothing is painted, and no default antialiasing hint is applied.
 */
#include "chart/ui/PaintedLayerable.h"

#include <utility>

PaintedLayerable::PaintedLayerable(QCustomPlot* plot, const QString& layer, PaintFunction paint)
    : QCPLayerable(plot, layer), paint_(std::move(paint))
{
}

void PaintedLayerable::applyDefaultAntialiasingHint(QCPPainter* /*painter*/) const {}

void PaintedLayerable::draw(QCPPainter* painter)
{
    if (paint_)
        paint_(*painter);
}
