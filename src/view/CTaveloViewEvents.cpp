// The charts' legend, zoom, scroll, press and timer events, the splitter between the first two
// plots, and the ways a plot leaves the window: the clipboard, the printer and the chart control's
// own editor and export dialogs.
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFrame>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPicture>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "chart/ChartCanvas.h"
#include "chart/ui/ChartWidget.h"
#include "charts/CPlot.h"
#include "core/ui/CTaveloDoc.h"
#include "framework/CCmdUI.h"
#include "framework/CClipboard.h"
#include "framework/CFileDialog.h"
#include "framework/CPrintDialog.h"
#include "framework/CPrintJob.h"
#include "framework/CStatic.h"
#include "framework/CWinApp.h"
#include "platform/PromptService.h"
#include "view/CTaveloView.h"
#include "view/PlotDialogRegistry.h"
#include "view/PlotViewHost.h"

bool CTaveloView::s_bSplitterDragging = false;
int CTaveloView::s_splitterOffset = 0;
int CTaveloView::s_splitterLast = 0;
int CTaveloView::s_splitterBar = -1;

namespace {

constexpr unsigned kLeftButtonFlag = 0x0001;   // the left button is held (mouse message flags)
constexpr int kSplitterReach = 4;              // pixels either side of the frame edge
constexpr int kSplitterBarWidth = 5;
constexpr char kLegendQuestion[] =
    "Do you want to remove the legend from the plot?\n\nIt is recommended that you hide/show the legend from the "
    "Plot->Layout->Legend menu. You can also use the legend button found on the standard toolbar.";

std::vector<CString> SplitAtUnderscore(const CString& text)
{
    std::vector<CString> parts;
    int start = 0;
    for (;;) {
        const int us = text.Find('_', start);
        if (us < 0) {
            parts.push_back(text.Mid(start));
            return parts;
        }
        parts.push_back(text.Mid(start, us - start));
        start = us + 1;
    }
}

// Hands the view widget's pointer messages to the view as the window's own messages.
class PointerFilter : public QObject {
public:
    explicit PointerFilter(CTaveloView& view) : view_(view) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        QWidget* host = view_.m_hWnd;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!host || !widget)
            return false;
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: {
            auto* e = static_cast<QMouseEvent*>(event);
            const QPoint p = widget->mapTo(host, e->position().toPoint());
            unsigned flags = (e->buttons() & Qt::LeftButton) ? kLeftButtonFlag : 0;
            if (event->type() == QEvent::MouseMove)
                view_.OnMouseMove(flags, p.x(), p.y());
            else if (e->button() == Qt::LeftButton && event->type() == QEvent::MouseButtonPress)
                view_.OnLButtonDown(flags | kLeftButtonFlag, p.x(), p.y());
            else if (e->button() == Qt::LeftButton)
                view_.OnLButtonUp(flags, p.x(), p.y());
            return false;
        }
        case QEvent::ContextMenu: {
            auto* e = static_cast<QContextMenuEvent*>(event);
            view_.OnContextMenu(e->globalPos().x(), e->globalPos().y());
            return false;
        }
        default: return false;
        }
    }

private:
    CTaveloView& view_;
};

}  // namespace

// ---- chart events -----------------------------------------------------------------------------------

void CTaveloView::OnChartClickLegend(int id, int button, int, int, int)
{
    // A legend click is no right click on the plot: the release shows no popup.
    m_nDragCounter = 100;
    const int n = id - CPlotCollection::kFirstControlId;
    CPlot* clicked = m_plots->GetPlot(n);
    if (!clicked || n < 0 || n >= m_plots->GetCount())
        return;
    ChartModel& chart = clicked->Chart();
    if (button == ChartEvent::RightButton) {
        if (MessageBox(kLegendQuestion, nullptr, MB_YESNO) == IDYES) {
            chart.legend.visible = false;
            chart.Invalidate();
        }
        return;
    }
    if (button != ChartEvent::LeftButton)
        return;
    // The statistics curves (mean, minimum, maximum ...) follow the curves left visible.
    UpdatePlot(n);
    // The chart has toggled the entry already; the same channel follows in every other plot of
    // every window, so one measurement is hidden or shown everywhere at once.
    std::vector<std::pair<CString, bool>> clickedStates;
    for (int s = 0; s < chart.SeriesCount(); ++s)
        clickedStates.emplace_back(chart.Series(s)->name, chart.Series(s)->active);
    std::vector<CTaveloView*> views;
    if (CTaveloDoc* doc = GetTaveloDoc())
        for (PlotViewCalls* v : doc->GetViews())
            if (auto* view = dynamic_cast<CTaveloView*>(v))
                views.push_back(view);
    if (std::find(views.begin(), views.end(), this) == views.end())
        views.push_back(this);
    for (CTaveloView* view : views) {
        for (int p = 0; p < view->m_plots->GetCount(); ++p) {
            if ((view == this && p == n) || !view->IsPlotShown(p))
                continue;
            CPlot* plot = view->m_plots->GetPlot(p);
            ChartModel& other = plot->Chart();
            bool changed = false;
            for (int s = 0; s < other.SeriesCount(); ++s) {
                ChartSeries& series = *other.Series(s);
                const std::vector<CString> parts = SplitAtUnderscore(series.name);
                if (parts.size() < 2 || !plot->GetCurve(s).measurement)
                    continue;
                for (const auto& [name, active] : clickedStates) {
                    const std::vector<CString> theirs = SplitAtUnderscore(name);
                    if (theirs.size() >= 2 && theirs[1] == parts[1] && series.active != active) {
                        series.active = active;
                        changed = true;
                    }
                }
            }
            if (changed)
                other.Invalidate();
        }
    }
}

