/*
 * Answers documents' questions about the windows around them through the application and its main
 * frame. Each method first looks up the application and, where needed, the main frame, and returns
 * null or does nothing when either is absent. Documents can therefore open, close and redraw
 * before the main frame exists or after it is gone.
 */
#include "shell/CShellFrameHost.h"

#include "framework/CDocument.h"
#include "framework/CMDIChildWnd.h"
#include "framework/CView.h"
#include "shell/CMainFrame.h"
#include "shell/CTaveloApp.h"

CWnd* CShellFrameHost::GetMainWindow()
{
    CTaveloApp* app = CTaveloApp::Get();
    return app ? app->GetMainFrame() : nullptr;
}

CView* CShellFrameHost::GetActiveView()
{
    CTaveloApp* app = CTaveloApp::Get();
    // Null comes back both when there is no application and when the active view is not a CView.
    return app ? dynamic_cast<CView*>(app->GetActiveView()) : nullptr;
}

void CShellFrameHost::SetActiveView(CView* view)
{
    if (CTaveloApp* app = CTaveloApp::Get())
        app->SetActiveView(view);
}

void CShellFrameHost::RedrawActiveFrame()
{
    CTaveloApp* app = CTaveloApp::Get();
    CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    // Only the active MDI child is repainted; with no main frame or no active child nothing is
    // invalidated.
    if (CMDIChildWnd* child = frame ? frame->MDIGetActive() : nullptr)
        child->Invalidate();
}

void CShellFrameHost::AddToRecentFileList(const CString& path)
{
    if (CTaveloApp* app = CTaveloApp::Get())
        app->AddToRecentFileList(path);
}

void CShellFrameHost::CloseFramesOf(CDocument* document)
{
    CTaveloApp* app = CTaveloApp::Get();
    CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    // Every child frame showing this document is destroyed, so a document open in several windows
    // loses all of them.
    if (!frame)
        return;
    // The document is closing: its windows go without asking (the frame deletes them once their
    // handlers have returned).
    for (CMDIChildWnd* child : frame->GetChildren())
        if (child->GetActiveDocument() == static_cast<CCmdTarget*>(document))
            child->DestroyWindow();
}
