/*
 * A preview widget that lays several ChartWidgets on one sheet, with static helpers for the sheet
 * size and for printing. The preview's paint handler and Print both go through DrawCharts.
 * DrawCharts gives each chart the rectangle its model's margins leave, records the chart into a
 * QPicture at a size grown by its detail setting, and plays that back scaled to fit. A static
 * initializer registers the panel as a control class for dialog templates.
 */
#include "chart/ui/ChartPrintPanel.h"

#include <QPainter>
#include <QPicture>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <qcustomplot.h>

#include "chart/ui/ChartWidget.h"
#include "framework/CDialogTemplate.h"
#include "framework/CPrintJob.h"

namespace {
namespace TAVELO_UNITY_ID {

QWidget* makePanel(QWidget* parent) { return new ChartPrintPanel(parent); }

const bool kRegistered = [] {
    CDialogTemplate::RegisterControlClass(ChartPrintPanel::kWindowClass, &makePanel);
    return true;
}();

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// Only touches kRegistered; the registration happens when that constant is initialized.
void ChartPrintPanel::RegisterWindowClass() { (void)kRegistered; }

ChartPrintPanel::ChartPrintPanel(QWidget* parent) : QWidget(parent), printer_(new QPrinter(QPrinter::HighResolution))
{
    // Full page makes the page rectangle the whole sheet, which the margins in DrawCharts are
    // percentages of.
    printer_->setFullPage(true);
    preview_ = new QPrintPreviewWidget(printer_, this);
    preview_->setObjectName(QStringLiteral("chartPrintPreview"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(preview_);
    setMinimumSize(320, 240);
    connect(preview_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* target) {
        QPainter painter;
        if (!painter.begin(target))
            return;
        const QRect r = target->pageLayout().fullRectPixels(target->resolution());
        CDC dc(&painter);
        DrawCharts(charts_, dc, CRect(0, 0, r.width(), r.height()));
        painter.end();
    });
}

ChartPrintPanel::~ChartPrintPanel()
{
    // The preview is deleted before the printer it was made with.
    delete preview_;
    delete printer_;
}

void ChartPrintPanel::Repaint() { preview_->updatePreview(); }

void ChartPrintPanel::SetLandscape(bool landscape)
{
    printer_->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    preview_->updatePreview();
}

void ChartPrintPanel::PageSize(const PrintAnswer& settings, double& width, double& height)
{
    QPrinter printer(QPrinter::HighResolution);
    // The printer name is applied only when not printing to a file; otherwise the sheet comes from
    // a QPrinter left at its defaults.
    if (!settings.printerName.IsEmpty() && settings.outputFile.IsEmpty())
        printer.setPrinterName(QString::fromUtf8(settings.printerName.c_str()));
    printer.setPageOrientation(settings.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    const QRectF r = printer.pageLayout().fullRect(QPageLayout::Point);
    width = r.width();
    height = r.height();
}

bool ChartPrintPanel::Print(const PrintAnswer& settings) const
{
    // The print lambda draws from this copy of the chart list.
    const std::vector<ChartWidget*> charts = charts_;
    return CPrintJob::Print(
        settings, 1, 1, [&](CDC& dc, const CRect& page, int) { DrawCharts(charts, dc, page); }, true);
}

void ChartPrintPanel::DrawCharts(const std::vector<ChartWidget*>& charts, CDC& dc, const CRect& page)
{
    QPainter* p = dc.GetPainter();
    for (ChartWidget* chart : charts) {
        if (!chart)
            continue;
        const ChartModel::Printer& m = chart->Model().printer;
        // Margins are percentages of the page: on a page 1000 wide, marginLeft 10 and marginRight
        // 20 give left 100 and right 800.
        const double left = page.left + page.Width() * m.marginLeft / 100.0;
        const double top = page.top + page.Height() * m.marginTop / 100.0;
        const double right = page.left + page.Width() * (100 - m.marginRight) / 100.0;
        const double bottom = page.top + page.Height() * (100 - m.marginBottom) / 100.0;
        // A chart squeezed to nothing (or never laid out) has no page of its own.
        if (right - left < 1.0 || bottom - top < 1.0 || chart->width() < 1 || chart->height() < 1)
            continue;
        // Clamping detail to [-100, 100] gives a factor from 0.25 to 4. Detail 50 draws a 400×300
        // chart at 800×600, so after fitting, its text comes out smaller on paper.
        const double grow = std::pow(2.0, std::clamp(m.detail, -100, 100) / 50.0);
        const int w = std::max(1, static_cast<int>(std::lround(chart->width() * grow)));
        const int h = std::max(1, static_cast<int>(std::lround(chart->height() * grow)));
        QPicture picture;
        {
            QCPPainter painter(&picture);
            chart->RenderTo(painter, w, h);
            painter.end();
        }
        // A picture plays back at the device's resolution over its own: that factor is taken out
        // so that the chart fills its rectangle and no more.
        const double dpi = p->device() ? static_cast<double>(p->device()->logicalDpiX()) : picture.logicalDpiX();
        // A 700×500 rectangle and an 800×600 picture fit at 0.833, the smaller of 0.875 and 0.833,
        // times the picture's dpi over the device's.
        const double scale = std::min((right - left) / w, (bottom - top) / h) * picture.logicalDpiX() / dpi;
        // save and restore keep one chart's translation and scale from carrying over to the next.
        p->save();
        p->translate(left, top);
        p->scale(scale, scale);
        p->drawPicture(0, 0, picture);
        p->restore();
    }
}
