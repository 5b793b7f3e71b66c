#pragma once
// The base of the program's dialog bars: a dialog bar that works on one plot view at a time (none
// while no plot window is active) and loads its controls right after its window is made.
#include "framework/CDialogBar.h"

class IPlotView;

class CInitDialogBar : public CDialogBar {
public:
    explicit CInitDialogBar(IPlotView* view = nullptr);
    ~CInitDialogBar() override;

    // Makes the bar from its template, then runs OnInitDialogBar; false when either fails.
    bool Create(CFrameWnd* frame, int templateId, unsigned style, int barId) override;
    virtual void SetView(IPlotView* view);
    virtual bool OnInitDialogBar();
    virtual IPlotView* GetView() const { return m_pView; }
    void OnUpdateCmdUI(CCmdTarget* target, bool disableIfNoHandler) override;

protected:
    IPlotView* m_pView = nullptr;
};
