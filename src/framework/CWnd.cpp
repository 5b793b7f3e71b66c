/*
 * Runs CWnd on a QWidget. A process-wide map ties each widget to the CWnd that speaks for it, and
 * each window's WndBridge carries posted messages, timers and sends from other threads. Attach
 * makes a CWnd own its widget, while SubclassWindow only borrows one; the widget's earlier CWnd is
 * kept in m_pPrevious so DropHandle can hand the map entry back to it. Messages run SendMessage →
 * WindowProc → OnWndMsg, which routes WM_COMMAND and WM_NOTIFY, looks up other messages in the
 * message map and falls back to DefWindowProc. The dialog-item helpers find controls by an object
 * name that holds their id.
 */
#include "framework/CWnd.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QThread>
#include <QWidget>
#include <cerrno>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "framework/AfxText.h"
#include "framework/WndBridge.h"

namespace {

// Which CWnd speaks for which widget (the system's "permanent handle map"). GUI thread only.
std::unordered_map<const QObject*, CWnd*>& handleMap()
{
    // Built on first use, so CWnds made during static initialization find the map ready.
    static std::unordered_map<const QObject*, CWnd*> map;
    return map;
}

// A control's text as bytes: those it was given when it still shows them.
CString cs(const QWidget* w, const QString& text) { return AfxTextFromQt(text, w->property(kAfxTextBytesProperty).toByteArray()); }

}  // namespace

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    if (m_hWnd) {
        // The map entry is dropped before the widget is deleted, so FromHandle never returns a
        // CWnd for a freed widget.
        if (m_bOwnsWidget) {
            QWidget* w = m_hWnd;
            DropHandle();
            delete w;
        } else {
            UnsubclassWindow();
        }
    }
    // The bridge goes last, after the widget is gone or released.
    WndBridge::retire(m_bridge);
}

// ---- the Qt side ---------------------------------------------------------------------------------

CWnd* CWnd::FromHandle(const QObject* widget)
{
    if (!widget)
        return nullptr;
    const auto it = handleMap().find(widget);
    return it == handleMap().end() ? nullptr : it->second;
}

void CWnd::EnsureBridge()
{
    // The bridge is made once and reused across later Attach and Detach calls.
    if (!m_bridge)
        m_bridge = std::make_unique<WndBridge>(this);
}

bool CWnd::Attach(QWidget* widget)
{
    // Null, or a second widget while one is held, fails.
    if (!widget || m_hWnd)
        return false;
    EnsureBridge();
    m_hWnd = widget;
    m_bOwnsWidget = true;
    // The widget's earlier CWnd is remembered, so the map points back to it once this one lets go.
    m_pPrevious = FromHandle(widget);
    handleMap()[widget] = this;
    m_bridge->watch(widget);
    return true;
}

QWidget* CWnd::Detach()
{
    QWidget* w = m_hWnd;
    if (w)
        DropHandle();
    return w;
}

bool CWnd::SubclassWindow(QWidget* widget)
{
    if (!widget || m_hWnd)
        return false;
    EnsureBridge();
    m_pPrevious = FromHandle(widget);
    // With no parent given, the subclass takes the earlier CWnd's parent, so GetParent still finds
    // the dialog.
    if (m_pPrevious && !m_pParent)
        m_pParent = m_pPrevious->m_pParent;
    m_hWnd = widget;
    m_bOwnsWidget = false;
    handleMap()[widget] = this;
    m_bridge->watch(widget);
    // The map already points here, so PreSubclassWindow sees this CWnd through FromHandle.
    PreSubclassWindow();
    return true;
}

bool CWnd::SubclassDlgItem(int id, CWnd* parent)
{
    CWnd* item = parent ? parent->GetDlgItem(id) : nullptr;
    if (!item || !item->m_hWnd)
        return false;
    m_pParent = parent;
    // The dialog's own item CWnd becomes m_pPrevious of this one.
    return SubclassWindow(item->m_hWnd);
}

QWidget* CWnd::UnsubclassWindow() { return Detach(); }

