/*
 * Lets the user keep the default setups folder or name another one, and stores that choice in the
 * profile. When the folder changes, it copies the setups from the old folder to the new one. The
 * constructor reads the profile. DoDataExchange writes the profile back and reports the chosen
 * folder through onFolderChosen. OnOK decides whether and what to copy before it accepts.
 * m_bRestore turns the dialog into a hidden pass that copies the program's default setups into a
 * folder. With m_bMustChoose, the user is additionally forced to browse for that folder.
 * CopySetups copies only the source's subfolders and the .fpla file, and reports its progress in a
 * status window or in the host's status bar.
 */
#include "setups/CSetupFolderDlg.h"

#include <QStandardPaths>
#include <cstdlib>
#include <filesystem>
#include <sys/vfs.h>
#include <vector>

#include "core/FileUtilities.h"
#include "core/ui/CFolderBrowser.h"
#include "core/ui/ShowHelpTopic.h"
#include "framework/CDataExchange.h"
#include "framework/CDialogTemplate.h"
#include "platform/ProfileStore.h"
#include "platform/PromptService.h"
#include "setups/CStatusMessageDlg.h"
#include "setups/SetupsHost.h"

namespace fs = std::filesystem;

namespace {
namespace TAVELO_UNITY_ID {
using D = CSetupFolderDlg;
// Registered during static initialisation under IDD, so CDialog(IDD, parent) finds this layout.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Setup Folder", {
    rc::GROUPBOX("Specify the Tavelo setup folder", {
        rc::AUTOCHECKBOX(D::IDC_USE_OWN, "Do not use the default folder, use this folder:"),
        rc::ROW({rc::EDITTEXT(D::IDC_FOLDER, ES_AUTOHSCROLL, 50), rc::PUSHBUTTON(D::IDC_BROWSE, "&Browse...")}),
    }),
    rc::GROUPBOX("Important information", {
        rc::LTEXT(IDC_STATIC, "Important: If you specify a setup directory other than the default, all the sub-folders "
                              "that are used by the setup have to be moved to this sub-folder (see example to the right)."),
        rc::LTEXT(IDC_STATIC, "The measurement setups must be put in the SetupsMeasurement folder and the "
                              "post-processing setups must be put in the SetupsPostProcessing folder."),
    }),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
}));

const char* const kSection = "Tavelo";
// The browser checks what is typed into its edit field (BIF_VALIDATE).
constexpr unsigned kValidate = 0x20;

// Accepts either separator as already present. For example, "C:\Setups" stays unchanged and
// "/data/setups" becomes "/data/setups/". An empty string stays empty, so "not set" survives the
// call.
CString withSlash(CString folder)
{
    if (!folder.IsEmpty() && folder.Right(1) != "/" && folder.Right(1) != "\\")
        folder += "/";
    return folder;
}

// Two folders compared as the file system finds them, case ignored as setup names are.
std::string resolved(const CString& folder)
{
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::path(folder.str()), ec);
    if (ec)
        p = fs::path(folder.str()).lexically_normal();
    std::string s = p.string();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Reports false whenever the file system cannot be determined, so an unreadable path is treated as
// local.
bool networkByStatfs(const CString& folder)
{
    struct statfs info {};
    std::string probe = folder.str();
    // The folder may not exist yet: its nearest existing parent tells the file system.
    std::error_code ec;
    fs::path p(probe);
    // For example, "/mnt/share/new/sub" climbs up to "/mnt/share" if only that folder exists. A
    // relative path with no existing ancestor ends empty and is treated as local.
    while (!p.empty() && !fs::exists(p, ec))
        p = p.parent_path();
    if (p.empty() || statfs(p.c_str(), &info) != 0)
        return false;
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0x6969:       // NFS
    case 0xFF534D42:   // CIFS
    case 0xFE534D42:   // SMB2
    case 0x517B:       // SMB
    case 0x65735546:   // FUSE (sshfs and the like)
        return true;
    default: return false;
    }
}
// Replaceable through SetNetworkFolderTest. Passing null restores the statfs test.
bool (*g_networkTest)(const CString&) = networkByStatfs;
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CSetupFolderDlg, CDialog)
    ON_BN_CLICKED(IDC_BROWSE, OnBrowse)
    ON_BN_CLICKED(IDC_USE_OWN, OnUseOwnClicked)
    ON_EN_KILLFOCUS(IDC_FOLDER, OnFolderKillFocus)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

