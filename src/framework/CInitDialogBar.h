#pragma once
// The base of the program's dialog bars: a dialog bar that works on one view at a time (none while
// no plot window is active) and loads its controls right after its window is made.
#include "framework/CDialogBar.h"

class CView;

class CInitDialogBar : public CDialogBar {
public:
    explicit CInitDialogBar(CView* view = nullptr);
    ~CInitDialogBar() override;

    // Makes the bar from its template, then runs OnInitDialogBar; false when either fails.
    bool Create(CFrameWnd* frame, int templateId, unsigned style, int barId) override;
    virtual void SetView(CView* view);
    virtual bool OnInitDialogBar();
    virtual CView* GetView() const { return m_pView; }
    void OnUpdateCmdUI(CCmdTarget* target, bool disableIfNoHandler) override;

protected:
    CView* m_pView = nullptr;
};
