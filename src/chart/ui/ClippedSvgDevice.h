#pragma once
// An SVG file that keeps what the painter clipped away out of the picture. Qt's SVG writer drops
// every clip: a curve that runs past its plot area would run over the axes, their labels and
// titles in any viewer, although the same chart on the screen or in a PNG stops at the frame.
// This device hands the painting on to Qt's writer in parts, a new part wherever the painter's
// clip changes, and joins the parts into one file, each part inside a group clipped (SVG 1.1
// clipPath) to the clip it was painted under. The file is written when the painter ends, whose
// end() then says whether it was.
#include <QPaintDevice>
#include <QSize>
#include <QString>
#include <memory>

class QPaintEngine;
class QSvgGenerator;

class ClippedSvgDevice : public QPaintDevice {
public:
    // size: the picture in pixels, which are also the file's user units.
    ClippedSvgDevice(const QString& fileName, QSize size, const QString& title);
    ~ClippedSvgDevice() override;

    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    // Qt's writer as the parts are made: the device measures as they do, so that the text laid
    // out here has the size they write.
    std::unique_ptr<QSvgGenerator> reference_;
    std::unique_ptr<QPaintEngine> engine_;
};
