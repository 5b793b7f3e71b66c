/*
 * Writes a chart to a file whose format follows the path's lower-cased extension, rendering
 * through the widget's own save functions, a PCX encoder or an SVG device. Output goes to
 * "<path>.part" first and is renamed onto the path only when writing succeeded. A failure deletes
 * the partial file and reports through *message when one is given.
 */
#include "chart/ui/ChartPicture.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <filesystem>

#include "chart/PcxEncoder.h"
#include "chart/ui/ChartWidget.h"
#include "chart/ui/ClippedSvgDevice.h"

bool ChartPicture::Save(ChartWidget& chart, const CString& path, int width, int height, CString* message)
{
    const QString target = QString::fromUtf8(path.c_str());
    const QString ext = QFileInfo(target).suffix().toLower();
    // Either size at or below zero makes both sizes fall back to the widget's own.
    if (width <= 0 || height <= 0) {
        width = chart.width();
        height = chart.height();
    }
    // Written beside the target first, so a failed export leaves no half file.
    const QString temp = target + ".part";
    bool ok = false;
    // Rebuilt from the model first, so the file shows the model's current state.
    chart.Rebuild();
    if (ext == "png") {
        ok = chart.savePng(temp, width, height);
    } else if (ext == "jpg" || ext == "jpeg") {
        ok = chart.saveJpg(temp, width, height, 1.0, 100);
    } else if (ext == "bmp") {
        ok = chart.saveBmp(temp, width, height);
    } else if (ext == "pcx") {
        const QImage image = chart.toPixmap(width, height).toImage().convertToFormat(QImage::Format_RGB888);
        std::vector<std::uint8_t> rgb;
        // Rows are copied one by one, width times 3 bytes each, leaving out any padding a scan
        // line carries past its pixels.
        rgb.reserve(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()) * 3);
        for (int y = 0; y < image.height(); ++y) {
            const std::uint8_t* row = image.constScanLine(y);
            rgb.insert(rgb.end(), row, row + static_cast<std::size_t>(image.width()) * 3);
        }
        const std::string bytes = PcxEncoder::Encode(image.width(), image.height(), rgb);
        QFile file(temp);
        ok = !bytes.empty() && file.open(QIODevice::WriteOnly) &&
             file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
        file.close();
        // close() flushes, so checking the error afterwards also catches a write that failed only
        // then.
        ok = ok && file.error() == QFileDevice::NoError;
    } else if (ext == "pdf") {
        ok = chart.savePdf(temp, width, height);
    } else if (ext == "svg" || ext == "emf" || ext == "wmf") {
        // The curves stop at the plot area's frame here as they do on the screen, whatever
        // viewer shows the file.
        ClippedSvgDevice svg(temp, QSize(width, height), QStringLiteral("Tavelo chart"));
        QCPPainter painter;
        ok = painter.begin(&svg);
        if (ok) {
            chart.toPainter(&painter, width, height);
            ok = painter.end();
        }
    } else {
        // An unknown extension returns before any file is made, so nothing needs removing.
        if (message)
            *message = CString::Formatted("Unknown picture type: %s", path.c_str());
        return false;
    }
    std::error_code ec;
    const std::string tempPath = temp.toStdString();
    if (ok) {
        // Only a rename without error counts as success; the outcome of the removal below is not
        // checked.
        std::filesystem::rename(tempPath, path.str(), ec);
        ok = !ec;
    }
    if (!ok) {
        std::filesystem::remove(tempPath, ec);
        if (message)
            *message = CString::Formatted("The file %s\ncould not be written", path.c_str());
    }
    return ok;
}
