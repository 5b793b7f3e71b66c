/*
 * Ties a view to its document: the view leaves the document's list when it is destroyed, repaints
 * on update, and passes commands it does not handle to the document.
 */
#include "framework/CView.h"

#include <QWidget>

#include "framework/CDocument.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

CView::~CView()
{
    if (document_)
        document_->RemoveView(this);
}

void CView::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject)
{
    (void)sender;
    (void)hint;
    (void)hintObject;
    if (QWidget* w = GetSafeHwnd())
        w->update();
}

bool CView::OnCmdMsg(unsigned id, unsigned code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    if (CWnd::OnCmdMsg(id, code, extra, handlerInfo))
        return true;
    // The document gets a command only after the view's own map declines it.
    return document_ && document_->OnCmdMsg(id, code, extra, handlerInfo);
}