CSetupFolderDlg::CSetupFolderDlg(CWnd* parent) : CDialog(IDD, parent)
{
    const ProfileStore& p = ProfileStore::instance();
    // The stored folder is used only when the flag is set. An empty stored folder falls back to
    // the default.
    m_bUseOwn = p.GetProfileInt(TAVELO_UNITY_ID::kSection, "Use specified setups folder", 0);
    if (m_bUseOwn)
        m_strFolder = p.GetProfileString(TAVELO_UNITY_ID::kSection, "Specified setups folder", "");
    if (m_strFolder.IsEmpty())
        m_strFolder = DefaultFolder();
}

CString CSetupFolderDlg::DefaultFolder()
{
    std::string docs;
    // A non-empty TAVELO_HOME takes precedence. For example, "/opt/t" gives
    // "/opt/t/Documents/Tavelo Files/". Otherwise Qt's documents location is used.
    if (const char* home = std::getenv("TAVELO_HOME"); home && *home)
        docs = std::string(home) + "/Documents";
    else
        docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
    return TAVELO_UNITY_ID::withSlash(CString(docs.c_str())) + "Tavelo Files/";
}

CString CSetupFolderDlg::ChosenFolder()
{
    const ProfileStore& p = ProfileStore::instance();
    // An empty result means the default folder is in use. Otherwise the result always ends in a
    // separator.
    if (!p.GetProfileInt(TAVELO_UNITY_ID::kSection, "Use specified setups folder", 0))
        return CString();
    return TAVELO_UNITY_ID::withSlash(p.GetProfileString(TAVELO_UNITY_ID::kSection, "Specified setups folder", ""));
}

bool CSetupFolderDlg::IsNetworkFolder(const CString& folder) { return g_networkTest(folder); }

void CSetupFolderDlg::SetNetworkFolderTest(bool (*test)(const CString&)) { g_networkTest = test ? test : networkByStatfs; }

void CSetupFolderDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_USE_OWN, m_btnUseOwn);
    DDX_Text(pDX, IDC_FOLDER, m_strFolder);
    DDX_Check(pDX, IDC_USE_OWN, m_bUseOwn);
    // Only when reading the controls back. The folder text is stored even when the box is
    // unchecked, but onFolderChosen receives an empty string in that case.
    if (pDX->m_bSaveAndValidate) {
        ProfileStore& p = ProfileStore::instance();
        p.WriteProfileInt(TAVELO_UNITY_ID::kSection, "Use specified setups folder", m_bUseOwn);
        p.WriteProfileString(TAVELO_UNITY_ID::kSection, "Specified setups folder", m_strFolder.c_str());
        if (onFolderChosen)
            onFolderChosen(m_bUseOwn ? TAVELO_UNITY_ID::withSlash(m_strFolder) : CString());
    }
}

bool CSetupFolderDlg::Browse()
{
    CString start = FolderText();
    unsigned flags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    // A forced choice starts at the default folder, which is created first so the browser can open
    // it. It also asks the browser to check what is typed.
    if (m_bMustChoose) {
        start = DefaultFolder();
        CreateFolderPath(start);
        flags |= kValidate;
    }
    // Without a forced choice, a cancel simply returns false. With one, the loop repeats until a
    // folder is picked.
    for (;;) {
        CFolderBrowser browser(start.c_str(), m_strBrowserTitle.c_str(), flags, this);
        if (browser.DoModal() == IDOK) {
            SetDlgItemText(IDC_FOLDER, TAVELO_UNITY_ID::withSlash(browser.GetFolder()).c_str());
            return true;
        }
        if (!m_bMustChoose)
            return false;
        AfxMessageBox("You must specify a folder");
    }
}