void CTaveloView::OnChartZoom(int) { MarkLayoutModified(); }

void CTaveloView::OnChartScroll(int id)
{
    // Scrolling a log axis may carry its minimum below what the axis can show: it stops at the
    // round value at or below the lowest positive value of the data.
    if (CPlot* plot = m_plots->GetPlot(id - CPlotCollection::kFirstControlId)) {
        ChartModel& chart = plot->Chart();
        ChartAxis& bottom = *chart.Axis(ChartAxis::Bottom);
        if (bottom.logarithmic) {
            double lowest = 0;
            for (int s = 0; s < chart.SeriesCount(); ++s) {
                const ChartSeries& series = *chart.Series(s);
                if (ChartModel::HorizontalAxisOf(series) != ChartAxis::Bottom)
                    continue;
                const ChartSeries::Extent& e = series.XExtent();
                if (e.anyPositive && (lowest <= 0 || e.minPositive < lowest))
                    lowest = e.minPositive;
            }
            if (lowest > 0 && bottom.minimum < lowest) {
                bottom.minimum = NextRoundAxisValue(lowest, false);
                chart.Invalidate();
            }
        }
    }
    MarkLayoutModified();
}

void CTaveloView::OnChartMouseDown(int id, int button, int shift, int, int)
{
    m_nDragCounter = 100;
    const int n = id - CPlotCollection::kFirstControlId;
    CPlot* plot = m_plots->GetPlot(n);
    if (!plot || n < 0 || n >= m_plots->GetCount())
        return;
    ActivatePlotUnderPointer(n);
    m_plots->SetActiveIndex(n);
    if (button == ChartEvent::RightButton) {
        // A right press starts counting ticks: a release before the first is a click (the popup).
        if (PlotViewHost::Current().ShowPopupOnRightClick()) {
            m_bCounting = true;
            m_bLayoutUpToDate = false;
            m_nDragCounter = 0;
            plot->GetChartCtrl().SetChartTimer(true, 200);
        }
    } else if (button == ChartEvent::LeftButton && shift == 0) {
        // The first cursor can be dragged from this press on.
        if (ChartTool* cursor = plot->Chart().Tool(plot->FindCursorTool(0)))
            cursor->active = true;
    }
}

void CTaveloView::OnChartTimer(int id)
{
    if (m_bCounting) {
        ++m_nDragCounter;
        return;
    }
    AnimateChart(id - CPlotCollection::kFirstControlId);
}

void CTaveloView::AnimateChart(int n)
{
    CPlot* plot = m_plots->GetPlot(n);
    if (!plot || n < 0 || n >= m_plots->GetCount())
        return;
    ChartModel::View3D& v = plot->Chart().view3D;
    const size_t i = static_cast<size_t>(n);
    // Each angle swings between its limits: past one the step turns round.
    v.rotation += m_rotationStep[i];
    if (v.rotation < 275 || v.rotation > 355)
        m_rotationStep[i] = -m_rotationStep[i];
    v.elevation += m_elevationStep[i];
    if (v.elevation < 275 || v.elevation > 355)
        m_elevationStep[i] = -m_elevationStep[i];
    v.tilt += m_tiltStep[i];
    if (v.tilt < 80 || v.tilt > 270)
        m_tiltStep[i] = -m_tiltStep[i];
    plot->Chart().Repaint();
}

// ---- the splitter ---------------------------------------------------------------------------------

