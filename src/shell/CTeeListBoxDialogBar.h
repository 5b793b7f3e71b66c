#pragma once
// "List of Curves in Active Plot": the series of the active chart of the current plot view, one
// line each with its colour; unticking a line hides its curve, a double click picks its colour.
#include "framework/CInitDialogBar.h"

class CTaveloView;
class ChartModel;
class QListWidgetItem;

class CTeeListBoxDialogBar : public CInitDialogBar {
public:
    enum : int { IDD = 289, IDC_SERIES_LIST = 1299 };

    void SetView(CView* view) override;
    bool OnInitDialogBar() override;
    CTaveloView* GetPlotView() const { return m_pPlotView; }

    // Lists the active chart's curves again (after the active plot or its curves changed).
    void Refresh();
    // The chart listed, none without a view.
    ChartModel* ListedChart() const;
    // A double click on a line: the colour dialog for that curve.
    void PickColor(int row);

private:
    void OnItemChanged(QListWidgetItem* item);

    CTaveloView* m_pPlotView = nullptr;
    bool m_bFilling = false;
};
