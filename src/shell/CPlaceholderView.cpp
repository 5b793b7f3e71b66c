/*
 * Gives the plot window a plain white widget of at least 120 by 80 pixels. It counts changes of
 * the reference combo box (ID 33104) and reports one distinct address per plot as its visible
 * charts.
 */
#include "shell/CPlaceholderView.h"

#include <QPalette>
#include <QWidget>

BEGIN_MESSAGE_MAP(CPlaceholderView, CWnd)
    ON_CBN_SELCHANGE(33104, OnReferenceChange)
END_MESSAGE_MAP()

CPlaceholderView::CPlaceholderView() = default;

bool CPlaceholderView::Create()
{
    auto* w = new QWidget();
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::white);
    w->setPalette(p);
    w->setMinimumSize(120, 80);
    return Attach(w);
}

std::vector<const void*> CPlaceholderView::GetVisibleCharts() const
{
    // Each plot stands for its chart by an address inside the view, one per plot.
    std::vector<const void*> charts;
    // The addresses are consecutive bytes of this object, so they stay distinct and stable while
    // the view lives; with m_nPlots at zero or below, the list is empty.
    const char* base = reinterpret_cast<const char*>(this);
    for (int i = 0; i < m_nPlots; ++i)
        charts.push_back(base + i);
    return charts;
}

void CPlaceholderView::OnReferenceChange() { ++m_nReferenceChanges; }
