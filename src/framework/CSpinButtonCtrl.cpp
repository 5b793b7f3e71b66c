/*
 * Reads and writes the range and position fields of a DlgSpinButton behind m_hWnd; without one,
 * calls do nothing and give 0.
 */
#include "framework/CSpinButtonCtrl.h"

#include "framework/DlgSpinButton.h"

namespace {
DlgSpinButton* spin(QWidget* w) { return dynamic_cast<DlgSpinButton*>(w); }
}

void CSpinButtonCtrl::SetRange(int lower, int upper)
{
    if (DlgSpinButton* s = spin(m_hWnd)) {
        s->lower = lower;
        s->upper = upper;
    }
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const
{
    DlgSpinButton* s = spin(m_hWnd);
    lower = s ? s->lower : 0;
    upper = s ? s->upper : 0;
}

int CSpinButtonCtrl::SetPos(int pos)
{
    DlgSpinButton* s = spin(m_hWnd);
    if (!s)
        return 0;
    const int old = s->pos;
    // The range may run downward, so the bounds are ordered before clamping: with range 100 to 0,
    // a position of 150 stores 100.
    const int lo = s->lower < s->upper ? s->lower : s->upper;
    const int hi = s->lower < s->upper ? s->upper : s->lower;
    s->pos = pos < lo ? lo : (pos > hi ? hi : pos);
    return old;
}

int CSpinButtonCtrl::GetPos() const
{
    DlgSpinButton* s = spin(m_hWnd);
    return s ? s->pos : 0;
}
