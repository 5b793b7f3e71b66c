#pragma once
// The folder browser: starts at a folder, shows a title and the selected folder as status text,
// and gives the folder chosen.
#include "framework/CWnd.h"
#include "platform/PromptService.h"

class CFolderBrowser {
public:
    // initialFolder may be null; a leading "$(Setups)" of it is expanded.
    CFolderBrowser(const char* initialFolder, const char* title, unsigned flags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT,
                   CWnd* parent = nullptr);
    virtual ~CFolderBrowser() = default;

    // IDOK (1) with a folder chosen; IDCANCEL (2) otherwise, the initial folder kept.
    virtual int DoModal();
    CString GetFolder() const { return m_strFolder; }
    const CString& GetTitle() const { return m_strTitle; }
    const CString& GetStatusText() const { return m_strStatus; }

    // The browser's notifications (BFFM_INITIALIZED, BFFM_SELCHANGED with the folder); others
    // answer their code minus 2.
    virtual int OnBrowseMessage(int message, const CString& data);
    virtual void OnInitialized();
    virtual void OnSelChanged(const CString& folder);

    // A status line holds 35 characters: longer texts show their first 35 and "...".
    static CString StatusTextFor(const CString& path);
    enum : int { kMaxTitle = 499, kStatusChars = 35 };

protected:
    void SetStatusText(const CString& path) { m_strStatus = StatusTextFor(path); }

    CString m_strInitialFolder;   // expanded
    CString m_strFolder;
    CString m_strTitle;
    CString m_strStatus;
    unsigned m_nFlags;
    CWnd* m_pParent;
};
