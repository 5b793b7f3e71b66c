#pragma once
// What the one- and two-channel save dialogs share: a save-file dialog with a child template
// that carries the measurement's title and the Defaults, Tasks and Help buttons, preset from the
// file-name manager.
#include "core/ui/SaveDialogManager.h"
#include "framework/CDialogTemplate.h"
#include "framework/CFileDialog.h"

class CSaveMeasurementFileDlg : public CFileDialog {
public:
    enum : int { IDC_TITLE = 1259 };

    // The child template's row of Defaults..., Tasks... and Help.
    static DlgItem ButtonRow();

    CString m_strTitle;
    CString m_strExtension;
    SaveDialogManager* m_pManager = nullptr;

protected:
    explicit CSaveMeasurementFileDlg(int helpTopic);
    // Presets the file part from the folder and file name, and the title from the manager.
    void PresetFile(int templateId, const CString& folder, const CString& fileName, SaveDialogManager* manager);

    void OnTitleChange();
    void OnDefaults();
    void OnTasks();
    void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    int m_nHelpTopic;
};
