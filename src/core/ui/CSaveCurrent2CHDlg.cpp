/*
 * Builds the two-channel save dialog, whose child template adds fields for the second file, both
 * channel comments and the title below the file part of the save-file dialog. Setup presets the
 * file part through the base's PresetFile and copies the second name and both comments from the
 * manager. OnInitDialog shortens the second name when it lies in the first file's folder. The
 * EN_CHANGE handlers keep the members current while the user types. GetSecondFilePath then builds
 * the second file's full path from the first file's folder and type.
 */
#include "core/ui/CSaveCurrent2CHDlg.h"

#include "core/PathUtilities.h"
#include "core/ui/SaveDialogCommon.h"
#include "platform/StoredPath.h"

namespace {
namespace TAVELO_UNITY_ID {
using namespace save_dialogs;
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(CSaveCurrent2CHDlg::IDD, "", {
    rc::FORM({
        rc::FIELD(rc::LTEXT(IDC_STATIC, "File ch.2:"), rc::EDITTEXT(CSaveCurrent2CHDlg::IDC_FILE2)),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Comment ch1:"), rc::EDITTEXT(CSaveCurrent2CHDlg::IDC_COMMENT1)),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Comment ch2:"), rc::EDITTEXT(CSaveCurrent2CHDlg::IDC_COMMENT2)),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Title:"), rc::EDITTEXT(CSaveCurrent2CHDlg::IDC_TITLE)),
    }),
    CSaveMeasurementFileDlg::ButtonRow(),
}, DS_CHILD));

// True when any character is a separator, wherever it stands, so "sub\ch2" and "\ch2" both count
// as carrying their own folder.
bool hasFolder(const CString& path)
{
    for (int i = 0; i < path.GetLength(); ++i)
        if (StoredPath::IsSeparator(path[i]))
            return true;
    return false;
}

// The name with one of the measurement file extensions taken off.
CString withoutFileTypeExtension(const CString& name)
{
    // For example "run7.wav" gives ext "wav" and keeps 8 - 3 - 1 = 4 characters, "run7", dropping
    // the dot too; "run7.dat" comes back unchanged.
    const CString ext = ExtensionOf(name);
    for (const char* known : {"tvx", "tvt", "wav", "tim", "txt"})
        if (ext == known)
            return name.Left(name.GetLength() - ext.GetLength() - 1);
    return name;
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// The title field's EN_CHANGE handler comes from the base class's map, to which this one chains.
BEGIN_MESSAGE_MAP(CSaveCurrent2CHDlg, CSaveMeasurementFileDlg)
    ON_EN_CHANGE(IDC_FILE2, OnFile2Change)
    ON_EN_CHANGE(IDC_COMMENT1, OnComment1Change)
    ON_EN_CHANGE(IDC_COMMENT2, OnComment2Change)
END_MESSAGE_MAP()

CSaveCurrent2CHDlg::CSaveCurrent2CHDlg() : CSaveMeasurementFileDlg(kHelpTopic) {}

void CSaveCurrent2CHDlg::Setup(const CString& folder, const CString& fileName1, const CString& fileName2,
                               SaveDialogManager* manager)
{
    m_ofn.lpstrTitle = "Save Active Measurement As";
    PresetFile(IDD, folder, fileName1, manager);
    // Read back after PresetFile, so m_strFolder holds the folder in the resolved form that
    // PresetFile put into m_ofn.
    m_strFolder = m_ofn.lpstrInitialDir;
    m_strFile2 = fileName2;
    // Without a manager the comment members keep whatever they held before.
    if (manager) {
        m_strComment1 = manager->GetCommentText(0);
        m_strComment2 = manager->GetCommentText(1);
    }
}

bool CSaveCurrent2CHDlg::OnInitDialog()
{
    // A second file in the first one's folder is shown by its name alone.
    const CString file2Folder = GetFileFolder(CString(StoredPath::Resolve(m_strFile2.str())));
    // Both folders get a trailing backslash before comparing, so "D:\data" and "D:\data\" match;
    // an empty folder on either side keeps the full name.
    if (!m_strFolder.IsEmpty() && !file2Folder.IsEmpty() &&
        AddTrailingBackslash(file2Folder) == AddTrailingBackslash(m_strFolder))
        m_strFile2 = NameWithoutFolder(m_strFile2);
    // m_strFile2 is shortened before the base initialisation runs, and the label is renamed only
    // after it.
    CSaveMeasurementFileDlg::OnInitDialog();
    SetControlText(IDC_FILE_NAME_LABEL, "File ch.1:");
    return true;
}

void CSaveCurrent2CHDlg::DoDataExchange(CDataExchange* pDX)
{
    CSaveMeasurementFileDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FILE2, m_strFile2);
    DDX_Text(pDX, IDC_COMMENT1, m_strComment1);
    DDX_Text(pDX, IDC_COMMENT2, m_strComment2);
    DDX_Text(pDX, IDC_TITLE, m_strTitle);
}

// Each member follows its own edit field (loading one field must not read the others).
void CSaveCurrent2CHDlg::OnFile2Change() { GetDlgItemText(IDC_FILE2, m_strFile2); }
void CSaveCurrent2CHDlg::OnComment1Change() { GetDlgItemText(IDC_COMMENT1, m_strComment1); }
void CSaveCurrent2CHDlg::OnComment2Change() { GetDlgItemText(IDC_COMMENT2, m_strComment2); }

// Worked case: m_strFile2 "ch2.tvt" with a first file of type "tvx" gives "ch2", then the folder
// path, "ch2" and ".tvx"; "D:\x\ch2" stays in its own folder as "D:\x\ch2.tvx".
CString CSaveCurrent2CHDlg::GetSecondFilePath() const
{
    const CString ext = GetFileExt();
    // The second file takes the first one's type: an extension of the five types typed (or
    // preset) with it is replaced, never doubled.
    const CString name = withoutFileTypeExtension(m_strFile2);
    // Only a name with no separator at all is placed in the first file's folder.
    if (!hasFolder(name))
        return AddTrailingBackslash(GetFolderPath()) + name + "." + ext;
    return name + "." + ext;
}
