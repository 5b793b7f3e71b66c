/*
 * Keeps the model, widget and sink linked: the sink is remembered so it reaches a widget bound
 * later, and the destructor detaches both from the widget.
 */
#include "chart/ui/CChartCtrl.h"

CChartCtrl::~CChartCtrl()
{
    if (m_widget) {
        m_widget->SetEventSink(nullptr);
        m_widget->SetModel(nullptr);
    }
    m_model.onRepaint = nullptr;
}

void CChartCtrl::SetEventSink(ChartEventSink* sink)
{
    m_sink = sink;
    if (m_widget)
        m_widget->SetEventSink(sink);
}

void CChartCtrl::SetChartTimer(bool on, int intervalMs)
{
    if (m_widget)
        m_widget->SetTimerEnabled(on, intervalMs);
}

void CChartCtrl::PreSubclassWindow()
{
    m_widget = dynamic_cast<ChartWidget*>(m_hWnd);
    if (m_widget) {
        m_widget->SetModel(&m_model);
        m_widget->SetEventSink(m_sink);
    }
}
