#include "framework/CPrintJob.h"

#include <QPainter>
#include <QPrinter>

bool CPrintJob::Print(const PrintAnswer& settings, int first, int last,
                      const std::function<void(CDC& dc, const CRect& page, int pageNumber)>& drawPage)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!settings.outputFile.IsEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromUtf8(settings.outputFile.c_str()));
    } else if (!settings.printerName.IsEmpty()) {
        printer.setPrinterName(QString::fromUtf8(settings.printerName.c_str()));
    }
    printer.setPageOrientation(settings.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setCopyCount(std::max(1, settings.copies));
    if (last < first)
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect r = printer.pageLayout().paintRectPixels(printer.resolution());
    const CRect page(0, 0, r.width(), r.height());
    for (int n = first; n <= last; ++n) {
        if (n > first)
            printer.newPage();
        CDC dc(&painter);
        drawPage(dc, page, n);
    }
    return painter.end();
}