void CWnd::DropHandle()
{
    if (m_bridge)
        m_bridge->unwatch();
    auto& map = handleMap();
    const auto it = map.find(m_hWnd);
    // The entry changes only if it still belongs to this CWnd. Example: item CWnd A is subclassed
    // by B; B dropping its handle gives the entry back to A.
    if (it != map.end() && it->second == this) {
        // The earlier CWnd gets the entry back only if it still holds the same widget; otherwise
        // the entry is erased.
        if (m_pPrevious && m_pPrevious->m_hWnd == m_hWnd)
            it->second = m_pPrevious;
        else
            map.erase(it);
    }
    m_hWnd = nullptr;
    m_pPrevious = nullptr;
    m_bOwnsWidget = false;
}

void CWnd::WidgetGone()
{
    // Qt deleted the widget (its parent went): forget it without touching it.
    auto& map = handleMap();
    const auto it = map.find(m_hWnd);
    if (it != map.end() && it->second == this)
        map.erase(it);
    m_hWnd = nullptr;
    m_pPrevious = nullptr;
    m_bOwnsWidget = false;
    if (m_bridge)
        m_bridge->unwatch();
}

void CWnd::ForgetChildren(QWidget* root)
{
    if (!root)
        return;
    // findChildren is recursive, so every descendant widget is covered.
    for (QWidget* child : root->findChildren<QWidget*>()) {
        CWnd* w = FromHandle(child);
        // Walks the whole chain for a child (B, then A) so every CWnd that spoke for it forgets it
        // before Qt deletes it.
        while (w) {
            // Read before WidgetGone, which clears m_pPrevious.
            CWnd* previous = w->m_pPrevious && w->m_pPrevious->m_hWnd == child ? w->m_pPrevious : nullptr;
            w->WidgetGone();
            w = previous;
        }
    }
}

bool CWnd::CreateMessageOnly()
{
    // A message-only window has a bridge but no widget; asking for one twice, or while a widget is
    // held, fails.
    if (m_hWnd || m_bMessageOnly)
        return false;
    EnsureBridge();
    m_bMessageOnly = true;
    return true;
}

bool CWnd::DestroyWindow()
{
    // A window that was never created, or is already destroyed, returns false.
    if (!m_hWnd && !m_bMessageOnly)
        return false;
    WndBridge::retire(m_bridge);   // pending posted messages and timers die with it
    if (m_hWnd) {
        QWidget* w = m_hWnd;
        const bool owns = m_bOwnsWidget;
        // Hidden before the teardown, so nothing is shown half torn down.
        w->hide();
        if (owns)
            ForgetChildren(w);
        DropHandle();
        if (owns) {
            // A handler of this window may be running inside the widget's own signal.
            if (m_dispatchDepth > 0)
                w->deleteLater();
            else
                delete w;
        }
    }
    m_bMessageOnly = false;
    // PostNcDestroy runs last, with the window already fully released.
    PostNcDestroy();
    return true;
}

// ---- messages -------------------------------------------------------------------------------

LRESULT CWnd::SendMessage(unsigned message, WPARAM wParam, LPARAM lParam)
{
    // From another thread, the bridge carries the call to its own thread; otherwise the message is
    // handled directly.
    if (m_bridge && QThread::currentThread() != m_bridge->thread())
        return m_bridge->sendFromOtherThread(message, wParam, lParam);
    return WindowProc(message, wParam, lParam);
}

bool CWnd::PostMessage(unsigned message, WPARAM wParam, LPARAM lParam)
{
    // Posting needs a bridge and a live window; otherwise it returns false and nothing is queued.
    if (!m_bridge || !IsWindow())
        return false;
    m_bridge->post(message, wParam, lParam);
    return true;
}

unsigned CWnd::SetTimer(unsigned id, unsigned elapseMs, void*)
{
    if (!m_bridge || !IsWindow())
        return 0;
    m_bridge->startTimer(id, elapseMs);
    return id;
}

bool CWnd::KillTimer(unsigned id) { return m_bridge && m_bridge->stopTimer(id); }

