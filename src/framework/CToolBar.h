#pragma once
// A toolbar: a row of buttons, one per command id of a toolbar resource, in a bar of its own.
// A button shares the frame's one action of its command, so menu item, button and accelerator
// are enabled and checked together.
#include "framework/CControlBar.h"
#include "framework/CWnd.h"

class QToolBar;

class CToolBar : public CWnd, public CControlBar {
public:
    CToolBar();
    ~CToolBar() override;

    bool CreateEx(CFrameWnd* frame, unsigned style, int barId);
    // The buttons of toolbar resource `resourceId`; false when there is none.
    bool LoadToolBar(int resourceId);
    QToolBar* GetToolBarCtrl() const { return m_pToolBar; }
    // Command ids of the buttons in order (0: a separator or a widget).
    std::vector<unsigned> GetButtonIds() const;
    // The button of `id` gives its place to a widget of the given width; false without one.
    bool ReplaceButton(unsigned id, QWidget* widget, int width);
    void OnUpdateCmdUI(CCmdTarget* target, bool disableIfNoHandler) override;

private:
    QToolBar* m_pToolBar = nullptr;
};
