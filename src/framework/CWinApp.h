#pragma once
// The application object: the program's name, its main window and the user profile (what the
// system kept in the registry), section "Tavelo", in the INI file of ProfileStore.
#include <memory>

#include "framework/CCmdTarget.h"
#include "platform/CString.h"

class CCmdUI;
class CRecentFileList;
class CWnd;

// Commands that no window handles end here (the last stop of every frame's route).
class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(const char* appName = "Tavelo");
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    int GetProfileInt(const char* section, const char* entry, int defaultValue) const;
    CString GetProfileString(const char* section, const char* entry, const char* defaultValue = "") const;
    bool WriteProfileInt(const char* section, const char* entry, int value);
    bool WriteProfileString(const char* section, const char* entry, const char* value);   // null deletes

    // The recent-file list of `maxFiles` entries read from the profile (0: no list).
    void LoadStdProfileSettings(unsigned maxFiles);
    CRecentFileList* GetRecentFileList() const { return m_pRecentFileList.get(); }
    // A file opened: first in the list, the profile written.
    void AddToRecentFileList(const CString& path);
    // Before the main window closes: each document may save its unsaved work; false keeps the
    // program open.
    virtual bool SaveAllModified() { return true; }
    // Opens a file handed to the program; true when it was opened.
    virtual bool OpenDocumentFile(const CString& path);
    // The entries of the list are commands ID_FILE_MRU_FILE1 and up; one that cannot be opened
    // leaves the list.
    void OnOpenRecentFile(unsigned id);
    void OnUpdateRecentFileMenu(CCmdUI* ui);

    // The print-setup command: the print-setup dialog, whose choice every later print starts from.
    void OnFilePrintSetup();
    // The exit command: the main window is asked to close, as by its close box.
    void OnAppExit();

    // The printer settings chosen last (empty names: the default printer).
    struct PrinterSettings {
        CString printerName;
        CString outputFile;
        bool landscape = false;
        int copies = 1;
    } m_printer;

    CString m_pszAppName;
    CWnd* m_pMainWnd = nullptr;

protected:
    std::unique_ptr<CRecentFileList> m_pRecentFileList;

    DECLARE_MESSAGE_MAP()
};

// The profile section of the program's own values.
inline constexpr const char* kProfileSection = "Tavelo";

// The application object; before the program made one (tools, tests) a plain one stands in.
CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
