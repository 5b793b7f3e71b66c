#pragma once
// A frame window: a Qt main window with a menu bar and accelerators from the resource tables,
// a status bar and control bars. Commands from menus, buttons and accelerators run through
// OnCmdMsg (frames extend the route); an update pass before a menu shows, and on idle for the
// bars, enables, checks and retitles them. A command that no target on the route handles is
// disabled, and an accelerator of a disabled command is dropped.
#include <QMenu>
#include <QPointer>
#include <map>
#include <memory>
#include <vector>

#include "framework/CWnd.h"

class CControlBar;
class CDockState;
class CStatusBar;
class QAction;
class QMainWindow;
class QShortcut;
class QTimer;

class CFrameWnd : public CWnd {
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Makes the window with its menu and accelerators of `resourceId` (either may be missing).
    virtual bool LoadFrame(int resourceId, const char* title);
    QMainWindow* GetMainWindow() const;
    void SetTitle(const char* title);

    // ---- commands -----------------------------------------------------------------------------
    // The one action of a command id, shared by menus and toolbars.
    QAction* GetCommandAction(unsigned id);
    // Routes the command: this frame's map, then the application. Frames that hold views and
    // documents put them first.
    bool OnCmdMsg(unsigned id, unsigned code, void* extra = nullptr, AFX_CMDHANDLERINFO* info = nullptr) override;
    // What a menu item, button or accelerator does: the update pass, then the command when it
    // is enabled. True when a handler ran.
    bool ExecuteCommand(unsigned id);
    // The update pass of one command against the route (enabled state).
    bool IsCommandEnabled(unsigned id);
    // Updates every action of the frame and every bar.
    void UpdateAllCommandUI();
    bool m_bAutoMenuEnable = true;

    // ---- menus and accelerators -------------------------------------------------------------
    bool SetMenuResource(int menuId);
    int GetMenuResource() const { return m_nMenuId; }
    bool LoadAccelTable(int accelId);
    // The accelerators in force, key text and command id, for tests and the shortcuts dialog.
    std::vector<std::pair<CString, unsigned>> GetAccelerators() const;
    // Runs an accelerator as a key press would (tests).
    bool TranslateAccelerator(const char* key);
    // Opens the first submenu of a menu resource at a screen point without waiting for it; its
    // items run their commands through this frame. The menu deletes itself once closed.
    QMenu* TrackPopupMenu(int menuId, int x, int y);

    // ---- status bar ------------------------------------------------------------------------------
    void SetMessageText(const char* text);
    virtual CStatusBar* GetStatusBar() { return nullptr; }

    // ---- control bars -------------------------------------------------------------------------
    void AddControlBar(CControlBar* bar);
    void RemoveControlBar(CControlBar* bar);
    const std::vector<CControlBar*>& GetControlBars() const { return m_bars; }
    CControlBar* GetControlBar(int barId) const;
    void EnableDocking(unsigned dockStyle) { m_dwDockStyle = dockStyle; }
    // Docks the bar in the top or bottom row; `rect` (screen coordinates) orders it among the
    // bars of that row by its left edge.
    void DockControlBar(CControlBar* bar, unsigned dockBarId = 59419, const CRect* rect = nullptr);
    // Floats the bar with its top-left corner at the screen point.
    void FloatControlBar(CControlBar* bar, CPoint point, unsigned style = 0);
    void ShowControlBar(CControlBar* bar, bool show, bool delay);
    void RecalcLayout();
    void GetDockState(CDockState& state) const;
    void SetDockState(const CDockState& state);
    // The area the bars leave free for the client (frame client coordinates).
    virtual CRect GetClientAreaRect() const;

    bool DestroyWindow() override;
    // Closing the main window first lets the application save what is unsaved (it may refuse).
    LRESULT DefWindowProc(unsigned message, WPARAM wParam, LPARAM lParam) override;

protected:
    virtual void OnBuildMenu(QMenu* menu);
    // Before a popup shows: its items' update pass.
    void UpdateMenu(QMenu* menu);
    // The recent-file entries of the application's list, where the menu holds their first id.
    void UpdateRecentFileItems(QMenu* menu);

    std::map<unsigned, QAction*> m_actions;
    std::vector<CControlBar*> m_bars;
    std::vector<std::pair<CString, unsigned>> m_accels;
    std::vector<QShortcut*> m_shortcuts;
    std::vector<QPointer<QMenu>> m_topMenus;
    QTimer* m_idleTimer = nullptr;
    int m_nMenuId = 0;
    unsigned m_dwDockStyle = 0;

    DECLARE_MESSAGE_MAP()
};