int CTaveloView::SplitterPercent(int position, int total)
{
    // The bar keeps 8 pixels before it and 10 after it; a client with no room for that (18 pixels
    // or less, or none at all) cannot be split.
    if (total <= 18)
        return -1;
    const int p = std::clamp(position, 8, total - 10);
    return (p + 3) * 100 / total;
}

void CTaveloView::InstallPointerFilter()
{
    if (!m_hWnd)
        return;
    m_pointerFilter = std::make_unique<PointerFilter>(*this);
    m_hWnd->setMouseTracking(true);
    m_hWnd->installEventFilter(m_pointerFilter.get());
    if (m_pFrame && m_pFrame->m_hWnd) {
        // The gap between the plots is mostly the active plot's frame.
        m_pFrame->m_hWnd->setMouseTracking(true);
        m_pFrame->m_hWnd->installEventFilter(m_pointerFilter.get());
    }
}

void CTaveloView::OnMouseMove(unsigned flags, int x, int y)
{
    if (!m_hWnd)
        return;
    if (!(m_plotTypeDlg->IsResizeEnabled() || GetVisiblePlotCount() <= 2))
        return;
    const CRect frame = GetActiveFrameRect();
    CRect client;
    GetClientRect(&client);
    const bool sideBySide = m_plotTypeDlg->IsStacked();
    const int total = sideBySide ? client.Width() : client.Height();
    const int c = sideBySide ? x : y;
    const int active = m_plots->GetActiveIndex();
    int edge = 0;
    bool onSplitter = false;
    if (active == 1) {
        edge = sideBySide ? frame.left : frame.top;
        onSplitter = std::abs(edge - c) <= kSplitterReach;
    } else if (active == 0) {
        edge = sideBySide ? frame.right : frame.bottom;
        onSplitter = std::abs(edge - c) <= kSplitterReach;
    }
    QFrame* bar = m_hWnd->findChild<QFrame*>(QStringLiteral("splitterBar"), Qt::FindDirectChildrenOnly);
    auto placeBar = [&](int at) {
        if (!bar) {
            bar = new QFrame(m_hWnd);
            bar->setObjectName(QStringLiteral("splitterBar"));
            bar->setFrameShape(QFrame::Box);
            bar->setStyleSheet(QStringLiteral("QFrame#splitterBar { border: 1px dotted #404040; background: "
                                              "qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #a0a0a0, stop:1 "
                                              "#d0d0d0); }"));
            bar->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        if (sideBySide)
            bar->setGeometry(at, 0, kSplitterBarWidth, client.Height());
        else
            bar->setGeometry(0, at, client.Width(), kSplitterBarWidth);
        bar->show();
        bar->raise();
        s_splitterBar = at;
    };
    if (!onSplitter && !s_bSplitterDragging) {
        m_hWnd->unsetCursor();
        s_splitterLast = c;
        return;
    }
    if (onSplitter)
        m_hWnd->setCursor(sideBySide ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    const bool leftDown = (flags & kLeftButtonFlag) != 0;
    if (leftDown && !s_bSplitterDragging) {
        if (onSplitter) {
            s_bSplitterDragging = true;
            s_splitterOffset = edge - c - 2;
            if (m_pFrame && m_pFrame->m_hWnd)
                m_pFrame->m_hWnd->update();
            if (total > 18)
                placeBar(c + s_splitterOffset);
        }
    } else if (leftDown && s_bSplitterDragging) {
        if (total > 18)
            placeBar(std::clamp(c + s_splitterOffset, 8, total - 10));
    } else if (!leftDown && s_bSplitterDragging) {
        s_bSplitterDragging = false;
        if (bar)
            bar->hide();
        s_splitterBar = -1;
        const int percent = SplitterPercent(c + s_splitterOffset, total);
        if (percent >= 0) {
            m_plotTypeDlg->SetRatio(percent);
            ArrangePlots();
            m_hWnd->update();
        }
    }
    s_splitterLast = c;
}

void CTaveloView::OnLButtonDown(unsigned flags, int x, int y) { OnMouseMove(flags, x, y); }

void CTaveloView::OnLButtonUp(unsigned flags, int x, int y) { OnMouseMove(flags & ~kLeftButtonFlag, x, y); }

void CTaveloView::OnContextMenu(int screenX, int screenY) { SetPopupPosition(screenX, screenY); }

// ---- copy and print -------------------------------------------------------------------------------

void CTaveloView::SwapColorsForOutput(CPlot& plot, bool on)
{
    if (on && m_bWhiteBackground && !m_bColorsSwapped) {
        SwapChartColors(m_savedColors, plot.Chart(), true);
        m_bColorsSwapped = true;
    } else if (!on && m_bColorsSwapped) {
        SwapChartColors(m_savedColors, plot.Chart(), false);
        m_bColorsSwapped = false;
    }
}

bool CTaveloView::RenderActivePlot(int width, int height, QImage& image)
{
    CPlot* plot = m_plots->GetActivePlot();
    ChartWidget* chart = plot ? plot->GetChartCtrl().Widget() : nullptr;
    if (!chart)
        return false;
    image = chart->RenderImage(width, height);
    return !image.isNull();
}

void CTaveloView::OnUpdateEditCopy(CCmdUI* ui)
{
    CPlot* plot = m_plots->GetActivePlot();
    ui->Enable(plot && plot->GetChartCtrl().Widget());
}

void CTaveloView::OnEditCopy()
{
    CPlot* plot = m_plots->GetActivePlot();
    ChartWidget* chart = plot ? plot->GetChartCtrl().Widget() : nullptr;
    if (!chart)
        return;
    if (m_copyOptions.showBeforeCopy && RunDialog(IDD_COPY_PLOT_OPTIONS, 1) == IDCANCEL)
        return;
    // The picture is drawn at the asked size off screen: the window stays where it is.
    const int width = m_copyOptions.useDisplayedSize ? chart->width() : m_copyOptions.width;
    const int height = m_copyOptions.useDisplayedSize ? chart->height() : m_copyOptions.height;
    m_bCopying = true;
    SwapColorsForOutput(*plot, true);
    QImage image;
    const bool drawn = RenderActivePlot(width, height, image);
    SwapColorsForOutput(*plot, false);
    m_bCopying = false;
    chart->Rebuild();
    if (!drawn || !CClipboard::SetImage(image))
        MessageBox("The plot could not be copied to the clipboard.", nullptr, MB_OK | MB_ICONERROR);
}

bool CTaveloView::OnPreparePrinting(bool preview)
{
    if (preview)
        return true;
    CPrintDialog dlg(false, this);
    return dlg.DoModal() == IDOK;
}

void CTaveloView::OnUpdateFilePrint(CCmdUI* ui)
{
    CPlot* plot = m_plots->GetActivePlot();
    ui->Enable(plot && plot->GetChartCtrl().Widget());
}

namespace {

// The chart as a picture of its screen size, scaled onto the page keeping its proportions.
void DrawChartOnPage(ChartWidget& chart, CDC& dc, const CRect& page)
{
    const int w = std::max(1, chart.width()), h = std::max(1, chart.height());
    QPicture picture;
    {
        QCPPainter painter(&picture);
        chart.RenderTo(painter, w, h);
        painter.end();
    }
    QPainter* p = dc.GetPainter();
    // A picture plays back at the device's resolution over its own: that factor is taken out so
    // that the chart fills the page and no more.
    const double dpi = p->device() ? static_cast<double>(p->device()->logicalDpiX()) : picture.logicalDpiX();
    const double scale =
        std::min(page.Width() / double(w), page.Height() / double(h)) * picture.logicalDpiX() / dpi;
    p->save();
    p->translate(page.left, page.top);
    p->scale(scale, scale);
    p->drawPicture(0, 0, picture);
    p->restore();
}

}  // namespace

void CTaveloView::OnFilePrint()
{
    CPlot* plot = m_plots->GetActivePlot();
    ChartWidget* chart = plot ? plot->GetChartCtrl().Widget() : nullptr;
    if (!chart || !OnPreparePrinting(false))
        return;
    OnBeginPrinting();
    PlotViewHost& host = PlotViewHost::Current();
    host.SetPrintAllMode(true);
    SwapColorsForOutput(*plot, true);
    PrintAnswer settings;
    const CWinApp::PrinterSettings& printer = AfxGetApp()->m_printer;
    settings.printerName = printer.printerName;
    settings.outputFile = printer.outputFile;
    settings.landscape = printer.landscape;
    settings.copies = printer.copies;
    const bool printed =
        CPrintJob::Print(settings, 1, 1, [&](CDC& dc, const CRect& page, int) { DrawChartOnPage(*chart, dc, page); });
    SwapColorsForOutput(*plot, false);
    host.SetPrintAllMode(false);
    chart->Rebuild();
    if (!printed)
        MessageBox("The plot could not be printed.", nullptr, MB_OK | MB_ICONERROR);
}

void CTaveloView::OnFilePrintPreview()
{
    CPlot* plot = m_plots->GetActivePlot();
    ChartWidget* chart = plot ? plot->GetChartCtrl().Widget() : nullptr;
    if (!chart || !OnPreparePrinting(true))
        return;
    PlotViewHost& host = PlotViewHost::Current();
    host.SetPrintAllMode(true);
    SwapColorsForOutput(*plot, true);
    PrintAnswer settings;
    settings.landscape = AfxGetApp()->m_printer.landscape;
    CPrintJob::Preview(settings, 1, 1, [&](CDC& dc, const CRect& page, int) { DrawChartOnPage(*chart, dc, page); },
                       m_hWnd);
    SwapColorsForOutput(*plot, false);
    host.SetPrintAllMode(false);
    chart->Rebuild();
}

// ---- the chart control's editor and export --------------------------------------------------------

void CTaveloView::OnUpdatePlotLayoutEdit(CCmdUI* ui)
{
    if (!m_plots->GetActivePlot())
        ui->Enable(false);
    else
        EnableIfDialog(ui, 32802);
}

void CTaveloView::OnPlotLayoutEdit()
{
    CPlot* plot = m_plots->GetActivePlot();
    if (!plot)
        return;
    const int n = m_plots->GetActiveIndex();
    ChartModel& chart = plot->Chart();
    // What the steps around the editor touch, so that Cancel leaves the chart as it was to the
    // byte: the editor edits copies, but showing the user's grid lines and minor ticks changes the
    // axes themselves.
    std::array<ChartAxis, 5> axesBefore;
    for (int a = 1; a <= 5; ++a)
        axesBefore[static_cast<size_t>(a - 1)] = *chart.Axis(a);
    // The editor shows the grid lines and minor ticks as the user set them, not as a log axis or
    // a hidden grid made them.
    RestoreGridlines(n);
    RestoreMinorTickCounts(n);
    if (RunDialog(32802, n) != IDOK) {
        for (int a = 1; a <= 5; ++a)
            *chart.Axis(a) = axesBefore[static_cast<size_t>(a - 1)];
        chart.Invalidate();
        return;
    }
    plot->SyncCurveMap();
    SaveMinorTickCounts(n);
    SetLogAxisMinorTicks(n);
    SaveGridlines(n);
    RestoreGridlines(n);
    if (n < static_cast<int>(m_gridLines.size()) && !m_gridLines[static_cast<size_t>(n)])
        HideGridlines(n);
    chart.Invalidate();
    MarkLayoutModified();
}

void CTaveloView::OnUpdateEditExportPlot(CCmdUI* ui)
{
    if (!m_plots->GetActivePlot())
        ui->Enable(false);
    else
        EnableIfDialog(ui, 33075);
}

void CTaveloView::OnEditExportPlot()
{
    CPlot* plot = m_plots->GetActivePlot();
    if (!plot)
        return;
    m_bCopying = true;
    SwapColorsForOutput(*plot, true);
    RunDialog(33075, m_plots->GetActiveIndex());
    SwapColorsForOutput(*plot, false);
    m_bCopying = false;
}

void CTaveloView::OnUpdateSavePlotToFile(CCmdUI* ui) { ui->Enable(m_plots->GetActivePlot() != nullptr); }

void CTaveloView::OnSavePlotToFile()
{
    CPlot* plot = m_plots->GetActivePlot();
    if (!plot)
        return;
    CFileDialog dlg(false, "tee", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Plot files(*.tee)|*.tee||", this);
    if (dlg.DoModal() != IDOK)
        return;
    // The chart file with its data, as the chart itself writes it; a failed write says so.
    plot->SaveChartFile(dlg.GetPathName(), true);
}

// ---- after drawing --------------------------------------------------------------------------------

void CTaveloView::DrawNameStamp(int n, ChartCanvas& canvas)
{
    CPlot* plot = m_plots->GetPlot(n);
    if (!plot || n < 0 || n >= m_plots->GetCount())
        return;
    const ChartModel& chart = plot->Chart();
    const ChartModel::Rect& r = chart.PlotRect();
    if (r.right - r.left < 40 || r.bottom - r.top < 20)
        return;
    // Dark on a light wall, light on a dark one (colours are 0xBBGGRR).
    const auto wallIt = chart.wallColor.find(2);
    const int wall = wallIt != chart.wallColor.end() ? wallIt->second : 0xFFFFFF;
    const int luminance = (299 * (wall & 0xFF) + 587 * ((wall >> 8) & 0xFF) + 114 * ((wall >> 16) & 0xFF)) / 1000;
    canvas.SetFont("Arial", 8, luminance < 128 ? 0xFFFFFF : 0x000000);
    canvas.TextOut(r.right - 4, r.top + 2, "Tavelo", ChartCanvas::AlignRight);
}
