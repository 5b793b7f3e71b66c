#pragma once
// The chart canvas over a QPainter (after-draw handlers and the 3-D painters draw through it).
#include <QColor>
#include <QRectF>
#include <vector>

#include "chart/ChartCanvas.h"

class QPainter;

class QPainterCanvas : public ChartCanvas {
public:
    explicit QPainterCanvas(QPainter& painter) : painter_(painter) {}
    void SetPen(int color, int width, int style) override;
    void Line(int x1, int y1, int x2, int y2) override;
    void SetFont(const CString& family, int pointSize, int color) override;
    void TextOut(int x, int y, const CString& text, int align) override;
    QPainter& Painter() { return painter_; }
    // Where each text drawn from now on stands (nullptr: nowhere).
    void RecordTexts(std::vector<QRectF>* boxes) { texts_ = boxes; }

    static QColor Color(int bgr);
    static Qt::PenStyle PenStyle(int style);

private:
    QPainter& painter_;
    QColor textColor_{Qt::black};
    std::vector<QRectF>* texts_ = nullptr;
};
