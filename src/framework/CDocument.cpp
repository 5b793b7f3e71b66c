/*
 * Tracks a document's views and keeps each view's document_ pointer in step with that list;
 * AddView takes a view out of any other document first. Loading and saving both go through
 * SerializeFile, which runs the overridable Serialize on an archive and clears the modified flag
 * only when it succeeds. Closing a frame asks CanCloseFrame, which reaches SaveModified's prompt
 * only for the last view, and a Yes there saves to the recorded path through DoFileSave.
 */
#include "framework/CDocument.h"

#include <algorithm>
#include <exception>

#include "framework/CArchive.h"
#include "framework/CUserException.h"
#include "framework/CView.h"
#include "framework/DocumentHost.h"
#include "platform/PromptService.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

CDocument::~CDocument()
{
    // Views outliving their document must not reach back into it.
    for (CView* v : views_)
        v->document_ = nullptr;
}

void CDocument::AddView(CView* view)
{
    // Null and already-listed views are ignored, so adding a view twice leaves one entry.
    if (!view || std::find(views_.begin(), views_.end(), view) != views_.end())
        return;
    // The view is first removed from its previous document, so that document stops updating it.
    if (view->document_ && view->document_ != this)
        view->document_->RemoveView(view);
    views_.push_back(view);
    view->document_ = this;
}

void CDocument::RemoveView(CView* view)
{
    const auto it = std::find(views_.begin(), views_.end(), view);
    // An unknown view is left alone; its document_ pointer is not touched.
    if (it == views_.end())
        return;
    views_.erase(it);
    view->document_ = nullptr;
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject)
{
    // A view may add or remove views while it updates: walk a copy, skipping views gone since.
    const std::vector<CView*> views = views_;
    // Views added during the walk are not in the copy and get no update this round.
    for (CView* v : views)
        if (v != sender && std::find(views_.begin(), views_.end(), v) != views_.end())
            v->OnUpdate(sender, hint, hintObject);
}

void CDocument::SetPathName(const CString& path, bool addToMRU)
{
    pathName_ = path;
    // cut ends at the last separator of either kind: "C:\docs/a.txt" gives cut 7 and title
    // "a.txt"; with no separator cut stays -1 and the title is the whole path.
    int cut = -1;
    for (int i = 0; i < path.GetLength(); ++i)
        if (path[i] == '/' || path[i] == '\\')
            cut = i;
    title_ = path.Mid(cut + 1);
    if (addToMRU)
        if (DocumentHost* host = DocumentHost::Current())
            host->AddToRecentFileList(path);
}

bool CDocument::OnNewDocument()
{
    // The path is emptied but the title is kept; at this level it always succeeds.
    DeleteContents();
    pathName_.Empty();
    SetModifiedFlag(false);
    return true;
}

bool CDocument::SerializeFile(const CString& path, bool storing)
{
    CArchive archive(path, storing ? CArchive::store : CArchive::load);
    try {
        Serialize(archive);
    } catch (const CUserException&) {
        return false;    // the failure has been reported already
    } catch (const std::exception&) {
        CString text;
        text.Format("Failed to %s document %s.", storing ? "save" : "open", path.c_str());
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The flag is cleared only after Serialize returns without throwing, for loads and saves
    // alike.
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnOpenDocument(const CString& path) { return SerializeFile(path, false); }

bool CDocument::OnSaveDocument(const CString& path) { return SerializeFile(path, true); }

void CDocument::OnCloseDocument()
{
    if (DocumentHost* host = DocumentHost::Current())
        host->CloseFramesOf(this);
    // The host closes the frames first; with no host, only the contents are cleared.
    DeleteContents();
}

bool CDocument::CanCloseFrame(CWnd* frame)
{
    (void)frame;
    // While another window shows the document, closing one loses nothing.
    if (views_.size() > 1)
        return true;
    return SaveModified();
}

bool CDocument::SaveModified()
{
    if (!IsModified())
        return true;
    CString text;
    text.Format("Save changes to %s?", title_.IsEmpty() ? "Untitled" : title_.c_str());
    // Cancel keeps the frame open, Yes allows closing only if the save succeeds, and No or any
    // other answer drops the changes.
    switch (AfxMessageBox(text, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL: return false;
    case IDYES: return DoFileSave();
    default: return true;
    }
}

bool CDocument::DoFileSave()
{
    // A document with no path fails here without asking for a name, so Yes in SaveModified then
    // keeps the frame open.
    return !pathName_.IsEmpty() && OnSaveDocument(pathName_);
}

bool CDocument::OnCmdMsg(unsigned id, unsigned code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    return CCmdTarget::OnCmdMsg(id, code, extra, handlerInfo);
}