LRESULT CWnd::WindowProc(unsigned message, WPARAM wParam, LPARAM lParam)
{
    // The outer message is saved and restored, so a handler that sends another message can still
    // call Default() for its own.
    const Current saved = m_current;
    m_current = {message, wParam, lParam};
    // DestroyWindow reads this depth to defer deleting the widget while a handler is running.
    ++m_dispatchDepth;
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    --m_dispatchDepth;
    m_current = saved;
    return result;
}

bool CWnd::OnWndMsg(unsigned message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return false;
        *result = 1;
        return true;
    }
    if (message == WM_NOTIFY) {
        LRESULT r = 0;
        if (!OnNotify(wParam, lParam, &r))
            return false;
        *result = r;
        return true;
    }
    // Other messages match a map entry by message alone, with code and id 0.
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(message, 0, 0);
    if (!e)
        return false;
    AfxCall call;
    call.message = message;
    call.wParam = wParam;
    call.lParam = lParam;
    *result = e->pfn(this, call);
    return true;
}

LRESULT CWnd::DefWindowProc(unsigned message, WPARAM, LPARAM)
{
    if (message == WM_CLOSE)
        DestroyWindow();
    return 0;
}

LRESULT CWnd::Default() { return DefWindowProc(m_current.message, m_current.wParam, m_current.lParam); }

bool CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // lParam carries the sending control's CWnd pointer.
    auto* control = reinterpret_cast<CWnd*>(lParam);
    // The control gets the first chance (reflection); if it handles the command, the parent's map
    // is not searched.
    if (control && control != this) {
        LRESULT r = 0;
        if (control->OnChildNotify(WM_COMMAND, wParam, lParam, &r))
            return true;
    }
    // The low word is the command id and the high word is the notify code: wParam 0x00010006 gives
    // id 6, code 1.
    return OnCmdMsg(LOWORD(wParam), HIWORD(wParam));
}

bool CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result)
{
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (!hdr)
        return false;
    // As with WM_COMMAND, the sending control may handle its own notification first.
    if (hdr->pWndFrom && hdr->pWndFrom != this && hdr->pWndFrom->OnChildNotify(WM_NOTIFY, 0, lParam, result))
        return true;
    // The entry is found by notify code and the sender's control id.
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(WM_NOTIFY, hdr->code, static_cast<unsigned>(hdr->idFrom));
    if (!e)
        return false;
    AfxCall call;
    call.message = WM_NOTIFY;
    call.id = static_cast<unsigned>(hdr->idFrom);
    call.lParam = lParam;
    *result = e->pfn(this, call);
    return true;
}

bool CWnd::OnChildNotify(unsigned message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // In this base class only WM_COMMAND is reflected, so WM_NOTIFY and WM_DRAWITEM return false
    // here.
    if (message != WM_COMMAND)
        return false;
    // Reflected entries sit under WM_REFLECT_BASE + WM_COMMAND, keyed by notify code.
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(WM_REFLECT_BASE + WM_COMMAND, HIWORD(wParam), 0);
    if (!e)
        return false;
    AfxCall call;
    call.message = message;
    call.id = LOWORD(wParam);
    call.wParam = wParam;
    call.lParam = lParam;
    const LRESULT r = e->pfn(this, call);
    if (result)
        *result = r;
    // With bReflectEx, the handler's result decides whether the parent still sees the message;
    // plain reflection always stops it.
    return e->bReflectEx ? r != 0 : true;
}

void CWnd::OnClose() { Default(); }

void CWnd::OnTimer(unsigned) { Default(); }

void CWnd::OnDrawItem(int, DRAWITEMSTRUCT* dis)
{
    // Owner-drawn controls draw themselves unless their owner does.
    LRESULT r = 0;
    // The item's own control draws first; only if it declines does the default handling run.
    if (dis && dis->pWndItem && dis->pWndItem->OnChildNotify(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(dis), &r))
        return;
    Default();
}

// ---- window ------------------------------------------------------------------------------------

int CWnd::GetDlgCtrlID() const
{
    if (!m_hWnd)
        return 0;
    bool ok = false;
    // A name that is not a number gives 0: "1816" gives 1816, an empty name gives 0.
    const int id = m_hWnd->objectName().toInt(&ok);
    return ok ? id : 0;
}

