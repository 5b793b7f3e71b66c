/*
 * Turns a page-drawing callback into Qt printing: Print aims a printer with Setup and draws
 * straight to it, while Preview lets Qt's preview dialog repaint whenever it needs to. Both share
 * DrawPages, which measures the page once and gives each page its own CDC on one painter.
 */
#include "framework/CPrintJob.h"

#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {
void DrawPages(QPrinter& printer, QPainter& painter, int first, int last,
               const std::function<void(CDC& dc, const CRect& page, int pageNumber)>& drawPage)
{
    // In full-page mode the whole sheet is measured, otherwise the printable area; only its size
    // is passed on, as a rectangle starting at 0,0.
    const QRect r = printer.fullPage() ? printer.pageLayout().fullRectPixels(printer.resolution())
                                       : printer.pageLayout().paintRectPixels(printer.resolution());
    const CRect page(0, 0, r.width(), r.height());
    for (int n = first; n <= last; ++n) {
        // Every page after the first begins a new sheet: pages 2 to 4 draw 2, new sheet, 3, new
        // sheet, 4.
        if (n > first)
            printer.newPage();
        CDC dc(&painter);
        drawPage(dc, page, n);
    }
}
}  // namespace

void CPrintJob::Preview(const PrintAnswer& settings, int first, int last,
                        const std::function<void(CDC& dc, const CRect& page, int pageNumber)>& drawPage,
                        QWidget* parent)
{
    if (last < first)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(settings.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("printPreview"));
    // The dialog repaints on demand into its own printer, so the lambda opens a painter on that
    // target each time; exec blocks, which keeps the captured references alive.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
        QPainter painter;
        if (painter.begin(target)) {
            DrawPages(*target, painter, first, last, drawPage);
            painter.end();
        }
    });
    dialog.exec();
}

void CPrintJob::Setup(QPrinter& printer, const PrintAnswer& settings)
{
    if (!settings.outputFile.IsEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromUtf8(settings.outputFile.c_str()));
    } else if (!settings.printerName.IsEmpty()) {
        printer.setPrinterName(QString::fromUtf8(settings.printerName.c_str()));
    }
    printer.setPageOrientation(settings.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setCopyCount(std::max(1, settings.copies));
}

bool CPrintJob::Print(const PrintAnswer& settings, int first, int last,
                      const std::function<void(CDC& dc, const CRect& page, int pageNumber)>& drawPage,
                      bool fullPage)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(fullPage);
    Setup(printer, settings);
    if (last < first)
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    DrawPages(printer, painter, first, last, drawPage);
    return painter.end();
}
