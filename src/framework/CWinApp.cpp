/*
 * Provides the application object: a global g_app that AfxGetApp returns, profile access forwarded
 * to ProfileStore, and the recent-file list. The MRU command range reaches OnOpenRecentFile
 * through the message map. The base OpenDocumentFile returns false, so with it every chosen entry
 * leaves the list. The recent-file functions do nothing until LoadStdProfileSettings has made a
 * list.
 */
#include "framework/CWinApp.h"

#include "framework/AfxConstants.h"
#include "framework/CCmdUI.h"
#include "framework/CPrintDialog.h"
#include "framework/CRecentFileList.h"
#include "framework/CWnd.h"
#include "platform/ProfileStore.h"

namespace {
// The most recently constructed application; cleared only by that same object's destructor.
CWinApp* g_app = nullptr;
}

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnOpenRecentFile)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
END_MESSAGE_MAP()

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

void CWinApp::LoadStdProfileSettings(unsigned maxFiles)
{
    // A second call drops the old list first, and maxFiles 0 leaves no list at all.
    m_pRecentFileList.reset();
    if (maxFiles == 0)
        return;
    m_pRecentFileList = std::make_unique<CRecentFileList>("Recent File List", "File", static_cast<int>(maxFiles));
    m_pRecentFileList->ReadList();
}

void CWinApp::AddToRecentFileList(const CString& path)
{
    if (!m_pRecentFileList)
        return;
    m_pRecentFileList->Add(path);
    // Written at once, so the profile matches the list after every open.
    m_pRecentFileList->WriteList();
}

bool CWinApp::OpenDocumentFile(const CString& path)
{
    (void)path;
    return false;
}

void CWinApp::OnOpenRecentFile(unsigned id)
{
    // Example: command ID_FILE_MRU_FILE1 + 2 gives index 2, the third entry; ids outside the list
    // are ignored.
    const int index = static_cast<int>(id) - ID_FILE_MRU_FILE1;
    if (!m_pRecentFileList || index < 0 || index >= m_pRecentFileList->GetCount())
        return;
    // The path is copied: a successful open reorders the list.
    const CString path = (*m_pRecentFileList)[index];
    if (!OpenDocumentFile(path)) {
        // The entry is removed by its path, not by its index.
        m_pRecentFileList->Remove(path);
        m_pRecentFileList->WriteList();
    }
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* ui)
{
    // The placeholder item stands disabled for an empty list.
    ui->Enable(m_pRecentFileList && m_pRecentFileList->GetCount() > 0);
}

void CWinApp::OnFilePrintSetup()
{
    CPrintDialog dlg(true, m_pMainWnd);
    dlg.DoModal();
}

void CWinApp::OnAppExit()
{
    // CWnd::DefWindowProc destroys the window on WM_CLOSE unless the main window handles the
    // message itself.
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

CWinApp* AfxGetApp()
{
    if (g_app)
        return g_app;
    // Constructing the function-local static sets g_app, so later calls take the first branch.
    static CWinApp standIn;   // registers itself as g_app
    return &standIn;
}

CWnd* AfxGetMainWnd()
{
    CWinApp* app = AfxGetApp();
    return app ? app->m_pMainWnd : nullptr;
}