void CWnd::SetDlgCtrlID(int id)
{
    if (m_hWnd)
        m_hWnd->setObjectName(QString::number(id));
}

CWnd* CWnd::GetDlgItem(int id) const
{
    if (!m_hWnd)
        return nullptr;
    // The window's own controls, also those inside its group boxes, but not the controls of
    // another dialog shown inside it (a panel or page has controls of its own).
    const QString name = QString::number(id);
    // Searched level by level, so when an id repeats at different depths the shallower control
    // wins.
    std::vector<QWidget*> level = {m_hWnd};
    while (!level.empty()) {
        std::vector<QWidget*> next;
        for (QWidget* w : level) {
            for (QObject* o : w->children()) {
                auto* child = qobject_cast<QWidget*>(o);
                if (!child)
                    continue;
                // Only widgets with a CWnd match; a widget with the id but no CWnd is passed over
                // and the search goes on.
                if (child->objectName() == name)
                    if (CWnd* c = FromHandle(child))
                        return c;
                // A nested dialog widget can itself match, but its children are not searched.
                if (!child->property("tavelo_dialog").toBool())
                    next.push_back(child);
            }
        }
        level.swap(next);
    }
    return nullptr;
}

CWnd* CWnd::GetParent() const
{
    // An explicit parent wins; otherwise the nearest ancestor widget that has a CWnd is used.
    if (m_pParent)
        return m_pParent;
    for (QWidget* p = m_hWnd ? m_hWnd->parentWidget() : nullptr; p; p = p->parentWidget())
        if (CWnd* w = FromHandle(p))
            return w;
    return nullptr;
}

void CWnd::SetWindowText(const char* text)
{
    QWidget* w = m_hWnd;
    if (!w)
        return;
    const QString t = AfxTextToQt(text);
    // The bytes are stored before the text is set, so GetWindowText can return them unchanged.
    w->setProperty(kAfxTextBytesProperty, AfxTextBytes(text));
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(t);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(t);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(t);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        m->setPlainText(QString(t).replace("\r\n", "\n"));
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // A non-editable combo keeps its selection, but the bytes property is still updated.
        if (c->isEditable())
            c->setEditText(t);
    } else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(t);
    else
        w->setWindowTitle(t);
}

CString CWnd::GetWindowText() const
{
    QWidget* w = m_hWnd;
    if (!w)
        return CString();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return cs(w, b->text());
    if (auto* l = qobject_cast<QLabel*>(w))
        return cs(w, l->text());
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return cs(w, e->text());
    if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        return cs(w, m->toPlainText().replace("\n", "\r\n"));
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        // The text of a chosen entry is that entry's bytes.
        const QString text = c->currentText();
        const int i = c->currentIndex();
        // An entry's bytes are used only while the shown text equals that entry's text, not after
        // the user edits it.
        if (i >= 0 && c->itemText(i) == text && c->itemData(i, kAfxTextBytesRole).isValid())
            return AfxTextFromQt(text, c->itemData(i, kAfxTextBytesRole).toByteArray());
        return cs(w, text);
    }
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return cs(w, g->title());
    return cs(w, w->windowTitle());
}

void CWnd::GetWindowText(CString& text) const { text = GetWindowText(); }

int CWnd::GetWindowTextLength() const { return GetWindowText().GetLength(); }

bool CWnd::ShowWindow(int cmd)
{
    if (!m_hWnd)
        return false;
    // Returns the earlier visibility, not whether the call changed anything.
    const bool wasVisible = m_hWnd->isVisible();
    switch (cmd) {
    case SW_HIDE:
        m_hWnd->hide();
        break;
    case SW_SHOWMAXIMIZED:
        m_hWnd->showMaximized();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        m_hWnd->showMinimized();
        break;
    case SW_RESTORE:
        m_hWnd->showNormal();
        break;
    // Any other command shows the window as it was.
    default:
        m_hWnd->show();
        break;
    }
    return wasVisible;
}

