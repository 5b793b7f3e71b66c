/*
 * Shared base of the measurement save dialogs. PresetFile stores the manager, fills the file
 * dialog's fields, initial folder and title, and derived dialogs call it from their Setup before
 * the dialog is shown. The message map routes the title field and the Defaults, Tasks and Help
 * buttons to handlers that work through that manager and the help topic given to the constructor.
 */
#include "core/ui/CSaveMeasurementFileDlg.h"

#include "core/ui/SaveDialogCommon.h"
#include "core/ui/ShowHelpTopic.h"
#include "platform/StoredPath.h"

BEGIN_MESSAGE_MAP(CSaveMeasurementFileDlg, CFileDialog)
    ON_EN_CHANGE(IDC_TITLE, OnTitleChange)
    ON_BN_CLICKED(save_dialogs::IDC_DEFAULTS, OnDefaults)
    ON_BN_CLICKED(save_dialogs::IDC_TASKS, OnTasks)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

CSaveMeasurementFileDlg::CSaveMeasurementFileDlg(int helpTopic) : CFileDialog(false), m_nHelpTopic(helpTopic) {}

DlgItem CSaveMeasurementFileDlg::ButtonRow()
{
    return rc::ROW({rc::PUSHBUTTON(save_dialogs::IDC_DEFAULTS, "&Defaults..."), rc::PUSHBUTTON(save_dialogs::IDC_TASKS, "&Tasks..."),
                    rc::STRETCH(), rc::PUSHBUTTON(IDHELP, "&Help")});
}

void CSaveMeasurementFileDlg::PresetFile(int templateId, const CString& folder, const CString& fileName,
                                         SaveDialogManager* manager)
{
    m_pManager = manager;
    m_strExtension = save_dialogs::PresetFileFields(m_ofn, templateId, fileName);
    // The folder is resolved before it becomes the initial directory, and derived dialogs read
    // this resolved form back from m_ofn.
    m_ofn.lpstrInitialDir = CString(StoredPath::Resolve(folder.str()));
    if (manager)
        m_strTitle = manager->GetTitle();
}

void CSaveMeasurementFileDlg::OnTitleChange() { GetDlgItemText(IDC_TITLE, m_strTitle); }

void CSaveMeasurementFileDlg::OnDefaults() { save_dialogs::OnDefaults(m_pManager, this); }

void CSaveMeasurementFileDlg::OnTasks()
{
    // With no manager set, Tasks does nothing.
    if (m_pManager)
        m_pManager->DoMeasTasksDlg();
}

void CSaveMeasurementFileDlg::OnHelp() { ShowHelpTopic(m_nHelpTopic, this); }
