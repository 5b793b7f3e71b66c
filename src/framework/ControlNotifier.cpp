/*
 * Turns user actions on a dialog's Qt controls into the system's notifications for the control's
 * owner window. hook connects each control's Qt signals and installs this object as its event
 * filter, and both routes end in the same sends: notify for WM_COMMAND codes, SendScroll for
 * slider moves, a WM_NOTIFY callback for spin buttons, and WM_DRAWITEM from paint events of
 * owner-drawn buttons. Each send finds the control's CWnd through CWnd::FromHandle and the owner
 * through GetParent. When either is missing, or the owner has no widget, nothing is sent (except
 * that an owner-drawn button then receives WM_DRAWITEM itself).
 */
#include "framework/ControlNotifier.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>

#include "framework/CDC.h"
#include "framework/CWnd.h"
#include "framework/DlgComboBox.h"
#include "framework/DlgSpinButton.h"

namespace {

// Only buttons qualify; the type bits are cut from the style kept in the tavelo_style property,
// and a widget without that property reads as style 0.
bool isOwnerDrawn(QWidget* w)
{
    return qobject_cast<QAbstractButton*>(w) && (w->property("tavelo_style").toUInt() & BS_TYPEMASK) == BS_OWNERDRAW;
}

// The walk starts at w itself, so a widget counts as within itself; a null w gives false.
bool within(QWidget* w, QWidget* ancestor)
{
    for (; w; w = w->parentWidget())
        if (w == ancestor)
            return true;
    return false;
}

// Owner-drawn buttons paint from their own state: they hear of losing the focus, of being
// enabled or disabled, of new system colours and of their window's deactivation as the
// system's messages.
void forwardToOwnerDrawn(QWidget* w, QEvent* event)
{
    // A widget with no CWnd attached hears nothing.
    CWnd* c = CWnd::FromHandle(w);
    if (!c)
        return;
    switch (event->type()) {
    case QEvent::FocusOut: c->SendMessage(WM_KILLFOCUS); break;
    // wParam carries the state after the change: 1 now enabled, 0 now disabled.
    case QEvent::EnabledChange: c->SendMessage(WM_ENABLE, w->isEnabled() ? 1 : 0); break;
    case QEvent::ApplicationPaletteChange:
    case QEvent::PaletteChange: c->SendMessage(WM_SYSCOLORCHANGE); break;
    case QEvent::WindowDeactivate: c->SendMessage(WM_ACTIVATE, WA_INACTIVE); break;
    default: break;
    }
}

}  // namespace

ControlNotifier::ControlNotifier(QObject* parent) : QObject(parent) {}

// Any action not listed, for example SliderNoAction, falls to TB_THUMBPOSITION; SliderPageStepAdd,
// for example, gives TB_PAGEDOWN.
unsigned ControlNotifier::TrackbarCode(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: return TB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub: return TB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd: return TB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub: return TB_PAGEUP;
    case QAbstractSlider::SliderToMinimum: return TB_TOP;
    case QAbstractSlider::SliderToMaximum: return TB_BOTTOM;
    case QAbstractSlider::SliderMove: return TB_THUMBTRACK;
    default: return TB_THUMBPOSITION;
    }
}

void ControlNotifier::SendScroll(QSlider* s, unsigned code)
{
    CWnd* c = CWnd::FromHandle(s);
    CWnd* owner = c ? c->GetParent() : nullptr;
    // The low word of wParam is the code and the high word the position, so value 7 after a line
    // step down gives MAKEWPARAM(TB_LINEDOWN, 7); lParam is the slider's CWnd.
    if (owner && owner->m_hWnd)
        owner->SendMessage(s->orientation() == Qt::Horizontal ? WM_HSCROLL : WM_VSCROLL,
                           MAKEWPARAM(code, static_cast<unsigned>(s->value())), reinterpret_cast<LPARAM>(c));
}

void ControlNotifier::notify(QWidget* control, unsigned code)
{
    CWnd* c = CWnd::FromHandle(control);
    CWnd* owner = c ? c->GetParent() : nullptr;
    if (!owner || !owner->m_hWnd)
        return;
    // A button with id 1001 that is clicked sends WM_COMMAND with MAKEWPARAM(1001, BN_CLICKED) and
    // the button's CWnd as lParam.
    owner->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(c->GetDlgCtrlID()), code), reinterpret_cast<LPARAM>(c));
}

