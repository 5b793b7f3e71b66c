#include "framework/CWinApp.h"

#include "framework/CPrintDialog.h"
#include "framework/CWnd.h"
#include "platform/ProfileStore.h"

namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp(const char* appName) : m_pszAppName(appName)
{
    // The program's own application object takes over from a stand-in made before it.
    g_app = this;
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
}

int CWinApp::GetProfileInt(const char* section, const char* entry, int defaultValue) const
{
    return ProfileStore::instance().GetProfileInt(section, entry, defaultValue);
}

CString CWinApp::GetProfileString(const char* section, const char* entry, const char* defaultValue) const
{
    return ProfileStore::instance().GetProfileString(section, entry, defaultValue);
}

bool CWinApp::WriteProfileInt(const char* section, const char* entry, int value)
{
    return ProfileStore::instance().WriteProfileInt(section, entry, value);
}

bool CWinApp::WriteProfileString(const char* section, const char* entry, const char* value)
{
    return ProfileStore::instance().WriteProfileString(section, entry, value);
}

void CWinApp::OnFilePrintSetup()
{
    CPrintDialog dlg(true, m_pMainWnd);
    dlg.DoModal();
}

void CWinApp::OnAppExit()
{
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

CWinApp* AfxGetApp()
{
    if (g_app)
        return g_app;
    static CWinApp standIn;   // registers itself as g_app
    return &standIn;
}

CWnd* AfxGetMainWnd()
{
    CWinApp* app = AfxGetApp();
    return app ? app->m_pMainWnd : nullptr;
}
