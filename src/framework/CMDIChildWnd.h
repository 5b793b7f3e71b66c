#pragma once
// A child window of the MDI frame: it holds one view of a document. Commands reach the view
// first, then the document, then this frame. The frame keeps its normal rectangle and its
// restore-to-maximised flag for Get/SetWindowPlacement.
#include <memory>

#include "framework/CWnd.h"
#include "framework/WindowPlacement.h"

class CMDIFrameWnd;
class QMdiSubWindow;

class CMDIChildWnd : public CWnd {
public:
    CMDIChildWnd();
    ~CMDIChildWnd() override;

    // Makes the sub-window in the MDI frame (hidden); `view` becomes its content.
    virtual bool Create(CMDIFrameWnd* mdiFrame, QWidget* viewWidget);
    QMdiSubWindow* GetSubWindow() const;
    CMDIFrameWnd* GetMDIFrame() const { return m_pMDIFrame; }

    // The view (a window of its own) and its document, both on the command route.
    void SetView(CWnd* view) { m_pView = view; }
    CWnd* GetActiveView() const { return m_pView; }
    void SetDocument(CCmdTarget* document) { m_pDocument = document; }
    CCmdTarget* GetActiveDocument() const { return m_pDocument; }
    // The frame owns the view made for it.
    void AdoptView(std::unique_ptr<CWnd> view);

    bool OnCmdMsg(unsigned id, unsigned code, void* extra = nullptr, AFX_CMDHANDLERINFO* info = nullptr) override;

    bool GetWindowPlacement(WINDOWPLACEMENT* wp) const;
    // Shows 1 and 3 activate and raise the window; 7 minimises it without activating it.
    bool SetWindowPlacement(const WINDOWPLACEMENT* wp);
    bool IsIconic() const;
    bool IsZoomed() const;
    void MDIActivate();
    void MDIRestore();
    void SetWindowTitle(const char* title);

    bool DestroyWindow() override;

protected:
    virtual void OnSize(unsigned type);
    LRESULT DefWindowProc(unsigned message, WPARAM wParam, LPARAM lParam) override;

    CMDIFrameWnd* m_pMDIFrame = nullptr;
    CWnd* m_pView = nullptr;
    CCmdTarget* m_pDocument = nullptr;
    bool m_bRestoreToMaximized = false;
    std::unique_ptr<CWnd> m_ownedView;
};
