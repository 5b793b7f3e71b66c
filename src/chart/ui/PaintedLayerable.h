#pragma once
// Drawing of the chart's own on one of QCustomPlot's layers: what it paints lies below the
// layers above it, in the window and in every picture QCustomPlot renders. The waterfall's
// slices go here, under the axes, so that the axes' lines and ticks stay on top of them.
#include <qcustomplot.h>

#include <functional>

class PaintedLayerable : public QCPLayerable {
public:
    using PaintFunction = std::function<void(QCPPainter&)>;
    PaintedLayerable(QCustomPlot* plot, const QString& layer, PaintFunction paint);

protected:
    // The function sets the render hints it needs.
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    void draw(QCPPainter* painter) override;

private:
    PaintFunction paint_;
};
