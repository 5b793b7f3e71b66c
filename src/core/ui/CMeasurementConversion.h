#pragma once
// The file dialog of "Convert Measurement(s)": the files to convert, with a panel for the target
// type and folder and the WAV normalisation option.
#include "framework/CDataExchange.h"
#include "framework/CFileDialog.h"

class CMeasurementConversion : public CFileDialog {
    DECLARE_DYNAMIC(CMeasurementConversion)

public:
    enum : int {
        IDD = 216,
        IDC_TARGET_TYPE = 1164,
        IDC_TARGET_PATH = 1105,
        IDC_BROWSE = 1165,
        IDC_NORMALISE = 1377,
        IDC_STEREO = 1798,
        kHelpTopic = 524,
    };

    explicit CMeasurementConversion(CWnd* parent = nullptr);

    int PrepareMultiSelect(const CString& initialFolder);
    const CString& GetTargetFolder() const { return targetFolder; }
    void SetTargetFolder(const CString& folder) { targetFolder = folder; }
    int GetTargetType() const { return targetType; }
    bool GetStereoFiles() const { return stereoFiles; }

    CString targetFolder;
    int targetType = 3;
    bool stereoFiles = false;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnFileNameOK() override;
    void OnTypeSelChange();
    void OnPathChange();
    void OnBrowse();
    void OnNormalise();
    void OnHelp();
    DECLARE_MESSAGE_MAP()
};

// In a save dialog's data exchange: a path whose extension has no file type gets ".tvx" in its
// edit control, after the user is told, and the exchange fails (the dialog stays open).
void CheckFileTypeExtension(CDataExchange* pDX, const CString& path);
