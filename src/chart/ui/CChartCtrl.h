#pragma once
// The chart control as a window of its dialog: owns the chart model, so a plot works before (and
// without) a widget; bound to a ChartWidget by DDX_Control, it hands the widget its model to draw
// and its event sink.
#include <QPointer>

#include "chart/ChartModel.h"
#include "chart/ui/ChartWidget.h"
#include "framework/CWnd.h"

class ChartEventSink;

class CChartCtrl : public CWnd {
public:
    CChartCtrl() = default;
    ~CChartCtrl() override;

    ChartModel& Model() { return m_model; }
    const ChartModel& Model() const { return m_model; }
    ChartWidget* Widget() const { return m_widget.data(); }
    void SetEventSink(ChartEventSink* sink);
    // The chart's timer (its timer event); nothing without a widget.
    void SetChartTimer(bool on, int intervalMs);

protected:
    void PreSubclassWindow() override;

private:
    ChartModel m_model;
    QPointer<ChartWidget> m_widget;
    ChartEventSink* m_sink = nullptr;
};
