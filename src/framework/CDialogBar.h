#pragma once
// A dialog bar: the controls of a dialog template (a DS_CHILD panel) in a bar of the frame. Its
// controls' notifications go to the frame's command route, as a menu command would; in the
// update pass only push buttons are disabled for want of a handler.
#include "framework/CControlBar.h"
#include "framework/CDialog.h"

class CDialogBar : public CDialog, public CControlBar {
public:
    CDialogBar();
    ~CDialogBar() override;

    // False when the template does not exist or the bar cannot be made.
    virtual bool Create(CFrameWnd* frame, int templateId, unsigned style, int barId);
    void OnUpdateCmdUI(CCmdTarget* target, bool disableIfNoHandler) override;

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
};