bool CWnd::IsWindowVisible() const { return m_hWnd && m_hWnd->isVisible(); }

bool CWnd::EnableWindow(bool enable)
{
    if (!m_hWnd)
        return false;
    // Returns whether the window was disabled before the call.
    const bool wasDisabled = !m_hWnd->isEnabled();
    m_hWnd->setEnabled(enable);
    return wasDisabled;
}

bool CWnd::IsWindowEnabled() const { return m_hWnd && m_hWnd->isEnabled(); }

void CWnd::MoveWindow(int x, int y, int width, int height, bool repaint)
{
    if (!m_hWnd)
        return;
    m_hWnd->setGeometry(x, y, width, height);
    if (repaint)
        m_hWnd->update();
}

void CWnd::MoveWindow(const CRect& r, bool repaint) { MoveWindow(r.left, r.top, r.Width(), r.Height(), repaint); }

void CWnd::GetWindowRect(CRect* rect) const
{
    if (!rect)
        return;
    if (!m_hWnd) {
        *rect = CRect();
        return;
    }
    // The rectangle is in global screen coordinates.
    const QPoint p = m_hWnd->mapToGlobal(QPoint(0, 0));
    *rect = CRect(p.x(), p.y(), p.x() + m_hWnd->width(), p.y() + m_hWnd->height());
}

void CWnd::GetClientRect(CRect* rect) const
{
    // The client rectangle always starts at 0,0 and has the widget's size.
    if (rect)
        *rect = m_hWnd ? CRect(0, 0, m_hWnd->width(), m_hWnd->height()) : CRect();
}

void CWnd::ScreenToClient(CRect* rect) const
{
    if (!rect || !m_hWnd)
        return;
    const QPoint p = m_hWnd->mapFromGlobal(QPoint(rect->left, rect->top));
    // The whole rectangle moves by the offset of its top-left corner, so its size is kept.
    // Example: (100,50)-(200,80) on a widget at global (90,40) gives (10,10)-(110,40).
    rect->OffsetRect(p.x() - rect->left, p.y() - rect->top);
}

CWnd* CWnd::SetFocus()
{
    CWnd* previous = GetFocus();
    if (m_hWnd)
        m_hWnd->setFocus(Qt::OtherFocusReason);
    return previous;
}

CWnd* CWnd::GetFocus()
{
    // Focus inside a widget without a CWnd reports its nearest ancestor that has one.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (CWnd* c = FromHandle(w))
            return c;
    return nullptr;
}

void CWnd::Invalidate(bool)
{
    if (m_hWnd)
        m_hWnd->update();
}

void CWnd::UpdateWindow()
{
    // Paints at once, but only when the widget is visible.
    if (m_hWnd && m_hWnd->isVisible())
        m_hWnd->repaint();
}

bool CWnd::RedrawWindow(const CRect* rect, unsigned flags)
{
    if (!m_hWnd)
        return false;
    const QRect r = rect ? QRect(rect->left, rect->top, rect->Width(), rect->Height()) : m_hWnd->rect();
    // RDW_UPDATENOW paints at once on a visible widget; otherwise RDW_INVALIDATE only schedules a
    // paint, and with neither flag nothing happens.
    if ((flags & RDW_UPDATENOW) && m_hWnd->isVisible())
        m_hWnd->repaint(r);
    else if (flags & RDW_INVALIDATE)
        m_hWnd->update(r);
    return true;
}

unsigned CWnd::GetStyle() const
{
    if (!m_hWnd)
        return 0;
    // The stored style's visible and disabled bits are replaced by the widget's actual state.
    unsigned style = m_hWnd->property("tavelo_style").toUInt();
    style &= ~(WS_VISIBLE | WS_DISABLED);
    if (m_hWnd->isVisible())
        style |= WS_VISIBLE;
    if (!m_hWnd->isEnabled())
        style |= WS_DISABLED;
    return style;
}

