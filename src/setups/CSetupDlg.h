#pragma once
// "Load Post-processing Setup": the setups of one folder in a drop-down list and as a tree of
// categories, to load, store or delete. The object outlives its showings: it is the program's
// record of the current setup (folder, extension, name) and the one that writes the setup file.
#include "framework/CComboBox.h"
#include "framework/CDialog.h"
#include "framework/CTreeCtrl.h"

class CSetupDlg : public CDialog {
public:
    enum : int {
        IDD = 164, IDC_TREE = 1743, IDC_LIST = 1050, IDC_DELETE = 1051, IDC_SAVE_AS = 1052, IDC_SAVE = 1053,
        IDC_LOAD_POSTPROC = 1420, IDC_LOAD_HARDWARE = 1290, IDC_LOAD_MEASUREMENTS = 1421,
        IDC_SELECT_GROUP = 1399, IDC_STORE_GROUP = 1400, IDC_DESCRIPTION_GROUP = 1401, IDC_DESCRIPTION = 1403,
        IDC_PICTURE_POSTPROC = 1412, IDC_PICTURE_MEAS = 1413,
    };

    explicit CSetupDlg(CWnd* parent = nullptr);
    CSetupDlg(int templateId, CWnd* parent);

    bool SetFolder(const CString& folder);
    CString GetFolder() const { return m_strFolder; }
    CString GetExtension() const { return m_strExtension; }
    void SetExtension(const CString& extension) { m_strExtension = extension; }
    CString GetSetupName() const { return m_strSetupName; }
    virtual bool SetSetupName(const CString& name);
    CString GetFullPath() const { return m_strFolder + m_strSetupName + "." + m_strExtension; }
    // Writes the setup file; the uses of the dialog provide it.
    virtual bool WriteSetupFile(const CString& path);

    int FillSetupCombo();
    void FillSetupTree();
    virtual void OnSave();
    virtual void OnSaveAs();

    int m_nSelected = 0;
    int m_bLoadPostProc = 0;     // check 1420
    int m_bLoadMeasurements = 0; // check 1421
    int m_bLoadHardware = 0;     // check 1290
    CString m_strSelectInTree;
    bool m_bTreeSelection = true;
    CString m_strSubFolder = "SetupsPostProcessing/";
    bool m_bAccepted = false;
    CString m_strExtension = "*";
    CString m_strFolder;
    CString m_strSetupName;
    int m_nNoSelectionMessage = 34492;
    bool m_bSaved = false;

    CTreeCtrl m_tree;
    CComboBox m_list;

    // The setups folder (with its trailing separator).
    static CString SetupsRoot();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnOK() override;

    // The selected, non-empty entry of the list, or empty.
    CString SelectedEntry() const;
    // Where Save and Save As copy the description box.
    virtual void StoreDescription(const CString& text) { (void)text; }
    // What the main frame says about loading what a setup links (checks 1420, 1421).
    virtual bool FrameLoadsPostProc() const;
    virtual bool FrameLoadsMeasurements() const;
    virtual int HelpTopic() const { return 1051; }

    void OnListSelChange();
    void OnTreeSelChanging(NMHDR* hdr, LRESULT* result);
    void OnTreeSelChanged(NMHDR* hdr, LRESULT* result);
    void OnTreeDblClk(NMHDR* hdr, LRESULT* result);
    void OnDelete();
    void OnHelp();
    void OnLoadHardwareClicked();
    void OnSaveClicked() { OnSave(); }
    void OnSaveAsClicked() { OnSaveAs(); }
    void ShowDescription(const CString& name);

    bool m_bGuard = false;
    bool m_bInitialising = false;

    DECLARE_MESSAGE_MAP()
};
