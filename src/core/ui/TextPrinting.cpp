#include "core/ui/TextPrinting.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QRect>
#include <QString>
#include <cmath>

#include "framework/AfxText.h"
#include "framework/CPrintDialog.h"
#include "framework/CPrintJob.h"

namespace {

constexpr int kTextFlags = Qt::TextWordWrap | Qt::TextExpandTabs | Qt::AlignLeft | Qt::AlignTop;

}  // namespace

std::vector<int> PaginateText(const QString& text, const QFont& font, const QRect& page, QPaintDevice* device)
{
    std::vector<int> starts;
    const QFontMetrics fm(font, device);
    auto fits = [&](int start, int count) {
        return fm.boundingRect(page, kTextFlags, text.mid(start, count)).height() <= page.height();
    };
    int start = 0;
    while (start < text.size()) {
        starts.push_back(start);
        const int left = static_cast<int>(text.size()) - start;
        // The fitting count grows with the text, so the largest one is found by halving rather
        // than by adding one character at a time.
        int lo = 1, hi = left;
        if (fits(start, hi)) {
            lo = hi;
        } else {
            while (hi - lo > 1) {
                const int mid = lo + (hi - lo) / 2;
                (fits(start, mid) ? lo : hi) = mid;
            }
        }
        start += lo;
    }
    return starts;
}

void PrintText(const CString& text, int length, int pointSize, const CString& documentName)
{
    // The printer is asked for as every print is (the prompt service's print dialog), so that
    // the choice, a printer or a PDF file, is remembered with the others.
    CPrintDialog dialog(false);
    if (dialog.DoModal() != IDOK)
        return;
    QPrinter printer(QPrinter::HighResolution);
    CPrintJob::Setup(printer, dialog.m_answer);

    printer.setDocName(AfxTextToQt(documentName));
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pointSize * printer.logicalDpiY() / 72.0))));
    painter.setFont(font);
    painter.setBackgroundMode(Qt::OpaqueMode);
    const QRect page(0, 0, printer.width(), printer.height());
    const QString all = AfxTextToQt(text.Left(length < 0 ? 0 : length));
    const std::vector<int> starts = PaginateText(all, font, page, &printer);
    for (size_t k = 0; k < starts.size(); ++k) {
        const int end = k + 1 < starts.size() ? starts[k + 1] : static_cast<int>(all.size());
        painter.drawText(page, kTextFlags, all.mid(starts[k], end - starts[k]));
        if (k + 1 < starts.size() && !printer.newPage()) {
            printer.abort();
            return;
        }
    }
    painter.end();
}
