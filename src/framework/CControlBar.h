#pragma once
// What every bar of a frame has in common: a dock widget that sits side by side with other bars
// in the frame's top or bottom area, or floats under its title, identified by its bar id. Toolbars
// and dialog bars derive from it beside their window class.
#include <QDockWidget>
#include <QPointer>

#include "framework/CRect.h"
#include "platform/CString.h"

class CFrameWnd;
class CCmdTarget;
class QWidget;

// Where bars dock (the dock bars' ids), and the dock styles that allow it.
enum : unsigned {
    AFX_IDW_TOOLBAR = 59392,
    AFX_IDW_STATUS_BAR = 59393,
    AFX_IDW_DOCKBAR_TOP = 59419,
    AFX_IDW_DOCKBAR_LEFT = 59420,
    AFX_IDW_DOCKBAR_RIGHT = 59421,
    AFX_IDW_DOCKBAR_BOTTOM = 59422,
    AFX_IDW_DOCKBAR_FLOAT = 59423,
};
enum : unsigned {
    CBRS_ALIGN_LEFT = 0x1000,
    CBRS_ALIGN_TOP = 0x2000,
    CBRS_ALIGN_RIGHT = 0x4000,
    CBRS_ALIGN_BOTTOM = 0x8000,
    CBRS_ALIGN_ANY = 0xF000,
    CBRS_TOOLTIPS = 0x10,
    CBRS_FLYBY = 0x20,
    CBRS_GRIPPER = 0x400000,
    CBRS_SIZE_DYNAMIC = 0x40,
    CBRS_HIDE_INPLACE = 0x8,
    CBRS_TOP = CBRS_ALIGN_TOP,
    CBRS_BOTTOM = CBRS_ALIGN_BOTTOM,
};

class CControlBar {
public:
    CControlBar();
    virtual ~CControlBar();
    CControlBar(const CControlBar&) = delete;
    CControlBar& operator=(const CControlBar&) = delete;

    // Puts `content` into a new dock widget of the frame (hidden until shown).
    bool CreateBar(CFrameWnd* frame, int barId, QWidget* content);
    QDockWidget* GetDockWidget() const { return m_pDock; }
    int GetBarID() const { return m_nBarID; }
    CFrameWnd* GetDockingFrame() const { return m_pFrame; }
    // The frame goes first (its window took the dock widget with it).
    void ForgetFrame() { m_pFrame = nullptr; }

    void SetBarTitle(const char* title);
    CString GetBarTitle() const;
    // CBRS_ALIGN_TOP / _BOTTOM / _ANY, or 0 for a bar that only floats.
    void EnableDocking(unsigned dockStyle);
    unsigned GetDockStyle() const { return m_dwDockStyle; }

    bool IsFloating() const;
    // Shown (by the frame or the setup), whether or not its frame is on screen yet.
    bool IsBarVisible() const;
    // The bar's rectangle in screen coordinates.
    CRect GetBarRect() const;
    // AFX_IDW_DOCKBAR_TOP or _BOTTOM while docked, AFX_IDW_DOCKBAR_FLOAT while floating.
    unsigned GetDockBarID() const;
    // After controls were shown, hidden or refilled: the bar takes the width they ask for now
    // (docked bars keep a fixed width, so they would clip or leave a gap otherwise).
    void FitToContents();

    // The update pass of the bar's buttons or controls against the frame's command route.
    virtual void OnUpdateCmdUI(CCmdTarget* target, bool disableIfNoHandler);
    virtual bool IsToolBarOrDialogBar() const { return true; }

protected:
    QPointer<QDockWidget> m_pDock;   // the frame's window may delete it first
    CFrameWnd* m_pFrame = nullptr;
    int m_nBarID = 0;
    unsigned m_dwDockStyle = 0;
};
