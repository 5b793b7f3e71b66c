#pragma once
// A document type with its child frame and view: opening a document makes the document and its
// first window; more windows on the same document come from CreateNewFrame. The template owns
// its documents; each window's frame owns its view.
#include <functional>
#include <memory>
#include <vector>

#include "framework/CCmdTarget.h"
#include "platform/CString.h"

class CMDIChildWnd;
class CMDIFrameWnd;
class CWnd;

class CMultiDocTemplate {
public:
    using DocumentFactory = std::function<std::unique_ptr<CCmdTarget>()>;
    using FrameFactory = std::function<std::unique_ptr<CMDIChildWnd>()>;
    // Makes the view of a new window for the document; the view's widget goes into the frame.
    using ViewFactory = std::function<std::unique_ptr<CWnd>(CCmdTarget* document, CMDIChildWnd* frame)>;

    CMultiDocTemplate(int resourceId, CString docString, DocumentFactory, FrameFactory, ViewFactory);
    ~CMultiDocTemplate();
    CMultiDocTemplate(const CMultiDocTemplate&) = delete;
    CMultiDocTemplate& operator=(const CMultiDocTemplate&) = delete;

    int GetResourceId() const { return m_nIDResource; }
    const CString& GetDocString() const { return m_strDocString; }

    // A new untitled document with its first window, shown when `visible`; null on failure.
    CCmdTarget* OpenDocumentFile(CMDIFrameWnd* mainFrame, bool visible = true);
    // Another window on the document, not yet shown; null on failure, and then
    // GetCreateFailure says what could not be made.
    CMDIChildWnd* CreateNewFrame(CMDIFrameWnd* mainFrame, CCmdTarget* document);
    const CString& GetCreateFailure() const { return m_strCreateFailure; }
    // Shows the new window and activates it (or leaves it hidden).
    void InitialUpdateFrame(CMDIChildWnd* frame, CCmdTarget* document, bool makeVisible = true);
    // The windows of a document, in the order they were made.
    std::vector<CMDIChildWnd*> GetFramesOf(CMDIFrameWnd* mainFrame, const CCmdTarget* document) const;
    // Closes the document's windows and deletes it.
    void CloseDocument(CMDIFrameWnd* mainFrame, CCmdTarget* document);
    const std::vector<std::unique_ptr<CCmdTarget>>& GetDocuments() const { return m_documents; }

private:
    int m_nIDResource;
    CString m_strDocString;
    DocumentFactory m_makeDocument;
    FrameFactory m_makeFrame;
    ViewFactory m_makeView;
    std::vector<std::unique_ptr<CCmdTarget>> m_documents;
    CString m_strCreateFailure;
};
