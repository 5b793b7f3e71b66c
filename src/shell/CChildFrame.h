#pragma once
// The MDI child frame of the plot windows: a third of the screen in each direction, no document
// title in its caption; when maximised its caption becomes the main window's title.
#include "framework/CMDIChildWnd.h"

class CMDIFrameWnd;

class CChildFrame : public CMDIChildWnd {
public:
    CChildFrame();
    bool Create(CMDIFrameWnd* mdiFrame, QWidget* viewWidget) override;

protected:
    void OnSize(unsigned type) override;
    LRESULT DefWindowProc(unsigned message, WPARAM wParam, LPARAM lParam) override;
};