bool CSetupFolderDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // An empty edit field shows the folder currently in use, and the member is set to match.
    if (FolderText().IsEmpty()) {
        SetDlgItemText(IDC_FOLDER, m_strCurrentFolder.c_str());
        m_strFolder = m_strCurrentFolder;
    }
    // A plain restore never shows the dialog. RestoreDefaults ends it with its own result.
    if (m_bRestore && !m_bMustChoose) {
        ShowWindow(SW_HIDE);
        RestoreDefaults();
        return true;
    }
    if (m_bRestore) {
        ShowWindow(SW_HIDE);
        // Browse keeps asking on its own when a choice is forced, so this loop ends after a folder
        // is picked.
        if (m_bMustChoose)
            while (!Browse()) {
            }
        // Checked so that OnOK treats the browsed folder as the target, not the default.
        CheckDlgButton(IDC_USE_OWN, BST_CHECKED);
        std::error_code ec;
        const CString shown = FolderText();
        if (shown == m_strFolder && fs::exists(shown.str(), ec) && !m_bMustChoose) {
            const CString text = "If you have changed any setups in your setups folder '" + shown +
                                 "', they will be overwritten by the default setups.\n\nDo you wish to overwrite "
                                 "the setups in this folder with the default setups?";
            if (AfxMessageBox(text, MB_YESNO) == IDNO) {
                EndDialog(IDCANCEL);
                return true;
            }
        }
        OnOK();
        return true;
    }
    // Enables or disables the folder field and Browse to match the box as loaded.
    OnUseOwnClicked();
    return true;
}

void CSetupFolderDlg::OnUseOwnClicked()
{
    const bool own = IsDlgButtonChecked(IDC_USE_OWN) == BST_CHECKED;
    GetDlgItem(IDC_FOLDER)->EnableWindow(own);
    GetDlgItem(IDC_BROWSE)->EnableWindow(own);
}

void CSetupFolderDlg::OnFolderKillFocus()
{
    const CString text = FolderText();
    // Appends a separator on leaving the field, so "/data/setups" is shown as "/data/setups/".
    if (!text.IsEmpty() && TAVELO_UNITY_ID::withSlash(text) != text)
        SetDlgItemText(IDC_FOLDER, TAVELO_UNITY_ID::withSlash(text).c_str());
}

