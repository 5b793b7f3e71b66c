/*
 * Forwards slider calls to a QSlider behind m_hWnd; every call does nothing or returns 0 when the
 * window is not a slider.
 */
#include "framework/CSliderCtrl.h"

#include <QSignalBlocker>
#include <QSlider>

namespace {
QSlider* slider(QWidget* w) { return qobject_cast<QSlider*>(w); }
}

void CSliderCtrl::SetRange(int minPos, int maxPos, bool)
{
    if (QSlider* s = slider(m_hWnd)) {
        // Signals are blocked, so a range change that moves the value does not emit valueChanged
        // as a user's move would.
        const QSignalBlocker block(s);
        s->setRange(minPos, maxPos);
    }
}

int CSliderCtrl::GetRangeMin() const { return slider(m_hWnd) ? slider(m_hWnd)->minimum() : 0; }
int CSliderCtrl::GetRangeMax() const { return slider(m_hWnd) ? slider(m_hWnd)->maximum() : 0; }

void CSliderCtrl::SetPos(int pos)
{
    if (QSlider* s = slider(m_hWnd)) {
        const QSignalBlocker block(s);
        s->setValue(pos);
    }
}

int CSliderCtrl::GetPos() const { return slider(m_hWnd) ? slider(m_hWnd)->value() : 0; }

void CSliderCtrl::SetTicFreq(int freq)
{
    if (QSlider* s = slider(m_hWnd)) {
        s->setTickInterval(freq);
        // Setting a frequency also turns tick marks on, drawn below the groove.
        s->setTickPosition(QSlider::TicksBelow);
    }
}

int CSliderCtrl::SetLineSize(int size)
{
    QSlider* s = slider(m_hWnd);
    if (!s)
        return 0;
    // Returns the previous step, as SetPageSize does.
    const int old = s->singleStep();
    s->setSingleStep(size);
    return old;
}

int CSliderCtrl::SetPageSize(int size)
{
    QSlider* s = slider(m_hWnd);
    if (!s)
        return 0;
    const int old = s->pageStep();
    s->setPageStep(size);
    return old;
}
