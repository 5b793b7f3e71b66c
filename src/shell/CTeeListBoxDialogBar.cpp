/*
 * Lists the curves of the active chart in the current plot view in a Qt list widget, each row with
 * a check box and a colour swatch. Refresh rebuilds the rows from the chart's series and stores
 * each row's series index in the item. Ticking a row writes that series' active flag, and a double
 * click opens the colour dialog and rebuilds the list. Both handlers look up the chart again
 * through ListedChart each time, so they always act on the plot that is active now.
 */
#include "shell/CTeeListBoxDialogBar.h"

#include <QColor>
#include <QListWidget>
#include <QPixmap>

#include "chart/ChartModel.h"
#include "charts/CPlot.h"
#include "framework/AfxText.h"
#include "framework/CColorDialog.h"
#include "framework/CDialogTemplate.h"
#include "shell/IPlotView.h"
#include "view/CTaveloView.h"

namespace {
namespace TAVELO_UNITY_ID {

const CDialogTemplate::Registrar kTemplate(CDialogTemplate(CTeeListBoxDialogBar::IDD, "", {
    rc::LISTBOX(CTeeListBoxDialogBar::IDC_SERIES_LIST, 0, 28),
}, DS_CHILD));

// The row's series index in the chart.
constexpr int kSeriesRole = Qt::UserRole + 1;

// A COLORREF packs red in the low byte, then green and then blue, so 0x0000FF gives pure red and
// 0xFF0000 gives pure blue.
QColor FromColorRef(int c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

void CTeeListBoxDialogBar::SetView(CView* view)
{
    CInitDialogBar::SetView(view);
    // A view that is not a CTaveloView leaves m_pPlotView null. The list is then disabled, and
    // Refresh leaves it empty.
    m_pPlotView = dynamic_cast<CTaveloView*>(view);
    if (CWnd* list = GetDlgItem(IDC_SERIES_LIST))
        list->EnableWindow(m_pPlotView != nullptr);
    Refresh();
}

bool CTeeListBoxDialogBar::OnInitDialogBar()
{
    if (!CInitDialogBar::OnInitDialogBar())
        return false;
    CWnd* w = GetDlgItem(IDC_SERIES_LIST);
    auto* list = w ? qobject_cast<QListWidget*>(w->m_hWnd) : nullptr;
    if (!list)
        return false;
    // The list is the context object of both connections, so they are dropped together with the
    // list widget.
    QObject::connect(list, &QListWidget::itemChanged, list, [this](QListWidgetItem* item) { OnItemChanged(item); });
    QObject::connect(list, &QListWidget::itemDoubleClicked, list,
                     [list, this](QListWidgetItem* item) { PickColor(list->row(item)); });
    SetView(GetView());
    return true;
}

ChartModel* CTeeListBoxDialogBar::ListedChart() const
{
    CPlot* plot = m_pPlotView ? m_pPlotView->Plots().GetActivePlot() : nullptr;
    return plot ? &plot->Chart() : nullptr;
}

void CTeeListBoxDialogBar::Refresh()
{
    CWnd* w = GetDlgItem(IDC_SERIES_LIST);
    auto* list = w ? qobject_cast<QListWidget*>(w->m_hWnd) : nullptr;
    if (!list)
        return;
    // setCheckState and the other setters fire itemChanged while the rows are being built. The
    // flag makes OnItemChanged ignore those signals, so filling the list never changes a series.
    m_bFilling = true;
    list->clear();
    if (ChartModel* chart = ListedChart()) {
        for (int i = 0; i < chart->SeriesCount(); ++i) {
            const ChartSeries& s = *chart->Series(i);
            // Window lines and markers belong to the plot, not to the curves the user reads.
            if (!s.showInLegend || CPlot::IsAuxiliarySeriesName(s.name, false))
                continue;
            auto* item = new QListWidgetItem(AfxTextToQt(s.title), list);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(s.active ? Qt::Checked : Qt::Unchecked);
            QPixmap swatch(14, 14);
            swatch.fill(FromColorRef(s.color));
            item->setIcon(QIcon(swatch));
            // Some series are skipped, so a row number is not a series index. The index is stored
            // here, and both OnItemChanged and PickColor read it back from here.
            item->setData(kSeriesRole, i);
        }
    }
    m_bFilling = false;
}

void CTeeListBoxDialogBar::OnItemChanged(QListWidgetItem* item)
{
    ChartModel* chart = ListedChart();
    if (m_bFilling || !chart || !item)
        return;
    ChartSeries* s = chart->Series(item->data(kSeriesRole).toInt());
    if (!s)
        return;
    const bool on = item->checkState() == Qt::Checked;
    // itemChanged also fires for changes other than the check mark. Returning on an unchanged
    // state avoids a redraw and a needless modified check.
    if (s->active == on)
        return;
    s->active = on;
    chart->Invalidate();
    m_pPlotView->CheckSetupModified();
}

void CTeeListBoxDialogBar::PickColor(int row)
{
    CWnd* w = GetDlgItem(IDC_SERIES_LIST);
    auto* list = w ? qobject_cast<QListWidget*>(w->m_hWnd) : nullptr;
    ChartModel* chart = ListedChart();
    QListWidgetItem* item = list ? list->item(row) : nullptr;
    ChartSeries* s = chart && item ? chart->Series(item->data(kSeriesRole).toInt()) : nullptr;
    if (!s)
        return;
    CColorDialog dlg(static_cast<COLORREF>(s->color), 0, this);
    if (dlg.DoModal() != IDOK)
        return;
    s->color = static_cast<int>(dlg.GetColor());
    chart->Invalidate();
    // The list is rebuilt so that the row's swatch shows the new colour.
    Refresh();
}