void CSetupFolderDlg::OnOK()
{
    // Computed before the base OnOK exchanges data, so these members still hold the folder as
    // loaded, not the edited text. In a restore, the program's own setups are the source.
    const CString source = m_bRestore ? m_strProgramFolder : (m_bUseOwn ? m_strFolder : m_strCurrentFolder);
    // With the box unchecked there is nothing to copy, and the default folder is accepted as it
    // is.
    if (IsDlgButtonChecked(IDC_USE_OWN) != BST_CHECKED) {
        CDialog::OnOK();
        return;
    }
    const CString target = TAVELO_UNITY_ID::withSlash(FolderText());
    if (target.IsEmpty()) {
        AfxMessageBox("Please specify a folder, or uncheck the folder checkbox");
        return;
    }
    // Answering No keeps the dialog open so another folder can be chosen.
    if (IsNetworkFolder(target)) {
        const CString text =
            "The folder '" + target +
            "' is a network folder.\n\nTavelo relies on this folder being present at all times.  If at any time you "
            "should disconnect the computer from the network, you will not be able to run Tavelo properly.\n\n"
            "Therefore, you should consider selecting a folder on a local hard drive.\n\nDo you wish to select the "
            "folder '" + target + "' anyway?";
        if (AfxMessageBox(text, MB_YESNO) == IDNO)
            return;
    }
    const std::string from = resolved(source), to = resolved(target);
    // A folder inside the one it copies from would receive its own copy, over and over.
    if (to.size() > from.size() && to.compare(0, from.size(), from) == 0 && to[from.size()] == '/') {
        CString text;
        text.Format("The folder '%s' lies inside the setups folder '%s'. Please choose another folder.", target.c_str(),
                    source.c_str());
        AfxMessageBox(text, MB_ICONEXCLAMATION);
        return;
    }
    // The same folder, in whatever case or spelling, holds its setups already.
    if (from != to) {
        // Only measurement setup files (*.tvm) in SetupsMeasurement count as existing setups.
        const bool hasSetups = !FindFiles(target + "SetupsMeasurement/*.tvm").empty();
        bool copy = true;
        if (!m_bRestore) {
            if (hasSetups) {
                CString text;
                text.Format("Warning: You have specified a new folder location:\n'%s'\n\nHowever, this folder already "
                            "contains setup files.\n\nDo you want to copy the setups in the folder\n'%s'\nto the new "
                            "folder?  This will overwrite existing setups if they have the same name.",
                            target.c_str(), source.c_str());
                const int answer = AfxMessageBox(text, MB_YESNOCANCEL);
                // Cancel keeps the dialog open. No switches to the folder without copying
                // anything.
                if (answer == IDCANCEL)
                    return;
                copy = answer == IDYES;
            } else {
                CString text;
                text.Format("You have specified a new folder location.\n\nClick 'OK' to to copy the setup files in the "
                            "current folder:\n'%s'\n\nto the new folder:\n'%s'",
                            source.c_str(), target.c_str());
                if (AfxMessageBox(text, MB_OKCANCEL) == IDCANCEL)
                    return;
            }
        } else if (m_bMustChoose && hasSetups) {
            CString text;
            text.Format("Warning: You have specified the setup folder location:\n'%s'\n\nHowever, this folder already "
                        "contains setup files.\n\nDo you want to copy the setups in the folder\n'%s'\nto the new "
                        "folder?  This will overwrite existing setups if they have the same name.",
                        target.c_str(), source.c_str());
            copy = AfxMessageBox(text, MB_YESNO) == IDYES;
        }
        // A failed copy gives a warning, but the new folder is still accepted.
        if (copy && !CopySetups(source, target))
            AfxMessageBox("Warning: An error occured during the copying.", MB_ICONEXCLAMATION);
    }
    CDialog::OnOK();
}

void CSetupFolderDlg::RestoreDefaults()
{
    // Into the folder in use, whichever it is: restoring must not move the user to another
    // folder, where the setups they stored would vanish from the selection.
    const CString target = TAVELO_UNITY_ID::withSlash(m_bUseOwn && !m_strFolder.IsEmpty() ? m_strFolder : m_strCurrentFolder);
    const CString source = TAVELO_UNITY_ID::withSlash(m_strProgramFolder);
    // Nothing is copied when there is no target or the target is the program folder itself. The
    // dialog ends with Cancel.
    if (target.IsEmpty() || resolved(source) == resolved(target)) {
        EndDialog(IDCANCEL);
        return;
    }
    // What the copy would bring, and which of it has a file of the same name in the folder.
    std::vector<fs::path> files;
    std::error_code ec;
    // The same selection that CopySetups copies: the regular files inside the subfolders, not the
    // files at the top level, plus .fpla. Paths are kept relative so they can be looked up in the
    // target.
    for (const auto& entry : fs::directory_iterator(source.str(), ec))
        if (entry.is_directory(ec))
            for (auto it = fs::recursive_directory_iterator(entry.path(), ec); it != fs::recursive_directory_iterator();
                 it.increment(ec))
                if (it->is_regular_file(ec))
                    files.push_back(fs::relative(it->path(), source.str(), ec));
    if (fs::exists(fs::path(source.str()) / ".fpla", ec))
        files.emplace_back(".fpla");
    size_t replaced = 0;
    for (const fs::path& f : files)
        if (fs::exists(fs::path(target.str()) / f, ec))
            ++replaced;
    // The user is asked only when a file would be overwritten. If every file is new, the copy goes
    // ahead without a prompt.
    if (replaced > 0) {
        const CString text = "If you have changed any setups in your setups folder '" + target +
                             "', they will be overwritten by the default setups.\n\nDo you wish to overwrite "
                             "the setups in this folder with the default setups?";
        if (AfxMessageBox(text, MB_YESNO) == IDNO) {
            EndDialog(IDCANCEL);
            return;
        }
    }
    if (!CopySetups(source, target)) {
        AfxMessageBox("Warning: An error occured during the copying.", MB_ICONEXCLAMATION);
        // Even a failed copy ends with OK, after the warning.
        EndDialog(IDOK);
        return;
    }
    CString text;
    text.Format("The default setups were copied into the setups folder\n'%s'.\n\n", target.c_str());
    text += CopiedFilesText(static_cast<int>(files.size()), static_cast<int>(replaced)) +
            " Your other setups and the choice of setups folder are unchanged.";
    AfxMessageBox(text, MB_ICONINFORMATION);
    EndDialog(IDOK);
}

