#pragma once
// A window showing a document. Update hints from the document arrive in OnUpdate; commands the
// view does not handle go on to its document.
#include "framework/CWnd.h"

class CDocument;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)

public:
    CView() = default;
    ~CView() override;

    CDocument* GetDocument() const { return document_; }

    // The default repaints the view.
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);

    bool OnCmdMsg(unsigned id, unsigned code, void* extra = nullptr,
                  AFX_CMDHANDLERINFO* handlerInfo = nullptr) override;

private:
    friend class CDocument;
    CDocument* document_ = nullptr;
};
