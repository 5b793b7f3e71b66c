#pragma once
// What a document asks of the frames around its views: the application installs the main frame's
// implementation; without one, documents live without windows (tests, tools).
#include "platform/CString.h"

class CDocument;
class CView;
class CWnd;

class DocumentHost {
public:
    virtual ~DocumentHost() = default;

    // The installed host, or null.
    static DocumentHost* Current();
    static void Install(DocumentHost* host);

    virtual CWnd* GetMainWindow() = 0;
    virtual CView* GetActiveView() = 0;
    virtual void SetActiveView(CView* view) = 0;
    // Repaints the frame of the active view at once.
    virtual void RedrawActiveFrame() = 0;
    virtual void AddToRecentFileList(const CString& path) = 0;
    // Destroys the frames of the document's views (the views go with them).
    virtual void CloseFramesOf(CDocument* document) = 0;
};
