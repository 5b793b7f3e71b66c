/*
 * Opening a document makes it with the document factory and keeps it in m_documents.
 * CreateNewFrame then makes a child frame and its view, puts the view's widget into the
 * sub-window, and hands the view to the frame and the frame to the main window. InitialUpdateFrame
 * shows the new window. CloseDocument destroys the document's windows first and only then drops
 * the document.
 */
#include "framework/CMultiDocTemplate.h"

#include <QMdiSubWindow>
#include <QWidget>

#include "framework/CMDIChildWnd.h"
#include "framework/CMDIFrameWnd.h"

CMultiDocTemplate::CMultiDocTemplate(int resourceId, CString docString, DocumentFactory doc, FrameFactory frame,
                                     ViewFactory view)
    : m_nIDResource(resourceId), m_strDocString(std::move(docString)), m_makeDocument(std::move(doc)),
      m_makeFrame(std::move(frame)), m_makeView(std::move(view))
{
}

CMultiDocTemplate::~CMultiDocTemplate() = default;

CCmdTarget* CMultiDocTemplate::OpenDocumentFile(CMDIFrameWnd* mainFrame, bool visible)
{
    if (!mainFrame || !m_makeDocument)
        return nullptr;
    std::unique_ptr<CCmdTarget> document = m_makeDocument();
    if (!document)
        return nullptr;
    CCmdTarget* doc = document.get();
    // The document is owned before its window is made. If the window fails, pop_back deletes it,
    // since it is the last entry pushed.
    m_documents.push_back(std::move(document));
    CMDIChildWnd* frame = CreateNewFrame(mainFrame, doc);
    if (!frame) {
        m_documents.pop_back();
        return nullptr;
    }
    InitialUpdateFrame(frame, doc, visible);
    return doc;
}

CMDIChildWnd* CMultiDocTemplate::CreateNewFrame(CMDIFrameWnd* mainFrame, CCmdTarget* document)
{
    // The failure text is cleared first, so it only ever describes the latest call.
    m_strCreateFailure.Empty();
    if (!mainFrame || !m_makeFrame || !m_makeView) {
        m_strCreateFailure = "there is no main window to hold it";
        return nullptr;
    }
    std::unique_ptr<CMDIChildWnd> frame = m_makeFrame();
    if (!frame || !frame->Create(mainFrame, nullptr)) {
        m_strCreateFailure = "its frame could not be created";
        return nullptr;
    }
    std::unique_ptr<CWnd> view = m_makeView(document, frame.get());
    if (!view) {
        m_strCreateFailure = "its view could not be created";
        // The frame's destructor runs DestroyWindow, which unregisters it from the main frame that
        // Create registered it with.
        return nullptr;   // the frame's window goes with the frame
    }
    if (view->GetSafeHwnd())
        frame->GetSubWindow()->setWidget(view->GetSafeHwnd());
    frame->SetView(view.get());
    frame->SetDocument(document);
    // The pointer is taken before the frame moves to the main window.
    CMDIChildWnd* result = frame.get();
    // The frame owns its view from here on.
    result->AdoptView(std::move(view));
    mainFrame->AdoptChild(std::move(frame));
    return result;
}

void CMultiDocTemplate::InitialUpdateFrame(CMDIChildWnd* frame, CCmdTarget*, bool makeVisible)
{
    if (!frame || !frame->GetSubWindow())
        return;
    if (makeVisible) {
        frame->GetSubWindow()->show();
        frame->MDIActivate();
    }
}

std::vector<CMDIChildWnd*> CMultiDocTemplate::GetFramesOf(CMDIFrameWnd* mainFrame, const CCmdTarget* document) const
{
    std::vector<CMDIChildWnd*> frames;
    if (!mainFrame)
        return frames;
    for (CMDIChildWnd* child : mainFrame->GetChildren())
        if (child->GetActiveDocument() == document)
            frames.push_back(child);
    return frames;
}

void CMultiDocTemplate::CloseDocument(CMDIFrameWnd* mainFrame, CCmdTarget* document)
{
    // The list is a copy, so destroying frames while looping over it leaves it unchanged.
    for (CMDIChildWnd* frame : GetFramesOf(mainFrame, document))
        frame->DestroyWindow();
    // The document is erased only after its windows are gone, so no window is left pointing at it.
    for (auto it = m_documents.begin(); it != m_documents.end(); ++it)
        if (it->get() == document) {
            m_documents.erase(it);
            break;
        }
}
