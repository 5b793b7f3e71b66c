#pragma once
// File open and save dialogs, asked through the prompt service (so tests answer them). A child
// template (OFN_ENABLETEMPLATE with m_ofn.lpTemplateName) adds controls of the program's own below
// the file dialog's: this object is then that panel, a dialog with its own controls, data
// exchange and message map, shown inside the file dialog.
#include <vector>

#include "framework/CDialog.h"
#include "platform/PromptService.h"

// The dialog's settings, named as the system's code set them.
struct OPENFILENAME {
    unsigned Flags = 0;          // OFN_*
    int nFilterIndex = 0;        // 1-based; 0 means the first
    CString lpstrFilter;         // "Text|pattern|Text|pattern||", patterns separated by ";"
    CString lpstrFile;           // the name preset in the name field; after OK the chosen path
    int nMaxFile = 260;
    CString lpstrInitialDir;
    CString lpstrTitle;          // caption; empty: "Open" or "Save As"
    CString lpstrDefExt;         // without the dot
    int lpTemplateName = 0;      // the child template's id
};

class CFileDialog : public CDialog, public FileDialogExtras {
public:
    explicit CFileDialog(bool openFileDialog, const char* defExt = nullptr, const char* fileName = nullptr,
                         unsigned flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
                         CWnd* parentWnd = nullptr);

    int DoModal() override;

    CString GetPathName() const;                // the chosen path (the first one)
    CString GetFileName() const;                // its name with extension
    CString GetFileExt() const;                 // its extension without the dot
    CString GetFileTitle() const;               // its name without extension
    CString GetFolderPath() const;              // its folder
    const std::vector<CString>& GetPathNames() const { return m_paths; }   // with OFN_ALLOWMULTISELECT

    // Texts of the file dialog's own controls: 1090 the label of the name field.
    void SetControlText(int id, const char* text);
    enum : int { IDC_FILE_NAME_LABEL = 1090 };

    // After the panel's OnInitDialog, before the dialog shows.
    virtual void OnInitDone() {}
    // OK was pressed on GetPathName(): true refuses the name and keeps the dialog open.
    virtual bool OnFileNameOK() { return false; }
    virtual void OnTypeChange() {}

    OPENFILENAME m_ofn;
    bool m_bOpenFileDialog;

    // ---- FileDialogExtras (the prompt service's side) ----------------------------------------------
    void* panel() override { return m_hWnd; }
    bool fileNameOK(const std::vector<CString>& paths, int filterIndex) override;
    void typeChanged(int filterIndex) override;

private:
    std::vector<CString> m_paths;
    CString m_fileNameLabel;
};
