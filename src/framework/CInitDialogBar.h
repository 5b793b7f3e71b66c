#pragma once
// The base of the program's dialog bars: a dialog bar that works on one view at a time (none while
// no plot window is active) and loads its controls right after its window is made.
#include <functional>

#include "framework/CDialogBar.h"

class CView;

class CInitDialogBar : public CDialogBar {
public:
    explicit CInitDialogBar(CView* view = nullptr);
    ~CInitDialogBar() override;

    // Makes the bar from its template, then runs OnInitDialogBar; false when either fails. A bar
    // made for a view lets that view compare its setup.
    bool Create(CFrameWnd* frame, int templateId, unsigned style, int barId) override;
    virtual void SetView(CView* view);
    virtual bool OnInitDialogBar();
    virtual CView* GetView() const { return m_pView; }
    void OnUpdateCmdUI(CCmdTarget* target, bool disableIfNoHandler) override;
    // After its close button closed the bar: its view compares its setup.
    void OnBarClosed();

    // Which bars a plot window shows belongs to its setup: the program sets how a view compares
    // its setup with the stored one (the " *" behind its title) after a bar was made or closed.
    static std::function<void(CView*)>& SetupModifiedCheck();

protected:
    CView* m_pView = nullptr;

private:
    void CheckViewSetup();
};