// Only the first matching branch applies, and widgets of any other type are left unhooked.
void ControlNotifier::hook(QWidget* w)
{
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        connect(b, &QAbstractButton::clicked, this, [this, b] { notify(b, BN_CLICKED); });
        b->installEventFilter(this);   // owner drawing, double clicks
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        connect(e, &QLineEdit::textChanged, this, [this, e] { notify(e, EN_CHANGE); });
        e->installEventFilter(this);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        connect(m, &QPlainTextEdit::textChanged, this, [this, m] { notify(m, EN_CHANGE); });
        m->installEventFilter(this);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        connect(c, &QComboBox::activated, this, [this, c] { notify(c, CBN_SELCHANGE); });
        // Only editable combo boxes have a line edit; filtering it lets eventFilter see focus
        // leaving the inner edit and report it as the combo's.
        if (c->lineEdit()) {
            connect(c->lineEdit(), &QLineEdit::textEdited, this, [this, c] { notify(c, CBN_EDITCHANGE); });
            c->lineEdit()->installEventFilter(this);
        }
        if (auto* d = dynamic_cast<DlgComboBox*>(c))
            d->onPopup = [this, c](bool open) { notify(c, open ? CBN_DROPDOWN : CBN_CLOSEUP); };
        c->installEventFilter(this);
    } else if (auto* l = qobject_cast<QListWidget*>(w)) {
        connect(l, &QListWidget::itemSelectionChanged, this, [this, l] {
            // While the list's tavelo_silent property is true, selection changes are not reported.
            if (!l->property("tavelo_silent").toBool())
                notify(l, LBN_SELCHANGE);
        });
        connect(l, &QListWidget::itemDoubleClicked, this, [this, l] { notify(l, LBN_DBLCLK); });
        l->installEventFilter(this);
    } else if (auto* s = qobject_cast<QSlider*>(w)) {
        connect(s, &QSlider::actionTriggered, this, [s](int action) {
            // The position is read once the action has moved the slider.
            QMetaObject::invokeMethod(s, [s, action] { SendScroll(s, TrackbarCode(action)); }, Qt::QueuedConnection);
        });
    } else if (qobject_cast<QLabel*>(w) && (w->property("tavelo_style").toUInt() & SS_NOTIFY)) {
        w->installEventFilter(this);   // a text or picture that answers clicks
    } else if (auto* spin = dynamic_cast<DlgSpinButton*>(w)) {
        // The callback's result is whether the owner's WM_NOTIFY handler returned nonzero; without
        // an owner it is false.
        spin->onDelta = [spin](int delta) {
            CWnd* c = CWnd::FromHandle(spin);
            CWnd* owner = c ? c->GetParent() : nullptr;
            if (!owner || !owner->m_hWnd)
                return false;
            // nm lives on this stack only for the SendMessage call, so a handler must not keep its
            // address.
            NMUPDOWN nm;
            nm.hdr.pWndFrom = c;
            nm.hdr.idFrom = c->GetDlgCtrlID();
            nm.hdr.code = UDN_DELTAPOS;
            nm.iPos = spin->pos;
            nm.iDelta = delta;
            return owner->SendMessage(WM_NOTIFY, static_cast<WPARAM>(nm.hdr.idFrom), reinterpret_cast<LPARAM>(&nm)) != 0;
        };
    }
}

// The struct is rebuilt on every paint, covering the whole widget, with state bits read from the
// button at that moment.
bool ControlNotifier::paintOwnerDrawn(QWidget* w)
{
    CWnd* c = CWnd::FromHandle(w);
    CWnd* owner = c ? c->GetParent() : nullptr;
    QPainter painter(w);
    CDC dc(&painter);
    // Reached only from the Paint case after isOwnerDrawn confirmed a QAbstractButton.
    auto* b = static_cast<QAbstractButton*>(w);
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = c ? static_cast<unsigned>(c->GetDlgCtrlID()) : 0;
    dis.itemAction = ODA_DRAWENTIRE;
    if (b->isDown())
        dis.itemState |= ODS_SELECTED;
    if (b->hasFocus())
        dis.itemState |= ODS_FOCUS;
    if (!b->isEnabled())
        dis.itemState |= ODS_DISABLED;
    if (auto* p = qobject_cast<QPushButton*>(b); p && p->isDefault())
        dis.itemState |= ODS_DEFAULT;
    dis.pWndItem = c;
    dis.pDC = &dc;
    dis.rcItem = CRect(0, 0, w->width(), w->height());
    // Without an owner, the button's own CWnd gets the message so that it can draw itself.
    if (owner && owner->m_hWnd)
        owner->SendMessage(WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    else if (c)
        c->SendMessage(WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    // Returning true consumes the paint event, so Qt's own button painting does not run.
    return true;
}

bool ControlNotifier::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return false;
    // This runs for every event before the switch, so owner-drawn buttons also get the focus,
    // enable, palette and deactivation messages.
    if (isOwnerDrawn(w))
        forwardToOwnerDrawn(w, event);
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave:
        // Buttons that light up under the mouse hear of it as the system's mouse messages.
        if (qobject_cast<QAbstractButton*>(w))
            if (CWnd* c = CWnd::FromHandle(w))
                c->SendMessage(event->type() == QEvent::Enter ? WM_MOUSEMOVE : WM_MOUSELEAVE);
        break;
    case QEvent::MouseButtonRelease:
        // The click counts only when the button is released inside the label, so dragging off it
        // cancels the click.
        if (qobject_cast<QLabel*>(w) && (w->property("tavelo_style").toUInt() & SS_NOTIFY) &&
            w->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
            notify(w, STN_CLICKED);
        break;
    case QEvent::Paint:
        if (isOwnerDrawn(w))
            return paintOwnerDrawn(w);
        break;
    case QEvent::FocusIn: {
        // Focus in a combo's inner edit is mapped to the combo, which is not an edit, so only
        // plain edits report EN_SETFOCUS.
        QWidget* control = qobject_cast<QComboBox*>(w->parentWidget()) ? w->parentWidget() : w;
        if (qobject_cast<QLineEdit*>(control) || qobject_cast<QPlainTextEdit*>(control))
            notify(control, EN_SETFOCUS);
        break;
    }
    case QEvent::FocusOut: {
        // The combo box's own edit field belongs to it: focus moving between them is no loss.
        QWidget* control = qobject_cast<QComboBox*>(w->parentWidget()) ? w->parentWidget() : w;
        // Focus lost to a popup, such as a combo's drop-down list, is not reported.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason)
            break;
        // focusWidget is already the new focus here; if it lies inside the control, for example
        // moving from the combo to its own edit, the control has not lost focus.
        if (within(QApplication::focusWidget(), control))
            break;
        if (qobject_cast<QComboBox*>(control))
            notify(control, CBN_KILLFOCUS);
        else if (qobject_cast<QLineEdit*>(control) || qobject_cast<QPlainTextEdit*>(control))
            notify(control, EN_KILLFOCUS);
        break;
    }
    default:
        break;
    }
    return false;
}
