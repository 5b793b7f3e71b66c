/*
 * Reads numbers from dialog controls and shortens dialog windows or moves them back onto the
 * screen. The two resize functions set the More/Less check and take the lower edge of an anchor
 * control or reference window from GetWindowRect. cutDialogBelow compares that edge with each
 * child control's global top, hides or restores controls, and lets the dialog's layout set the
 * height.
 */
#include "core/ui/WindowUtilities.h"

#include <QGuiApplication>
#include <QLayout>
#include <QVariant>
#include <QScreen>
#include <QWidget>
#include <cctype>
#include <climits>

#include "platform/AfxNumbers.h"
#include "framework/CButton.h"
#include "framework/CWnd.h"

namespace {

const char* skipBlanks(const char* p)
{
    while (*p && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    return p;
}

// Dialogs here are sized by their layouts, which keep them as large as the controls they show,
// so the dialog's bottom is moved by hiding the controls that begin below it (and showing again
// those that this hid, once they are above it). Controls hidden for other reasons stay hidden.
void cutDialogBelow(CWnd* dialog, int screenBottom)
{
    QWidget* d = dialog->GetSafeHwnd();
    if (!d)
        return;
    if (d->layout())
        d->layout()->activate();   // a dialog not shown yet has its controls placed first
    // The property marks only the controls hidden here. A later, lower bottom then shows those
    // again and leaves controls hidden for other reasons alone.
    static const char* const kCut = "tavelo_cut_below";
    for (QObject* o : d->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow())
            continue;
        const int top = w->mapToGlobal(QPoint(0, 0)).y();
        // Only a control whose top is strictly below the edge is hidden, so the anchor itself,
        // which starts above its own bottom, stays visible.
        if (top > screenBottom) {
            if (!w->isHidden()) {
                w->hide();
                w->setProperty(kCut, true);
            }
        } else if (w->property(kCut).toBool()) {
            w->setProperty(kCut, QVariant());
            w->show();
        }
    }
    // Activated again so that the layout recomputes the dialog's height without the hidden
    // controls.
    if (d->layout())
        d->layout()->activate();
    d->update();
}

}  // namespace

double GetDlgItemDouble(const CWnd* dialog, int id)
{
    CWnd* item = dialog ? dialog->GetDlgItem(id) : nullptr;
    return item ? AfxAtof(item->GetWindowText()) : 0.0;
}

int GetDlgItemAtoi(int id, const CWnd* dialog)
{
    CWnd* item = dialog ? dialog->GetDlgItem(id) : nullptr;
    if (!item)
        return 0;
    const CString text = item->GetWindowText().Left(1000);
    const char* p = skipBlanks(text.c_str());
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    // Digits build up in 64 bits and stop at INT_MAX + 1, so "-2147483648" gives INT_MIN and
    // "99999999999" gives INT_MAX after the clamp below; text without leading digits gives 0.
    long long v = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        v = v * 10 + (*p - '0');
        if (v > static_cast<long long>(INT_MAX) + 1)
            v = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        v = -v;
    return static_cast<int>(v < INT_MIN ? INT_MIN : (v > INT_MAX ? INT_MAX : v));
}

void KeepWindowOnScreen(CWnd* window)
{
    QWidget* w = window ? window->GetSafeHwnd() : nullptr;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!w || !screen)
        return;
    // The limits are the primary screen's full geometry, whichever screen the window is on.
    const int cx = screen->geometry().width();
    const int cy = screen->geometry().height();
    CRect r;
    window->GetWindowRect(&r);
    const int width = r.Width();
    int left = r.left, top = r.top;
    // The rules run in this order, so the later top limit wins on a screen under 100 pixels high.
    // Example: a window 300 wide at left -250 has its right edge at 50 and moves to left -200.
    if (top < 0)
        top = 0;
    if (left + width < 100)
        left = 100 - width;
    if (top > cy - 100)
        top = cy - 100;
    if (left > cx - 100)
        left = cx - 100;
    // The offset between pos() and the measured rectangle is added, so that the rectangle, not the
    // widget position, lands at left, top.
    w->move(left + (w->pos().x() - r.left), top + (w->pos().y() - r.top));   // frame offsets kept
    w->update();
}

void ResizeDialogToAnchor(CWnd* dialog, CWnd* reference, bool useReference, CButton* moreLess, int anchorId)
{
    if (!dialog || !reference)
        return;
    CWnd* anchor = dialog->GetDlgItem(anchorId);
    if (!anchor)
        return;
    if (moreLess)
        moreLess->SetCheck(useReference ? 1 : 0);
    CRect r;
    (useReference ? reference : anchor)->GetWindowRect(&r);
    cutDialogBelow(dialog, r.bottom);
}

void ShowDialogMorePart(CWnd* dialog, bool collapsed, CButton* moreLess, int anchorExpanded, int anchorCollapsed)
{
    if (!dialog)
        return;
    if (moreLess)
        moreLess->SetCheck(collapsed ? 0 : 1);
    CWnd* anchor = dialog->GetDlgItem(collapsed ? anchorCollapsed : anchorExpanded);
    if (!anchor)
        return;
    CRect r;
    anchor->GetWindowRect(&r);
    cutDialogBelow(dialog, r.bottom);
}
