/*
 * Drives a QProgressBar behind m_hWnd; most calls do nothing and give 0 when that window is not
 * one. The step lives in a widget property and is 10 until SetStep stores one.
 */
#include "framework/CProgressCtrl.h"

#include <QProgressBar>

namespace {
QProgressBar* bar(QWidget* w) { return qobject_cast<QProgressBar*>(w); }
}

void CProgressCtrl::SetRange(int lower, int upper)
{
    if (QProgressBar* b = bar(m_hWnd))
        b->setRange(lower, upper);
}

void CProgressCtrl::GetRange(int& lower, int& upper) const
{
    QProgressBar* b = bar(m_hWnd);
    lower = b ? b->minimum() : 0;
    upper = b ? b->maximum() : 0;
}

int CProgressCtrl::SetPos(int pos)
{
    QProgressBar* b = bar(m_hWnd);
    if (!b)
        return 0;
    // A value below the range, as an unset bar reports, counts as the minimum; the new position is
    // clamped into the range.
    const int old = b->value() < b->minimum() ? b->minimum() : b->value();
    b->setValue(pos < b->minimum() ? b->minimum() : (pos > b->maximum() ? b->maximum() : pos));
    return old;
}

int CProgressCtrl::GetPos() const
{
    QProgressBar* b = bar(m_hWnd);
    return b ? (b->value() < b->minimum() ? b->minimum() : b->value()) : 0;
}

int CProgressCtrl::OffsetPos(int delta) { return SetPos(GetPos() + delta); }

int CProgressCtrl::SetStep(int step)
{
    if (!m_hWnd)
        return 0;
    const int old = m_hWnd->property("tavelo_step").isValid() ? m_hWnd->property("tavelo_step").toInt() : 10;
    m_hWnd->setProperty("tavelo_step", step);
    return old;
}

int CProgressCtrl::StepIt()
{
    QProgressBar* b = bar(m_hWnd);
    if (!b)
        return 0;
    const int step = b->property("tavelo_step").isValid() ? b->property("tavelo_step").toInt() : 10;
    int next = GetPos() + step;
    // Past the end the position wraps to the start, carrying the overshoot less one: with range 0
    // to 100 and step 10, position 95 gives 105, then 0+5-1=4.
    if (next > b->maximum())
        next = b->minimum() + (next - b->maximum()) - 1;
    return SetPos(next);
}