CString CSetupFolderDlg::CopiedFilesText(int files, int replaced)
{
    CString text;
    // Worked cases: (1, 0) gives "1 file was copied."; (0, n) gives "0 files were copied."; (5, 0)
    // ends with "none of them…"; (5, 3) gives "5 files were copied; 3 of them replaced files of
    // the same name."
    if (files == 1)
        return replaced > 0 ? CString("1 file was copied; it replaced a file of the same name.")
                            : CString("1 file was copied.");
    text.Format("%d files were copied", files);
    if (files == 0)
        return text + ".";
    if (replaced == 0)
        return text + "; none of them replaced a file of the same name.";
    if (replaced == 1)
        return text + "; 1 of them replaced a file of the same name.";
    CString rest;
    rest.Format("; %d of them replaced files of the same name.", replaced);
    return text + rest;
}

bool CSetupFolderDlg::CopySetups(const CString& source, const CString& target)
{
    SetupsHost& host = SetupsHost::Current();
    // The source is created if it is missing, so an absent program folder fails only if it cannot
    // be made into a directory.
    CreateFolderPath(source);
    std::error_code ec;
    if (!fs::is_directory(source.str(), ec))
        return false;
    // A target that cannot be created does not stop the copy. It only makes the result false.
    bool ok = CreateFolderPath(target);
    // Each copied file is named in a small window while the copy runs.
    CStatusMessageDlg status(this);
    // When the status window cannot be opened, each message goes to the host's status bar instead.
    const bool shown = status.Open();
    const auto report = [&](const CString& text) {
        if (shown)
            status.SetMessage(text);
        else
            host.SetStatusText(text);
    };
    // The subfolders and the wisdom file: the files at the top of the folder are not setups.
    for (const auto& entry : fs::directory_iterator(source.str(), ec)) {
        if (!entry.is_directory(ec))
            continue;
        const CString name = entry.path().filename().string().c_str();
        if (!CopyFolder(source + name, target + name, report))
            ok = false;
    }
    // An error while listing the source makes the whole result false, even if every folder listed
    // so far was copied.
    if (ec)
        ok = false;
    const fs::path wisdom = fs::path(source.str()) / ".fpla";
    if (fs::exists(wisdom, ec)) {
        // The .fpla file always replaces one already in the target.
        fs::copy_file(wisdom, fs::path(target.str()) / ".fpla", fs::copy_options::overwrite_existing, ec);
        if (ec)
            ok = false;
    }
    // Clears any message left in the host's status bar by the fallback reports.
    host.SetStatusText("");
    return ok;
}

// Reads the edit control as it is now. It can differ from m_strFolder until the data is exchanged.
CString CSetupFolderDlg::FolderText() const
{
    CString text;
    GetDlgItemText(IDC_FOLDER, text);
    return text;
}

void CSetupFolderDlg::OnHelp() { ShowHelpTopic(595, this); }
