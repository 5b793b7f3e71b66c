/*
 * Sends the button's check and style calls through SendMessage so that they reach DefWindowProc,
 * which maps them onto the Qt button. Check boxes get three states and other checkable buttons get
 * on or off. GetState adds pushed and focus bits read from the widget. Owner-drawn buttons paint
 * when WM_DRAWITEM arrives as a child notification.
 */
#include "framework/CButton.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>

int CButton::GetCheck() const
{
    // SendMessage is not const, hence the cast. The answer is a BST_* check value.
    return static_cast<int>(const_cast<CButton*>(this)->SendMessage(BM_GETCHECK));
}

void CButton::SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }

unsigned CButton::GetButtonStyle() const { return GetStyle() & 0xFFFF; }

void CButton::SetButtonStyle(unsigned style, bool redraw) { SendMessage(BM_SETSTYLE, style, redraw ? 1 : 0); }

unsigned CButton::GetState() const
{
    auto* b = qobject_cast<QAbstractButton*>(m_hWnd);
    // Only the low two bits carry the check state, which leaves room to or in pushed (0x4) and
    // focus (0x8). For example, a checked button held down gives 1|4 = 5.
    unsigned state = static_cast<unsigned>(GetCheck()) & 0x3;
    if (b && b->isDown())
        state |= BST_PUSHED;
    if (b && b->hasFocus())
        state |= BST_FOCUS;
    return state;
}

void CButton::SetState(bool pushed)
{
    if (auto* b = qobject_cast<QAbstractButton*>(m_hWnd))
        b->setDown(pushed);
}

void CButton::DrawItem(DRAWITEMSTRUCT*) {}

bool CButton::OnChildNotify(unsigned message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        return true;
    }
    return CWnd::OnChildNotify(message, wParam, lParam, result);
}

LRESULT CButton::DefWindowProc(unsigned message, WPARAM wParam, LPARAM lParam)
{
    auto* b = qobject_cast<QAbstractButton*>(m_hWnd);
    switch (message) {
    case BM_GETCHECK:
        if (auto* c = qobject_cast<QCheckBox*>(b))
            return c->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE : (c->isChecked() ? BST_CHECKED : BST_UNCHECKED);
        return b && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
        if (auto* c = qobject_cast<QCheckBox*>(b))
            c->setCheckState(wParam == BST_INDETERMINATE ? Qt::PartiallyChecked : (wParam ? Qt::Checked : Qt::Unchecked));
        else if (b && b->isCheckable()) {
            const bool exclusive = b->autoExclusive();
            b->setAutoExclusive(false);   // a radio button may be cleared on its own
            b->setChecked(wParam != 0);
            b->setAutoExclusive(exclusive);
        }
        return 0;
    case BM_SETSTYLE: {
        // Replaces the low 16 style bits. Only a push button's default look follows
        // BS_DEFPUSHBUTTON, and a nonzero lParam repaints the button.
        ModifyStyle(0xFFFF, static_cast<unsigned>(wParam) & 0xFFFF);
        if (auto* p = qobject_cast<QPushButton*>(b))
            p->setDefault((static_cast<unsigned>(wParam) & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        if (lParam)
            Invalidate();
        return 0;
    }
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}
