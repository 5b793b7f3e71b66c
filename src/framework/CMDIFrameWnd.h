#pragma once
// The MDI main window: a frame whose client area holds the child windows (a QMdiArea). It owns
// its children; commands reach the active child (and through it the view and document) before
// the frame itself. With no child window the frame shows its own menu, with one the child's.
#include <memory>
#include <vector>

#include "framework/CFrameWnd.h"

class CMDIChildWnd;
class QMdiArea;

class CMDIFrameWnd : public CFrameWnd {
public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;

    bool LoadFrame(int resourceId, const char* title) override;
    QMdiArea* GetMDIArea() const { return m_pArea; }

    // The menu shown while at least one child window is open (0: the frame's own).
    void SetChildMenuResource(int menuId) { m_nChildMenuId = menuId; }

    // ---- child windows ---------------------------------------------------------------------------
    void AddChild(CMDIChildWnd* child);
    void AdoptChild(std::unique_ptr<CMDIChildWnd> child);
    void ChildDestroyed(CMDIChildWnd* child);
    CMDIChildWnd* MDIGetActive() const;
    // In the order they were made.
    std::vector<CMDIChildWnd*> GetChildren() const { return m_children; }
    // Stacking order, the topmost first.
    std::vector<CMDIChildWnd*> GetChildrenByZOrder() const;
    void MDICascade();
    void MDITile(bool horizontal);

    bool OnCmdMsg(unsigned id, unsigned code, void* extra = nullptr, AFX_CMDHANDLERINFO* info = nullptr) override;
    CRect GetClientAreaRect() const override;

    // The Window menu's own commands (cascade, tile, arrange icons).
    void OnWindowCascade() { MDICascade(); }
    void OnWindowTileHorz() { MDITile(true); }
    void OnWindowTileVert() { MDITile(false); }
    void OnWindowArrange();
    void OnUpdateMDIWindowCmd(CCmdUI* ui);

    DECLARE_MESSAGE_MAP()

protected:
    virtual void OnChildActivated(CMDIChildWnd* child);
    // After a child window is gone (its object is deleted once its handlers returned).
    virtual void OnChildDestroyed(CMDIChildWnd* child);
    void UpdateFrameMenu();

    QMdiArea* m_pArea = nullptr;
    std::vector<CMDIChildWnd*> m_children;
    std::vector<std::unique_ptr<CMDIChildWnd>> m_owned;
    std::vector<std::unique_ptr<CMDIChildWnd>> m_closed;   // deleted once their handlers returned
    int m_nChildMenuId = 0;
    int m_nOwnMenuId = 0;
    bool m_bDestroying = false;
};
