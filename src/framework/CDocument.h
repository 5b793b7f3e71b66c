#pragma once
// A document: data shown by views. It keeps its views in creation order, tells them what changed
// through update hints, carries the modified flag and the path of its file, and receives the
// commands its views do not handle.
#include <vector>

#include "framework/CCmdTarget.h"
#include "platform/CString.h"

class CArchive;
class CView;
class CWnd;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)

public:
    CDocument() = default;
    ~CDocument() override;

    // ---- views ------------------------------------------------------------------------------
    void AddView(CView* view);
    void RemoveView(CView* view);
    const std::vector<CView*>& GetViewList() const { return views_; }
    // OnUpdate of every view but the sender, in creation order.
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);

    // ---- state ------------------------------------------------------------------------------
    virtual bool IsModified() { return modified_; }
    virtual void SetModifiedFlag(bool modified = true) { modified_ = modified; }
    const CString& GetPathName() const { return pathName_; }
    // Records the path (and the title, its file name); with addToMRU the recent-file list gets it.
    virtual void SetPathName(const CString& path, bool addToMRU = true);
    const CString& GetTitle() const { return title_; }
    virtual void SetTitle(const CString& title) { title_ = title; }

    // ---- life -------------------------------------------------------------------------------
    virtual void DeleteContents() {}
    virtual void Serialize(CArchive& archive) { (void)archive; }
    virtual bool OnNewDocument();
    // Loads the file through Serialize. A CUserException fails it silently (the loader has told
    // the user); any other failure is reported here.
    virtual bool OnOpenDocument(const CString& path);
    virtual bool OnSaveDocument(const CString& path);
    virtual void OnCloseDocument();
    virtual bool CanCloseFrame(CWnd* frame);
    virtual bool SaveModified();
    virtual bool DoFileSave();

    // Commands: the document's own map (views route here after theirs).
    bool OnCmdMsg(unsigned id, unsigned code, void* extra = nullptr,
                  AFX_CMDHANDLERINFO* handlerInfo = nullptr) override;

private:
    // Loads or stores through Serialize; other failures are reported with the path.
    bool SerializeFile(const CString& path, bool storing);

    std::vector<CView*> views_;
    bool modified_ = false;
    CString pathName_;
    CString title_;
};
