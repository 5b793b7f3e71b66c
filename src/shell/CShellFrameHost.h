#pragma once
// What documents ask of the frames around their views, answered by the application and its
// main frame: the active plot view, the recent-file list, closing a document's windows.
#include "framework/DocumentHost.h"

class CShellFrameHost : public DocumentHost {
public:
    CWnd* GetMainWindow() override;
    CView* GetActiveView() override;
    void SetActiveView(CView* view) override;
    void RedrawActiveFrame() override;
    void AddToRecentFileList(const CString& path) override;
    void CloseFramesOf(CDocument* document) override;
};