bool CWnd::ModifyStyle(unsigned remove, unsigned add, unsigned)
{
    if (!m_hWnd)
        return false;
    const unsigned before = m_hWnd->property("tavelo_style").toUInt();
    // Example: before 0x3, remove 0x1, add 0x4 gives 0x6.
    const unsigned after = (before & ~remove) | add;
    m_hWnd->setProperty("tavelo_style", after);
    if (auto* d = qobject_cast<QDialog*>(m_hWnd); d && ((before ^ after) & WS_CLIPCHILDREN))
        d->setAttribute(Qt::WA_PaintOnScreen, false);
    m_hWnd->update();
    // True only when the stored style changed.
    return before != after;
}

int CWnd::MessageBox(const char* text, const char* caption, unsigned type)
{
    MessageBoxRequest r;
    r.text = text;
    r.caption = caption ? CString(caption) : CString();
    r.type = type;
    r.owner = this;
    return PromptService::current().messageBox(r);
}

// ---- dialog items ---------------------------------------------------------------------------

void CWnd::SetDlgItemText(int id, const char* text)
{
    if (CWnd* w = GetDlgItem(id))
        w->SetWindowText(text);
}

int CWnd::GetDlgItemText(int id, CString& text) const
{
    CWnd* w = GetDlgItem(id);
    text = w ? w->GetWindowText() : CString();
    return text.GetLength();
}

void CWnd::SetDlgItemInt(int id, int value, bool isSigned)
{
    CString t;
    // An unsigned value goes through the cast: -1 prints as "4294967295".
    if (isSigned)
        t.Format("%d", value);
    else
        t.Format("%u", static_cast<unsigned>(value));
    SetDlgItemText(id, t);
}

unsigned CWnd::GetDlgItemInt(int id, bool* translated, bool isSigned) const
{
    CString t;
    GetDlgItemText(id, t);
    // Surrounding whitespace is trimmed, so " 42 " reads as 42.
    t.Trim();
    const std::string s = t.str();
    char* end = nullptr;
    errno = 0;
    const long long v = isSigned ? std::strtoll(s.c_str(), &end, 10) : static_cast<long long>(std::strtoull(s.c_str(), &end, 10));
    // Empty text, leftover characters ("12a") or an out-of-range number give false and return 0.
    const bool ok = !s.empty() && end && *end == '\0' && errno == 0;
    if (translated)
        *translated = ok;
    // A signed value comes back as its unsigned bit pattern: -5 is returned cast to unsigned.
    return ok ? static_cast<unsigned>(v) : 0;
}

void CWnd::CheckDlgButton(int id, int check)
{
    CWnd* w = GetDlgItem(id);
    if (!w)
        return;
    if (auto* b = qobject_cast<QAbstractButton*>(w->m_hWnd)) {
        // Only a QCheckBox takes the indeterminate state; other buttons are just on or off.
        if (auto* c = qobject_cast<QCheckBox*>(b))
            c->setCheckState(check == BST_INDETERMINATE ? Qt::PartiallyChecked : (check ? Qt::Checked : Qt::Unchecked));
        else
            b->setChecked(check != 0);
    }
}

int CWnd::IsDlgButtonChecked(int id) const
{
    CWnd* w = GetDlgItem(id);
    if (!w)
        return 0;
    if (auto* c = qobject_cast<QCheckBox*>(w->m_hWnd))
        return c->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE : (c->isChecked() ? 1 : 0);
    if (auto* b = qobject_cast<QAbstractButton*>(w->m_hWnd))
        return b->isChecked() ? 1 : 0;
    return 0;
}

void CWnd::CheckRadioButton(int firstId, int lastId, int checkId)
{
    for (int id = firstId; id <= lastId; ++id) {
        CWnd* w = GetDlgItem(id);
        auto* b = w ? qobject_cast<QAbstractButton*>(w->m_hWnd) : nullptr;
        // Ids in the range with no button are skipped.
        if (!b)
            continue;
        // Radio buttons of one group exclude each other: switch the exclusivity off while the
        // others are cleared.
        const bool exclusive = b->autoExclusive();
        b->setAutoExclusive(false);
        b->setChecked(id == checkId);
        b->setAutoExclusive(exclusive);
    }
}
