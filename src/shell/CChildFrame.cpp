#include "shell/CChildFrame.h"

#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QScreen>
#include <algorithm>

#include "framework/CMDIFrameWnd.h"
#include "shell/CMainFrame.h"
#include "shell/CTaveloApp.h"
#include "shell/IMainDocument.h"
#include "shell/IPlotView.h"
#include "view/CTaveloView.h"

CChildFrame::CChildFrame() = default;

bool CChildFrame::Create(CMDIFrameWnd* mdiFrame, QWidget* viewWidget)
{
    if (!CMDIChildWnd::Create(mdiFrame, viewWidget))
        return false;
    QSize screen(1280, 1024);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        screen = s->size();
    GetSubWindow()->resize(screen.width() / 3, screen.height() / 3);
    // No toolkit logo in the caption: the plot window has no icon of its own.
    QPixmap none(16, 16);
    none.fill(Qt::transparent);
    GetSubWindow()->setWindowIcon(QIcon(none));
    SetWindowText("");
    return true;
}

void CChildFrame::OnSize(unsigned type)
{
    CTaveloApp* app = CTaveloApp::Get();
    IMainDocument* doc = app ? app->GetMainDocument() : nullptr;
    if (type == 2 && doc && app->GetMainFrame())
        app->GetMainFrame()->SetTitle(doc->GetMainWindowTitle().c_str());
    if (doc)
        doc->UpdateWindowTitles(true);
}

LRESULT CChildFrame::DefWindowProc(unsigned message, WPARAM wParam, LPARAM lParam)
{
    // A plot window leaves its state behind when it closes: its temporary setup under its own name
    // and the chart files, which the next window or the next start picks up again.
    if (message == WM_CLOSE)
        if (auto* view = dynamic_cast<CTaveloView*>(GetActiveView()))
            view->SaveStateBeforeClose();
    return CMDIChildWnd::DefWindowProc(message, wParam, lParam);
}
