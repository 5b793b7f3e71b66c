#pragma once
// A window of the system: a Qt widget (or, for a message-only window, just a Qt object) with a
// message map. Messages are sent (handled at once) or posted (handled in turn by the Qt event
// loop, also from other threads); timers post WM_TIMER. Controls of dialogs are CWnds too, found by
// their id, which is also their widget's object name.
#include <memory>

#include "framework/AfxConstants.h"
#include "framework/CCmdTarget.h"
#include "framework/CRect.h"
#include "platform/CString.h"

class QObject;
class QWidget;
class WndBridge;

class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;

    // ---- the Qt side --------------------------------------------------------------------------
    QWidget* GetSafeHwnd() const { return m_hWnd; }
    // The CWnd that speaks for a widget (the last one attached to it), or null.
    static CWnd* FromHandle(const QObject* widget);
    // Takes a widget as this window's own: DestroyWindow deletes it.
    bool Attach(QWidget* widget);
    QWidget* Detach();
    // Speaks for an existing widget that another window owns (a dialog's control): this object's
    // message map and virtual functions take over from the one that spoke for it before.
    bool SubclassWindow(QWidget* widget);
    bool SubclassDlgItem(int id, CWnd* parent);
    QWidget* UnsubclassWindow();
    virtual void PreSubclassWindow() {}
    // A hidden window that only receives messages and timers; it needs no display.
    bool CreateMessageOnly();
    virtual bool DestroyWindow();
    // Every CWnd speaking for a widget inside `root` lets go of it (the widgets are about to be
    // deleted). Used by windows that delete their children.
    static void ForgetChildren(QWidget* root);
    bool IsWindow() const { return m_hWnd != nullptr || m_bMessageOnly; }

    // ---- messages -----------------------------------------------------------------------------
    LRESULT SendMessage(unsigned message, WPARAM wParam = 0, LPARAM lParam = 0);
    bool PostMessage(unsigned message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Posts WM_TIMER with the id every elapse milliseconds; a running timer of the id restarts.
    unsigned SetTimer(unsigned id, unsigned elapseMs, void* unused = nullptr);
    bool KillTimer(unsigned id);

    virtual LRESULT WindowProc(unsigned message, WPARAM wParam, LPARAM lParam);
    virtual bool OnWndMsg(unsigned message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual LRESULT DefWindowProc(unsigned message, WPARAM wParam, LPARAM lParam);
    virtual bool OnCommand(WPARAM wParam, LPARAM lParam);
    virtual bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // A control's chance to handle its own notification before its owner sees it.
    virtual bool OnChildNotify(unsigned message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // The default handling of the message being handled.
    LRESULT Default();

    // ---- window ---------------------------------------------------------------------------------
    int GetDlgCtrlID() const;
    void SetDlgCtrlID(int id);
    CWnd* GetDlgItem(int id) const;
    CWnd* GetParent() const;
    void SetParentWnd(CWnd* parent) { m_pParent = parent; }

    void SetWindowText(const char* text);
    void GetWindowText(CString& text) const;
    CString GetWindowText() const;
    int GetWindowTextLength() const;

    bool ShowWindow(int cmd);
    bool IsWindowVisible() const;
    bool EnableWindow(bool enable = true);   // true when the window was disabled before
    bool IsWindowEnabled() const;
    void MoveWindow(int x, int y, int width, int height, bool repaint = true);
    void MoveWindow(const CRect& rect, bool repaint = true);
    void GetWindowRect(CRect* rect) const;   // in screen coordinates
    void GetClientRect(CRect* rect) const;
    void ScreenToClient(CRect* rect) const;
    CWnd* SetFocus();
    static CWnd* GetFocus();
    void Invalidate(bool erase = true);
    void UpdateWindow();
    bool RedrawWindow(const CRect* rect = nullptr, unsigned flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);

    unsigned GetStyle() const;
    bool ModifyStyle(unsigned remove, unsigned add, unsigned flags = 0);

    int MessageBox(const char* text, const char* caption = nullptr, unsigned type = MB_OK);

    // ---- dialog items ---------------------------------------------------------------------------
    void SetDlgItemText(int id, const char* text);
    int GetDlgItemText(int id, CString& text) const;
    void SetDlgItemInt(int id, int value, bool isSigned = true);
    unsigned GetDlgItemInt(int id, bool* translated = nullptr, bool isSigned = true) const;
    void CheckDlgButton(int id, int check);
    int IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int firstId, int lastId, int checkId);

    // ---- default handlers --------------------------------------------------------------------
    void OnClose();
    void OnTimer(unsigned id);
    void OnDrawItem(int id, DRAWITEMSTRUCT* dis);

    QWidget* m_hWnd = nullptr;

protected:
    // After the window is gone (self-deleting windows delete themselves here).
    virtual void PostNcDestroy() {}
    bool InDispatch() const { return m_dispatchDepth > 0; }

private:
    friend class WndBridge;
    void EnsureBridge();
    void WidgetGone();   // the widget was deleted under us
    void DropHandle();

    std::unique_ptr<WndBridge> m_bridge;
    CWnd* m_pParent = nullptr;
    CWnd* m_pPrevious = nullptr;   // who spoke for the widget before this subclassing window
    bool m_bOwnsWidget = false;
    bool m_bMessageOnly = false;
    int m_dispatchDepth = 0;
    struct Current {
        unsigned message = 0;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
    } m_current;

    DECLARE_MESSAGE_MAP()
};
