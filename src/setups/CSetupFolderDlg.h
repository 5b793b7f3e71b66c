#pragma once
// "Setup Folder": the root under which the setups live (measurement and post-processing setups,
// the folders setups use, the FFT wisdom file ".fpla"). The user may keep a folder of their own,
// normally "Tavelo Files/" in their documents; choosing a new one copies the setups of the folder
// in use into it. Restore mode copies the program's default setups into the folder in use.
#include <functional>

#include "framework/CButton.h"
#include "framework/CDialog.h"

class CSetupFolderDlg : public CDialog {
public:
    enum : int { IDD = 429, IDC_FOLDER = 1402, IDC_BROWSE = 1403, IDC_USE_OWN = 1406 };

    explicit CSetupFolderDlg(CWnd* parent = nullptr);

    // The user's documents folder + "Tavelo Files/" (under TAVELO_HOME when that is set).
    static CString DefaultFolder();
    // The profile's own folder when the user chose one, else empty.
    static CString ChosenFolder();
    // A folder on a network file system (its warning); tests may set what it answers.
    static bool IsNetworkFolder(const CString& folder);
    static void SetNetworkFolderTest(bool (*test)(const CString&));
    // What a restore copied, in words: "1 file was copied; it replaced a file of the same
    // name.", "3 files were copied; 2 of them replaced files of the same name." ...
    static CString CopiedFilesText(int files, int replaced);

    bool Browse();

    CButton m_btnUseOwn;
    CString m_strFolder;
    int m_bUseOwn = 0;
    bool m_bRestore = false;
    bool m_bMustChoose = false;
    CString m_strBrowserTitle = "Specify folder for Tavelo setups";
    // The folder in use and the program's own folder with the default setups; the frame sets them.
    CString m_strCurrentFolder;
    CString m_strProgramFolder;
    // Told the new folder after OK (the frame points its setup selection at it).
    std::function<void(const CString&)> onFolderChosen;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnUseOwnClicked();
    void OnFolderKillFocus();
    void OnBrowse() { Browse(); }
    void OnHelp();

private:
    bool CopySetups(const CString& source, const CString& target);
    // Restore mode: the program's default setups copied into the folder in use, after a
    // question when they would replace files of the same name; the folder choice stays.
    void RestoreDefaults();
    CString FolderText() const;
    DECLARE_MESSAGE_MAP()
};
