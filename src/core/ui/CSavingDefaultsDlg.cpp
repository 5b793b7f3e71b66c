/*
 * Edits a CSavingDefaults in place: DoDataExchange binds most of its fields directly to the
 * controls, so the UpdateData in OnOK writes them. Channel comments, the word list and its file
 * name go through working copies that reach the defaults only on OK. OnInitDialog fills the format
 * list and subclasses the More button before the controls are loaded, then fills the word list,
 * shows the folder expanded and restores the expanded state from the profile. Word lists are text
 * files, one word per line, in the FilenameAdd folder under the setups root, and Edit and New open
 * them in the text editor and refill the combo.
 */
#include "core/ui/CSavingDefaultsDlg.h"

#include <vector>

#include "core/CSavingDefaults.h"
#include "core/FileUtilities.h"
#include "core/ui/CFolderBrowser.h"
#include "core/ui/CTextEditorDlg.h"
#include "core/ui/ComboUtilities.h"
#include "core/ui/ShowHelpTopic.h"
#include "framework/CButton.h"
#include "framework/CComboBox.h"
#include "framework/CDataExchange.h"
#include "framework/CDialogTemplate.h"
#include "platform/ProfileStore.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CSavingDefaultsDlg;
// Labels of the lower part, hidden with it.
enum : int { IDC_L_TITLE = 1778, IDC_L_CH1 = 1779, IDC_L_CH2 = 1780, IDC_L_START = 1781, IDC_L_STOP = 1782,
             IDC_L_TAG = 1783, IDC_L_WIDTH = 1784 };
// Every control that ShowMore hides or shows: the lower form, its labels and the multi-channel
// comments button.
const int kLowerPart[] = {IDC_L_WIDTH, IDC_L_TITLE, IDC_L_START, IDC_L_STOP, D::IDC_TITLE, D::IDC_COMMENT1,
                          D::IDC_COMMENT2, D::IDC_COMMENTS, IDC_L_CH1, D::IDC_AUTO, D::IDC_COUNTER, IDC_L_TAG,
                          D::IDC_START, IDC_L_CH2, D::IDC_STOP, D::IDC_WIDTH, D::IDC_TAG};
// The order fixes folderMode and fileNameMode: 0 for the dynamic mode, 1 for the static one.
const char* const kModes[] = {"Dynamic (updated when a new setup is loaded)",
                              "Static      (updated only when saving in a new folder)"};
// The order fixes fileType: 0 .tvx, 1 .tvt, 2 .wav, 3 .tim, 4 .txt.
const char* const kFormats[] = {"Tavelo Binary Files (*.tvx)", "Tavelo Text Files (*.tvt)", "16-bit WAV Files (*.wav)",
                                "MLSSA Files (*.tim)", "Text Files (*.txt)"};

const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Saving Defaults", {
    rc::FORM({
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Folder:"),
                  rc::ROW({rc::EDITTEXT(D::IDC_FOLDER, ES_AUTOHSCROLL, 40), rc::PUSHBUTTON(D::IDC_BROWSE, "&...")})),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Folder mode:"), rc::COMBOBOX(D::IDC_FOLDER_MODE, CBS_DROPDOWNLIST, {kModes[0], kModes[1]})),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Name:"), rc::EDITTEXT(D::IDC_NAME)),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Name mode:"), rc::COMBOBOX(D::IDC_NAME_MODE, CBS_DROPDOWNLIST, {kModes[0], kModes[1]})),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Format:"), rc::COMBOBOX(D::IDC_FORMAT)),
        rc::FIELD(rc::AUTOCHECKBOX(D::IDC_ADD, "&Add:"),
                  rc::ROW({rc::COMBOBOX(D::IDC_WORDS), rc::PUSHBUTTON(D::IDC_EDIT_LIST, "Edit..."),
                           rc::PUSHBUTTON(D::IDC_NEW_LIST, "New...")})),
    }),
    rc::AUTOCHECKBOX(D::IDC_NORMALISE, "Normalize if .wav-file"),
    rc::AUTOCHECKBOX(D::IDC_ONE_WAV, "If .wav, save multi-ch data in single file"),
    rc::AUTOCHECKBOX(D::IDC_SEPARATE, "If 2 ch. meas. use separate filenames"),
    rc::AUTOCHECKBOX(D::IDC_PROCESSED, "Save copy including time data processing"),
    rc::ROW({rc::PUSHBUTTON(D::IDC_MORE, "&More"), rc::STRETCH()}),
    rc::FORM({
        rc::FIELD(rc::LTEXT(IDC_L_TAG, "Multi-channel tag:"), rc::EDITTEXT(D::IDC_TAG)),
        rc::FIELD(rc::AUTOCHECKBOX(D::IDC_AUTO, "Use auto-naming, current counter:"), rc::EDITTEXT(D::IDC_COUNTER)),
        rc::FIELD(rc::LTEXT(IDC_L_START, "Counter start:"), rc::EDITTEXT(D::IDC_START)),
        rc::FIELD(rc::LTEXT(IDC_L_STOP, "Counter stop:"), rc::EDITTEXT(D::IDC_STOP)),
        rc::FIELD(rc::LTEXT(IDC_L_WIDTH, "Initial counter width:"), rc::EDITTEXT(D::IDC_WIDTH)),
        rc::FIELD(rc::LTEXT(IDC_L_TITLE, "Title:"), rc::EDITTEXT(D::IDC_TITLE)),
        rc::FIELD(rc::LTEXT(IDC_L_CH1, "Ch. 1:"), rc::EDITTEXT(D::IDC_COMMENT1)),
        rc::FIELD(rc::LTEXT(IDC_L_CH2, "Ch. 2:"), rc::EDITTEXT(D::IDC_COMMENT2)),
    }),
    rc::ROW({rc::PUSHBUTTON(D::IDC_COMMENTS, "Multi-channel comments..."), rc::STRETCH()}),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
}));

// Every word-list file name is kept relative to this folder; OnNewList resolves it before giving
// it to the file dialog.
CString wordListFolder()
{
    return CString(StoredPath::SetupsRoot()) + "FilenameAdd/";
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CSavingDefaultsDlg, CDialog)
    ON_BN_CLICKED(CSavingDefaultsDlg::IDC_BROWSE, OnBrowse)
    ON_BN_CLICKED(CSavingDefaultsDlg::IDC_COMMENTS, OnComments)
    ON_BN_CLICKED(CSavingDefaultsDlg::IDC_ADD, OnAdd)
    ON_BN_CLICKED(CSavingDefaultsDlg::IDC_EDIT_LIST, OnEditList)
    ON_BN_CLICKED(CSavingDefaultsDlg::IDC_NEW_LIST, OnNewList)
    ON_BN_CLICKED(CSavingDefaultsDlg::IDC_MORE, OnMore)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

CSavingDefaultsDlg::CSavingDefaultsDlg(CSavingDefaults& defaults, CWnd* parent)
    : CDialog(IDD, parent), wordListFile(defaults.wordListFile), defaults_(defaults)
{
}

// Joins the file's lines with '|', e.g. lines "left", "", "right" give "left||right". An empty
// file name, an unreadable file or an empty file gives an empty string.
CString CSavingDefaultsDlg::ReadWordList(const CString& fileName)
{
    std::vector<std::string> lines;
    if (fileName.IsEmpty() || !ReadTextFileLines(wordListFolder() + fileName, lines))
        return CString();
    CString words;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            words += "|";
        words += lines[i].c_str();
    }
    return words;
}

// Rebuilds the combo from the list file, or from the defaults' words when no file is set, and
// keeps the text in workingWords_ for OK.
void CSavingDefaultsDlg::FillWords()
{
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_WORDS));
    combo->ResetContent();
    // Without a list file the words are the ones the defaults hold (the built-in list until a
    // file is chosen): showing and storing nothing would lose them.
    workingWords_ = wordListFile.IsEmpty() ? defaults_.wordList : ReadWordList(wordListFile);
    // With no file and no words the combo stays empty; a file with no lines still gets one empty
    // entry, because the loop below adds the word at i == length.
    if (!workingWords_.IsEmpty() || !wordListFile.IsEmpty()) {
        CString word;
        // Runs to the length inclusive so the last word is added too: "a|b" gives "a" and "b",
        // "a|" gives "a" and an empty entry.
        for (int i = 0; i <= workingWords_.GetLength(); ++i) {
            if (i == workingWords_.GetLength() || workingWords_[i] == '|') {
                combo->AddString(word.c_str());
                word.Empty();
            } else {
                word += workingWords_[i];
            }
        }
    }
    combo->SetDroppedWidth(GetComboMaxTextWidth(combo));
    // A stored index past the end of the list, e.g. 5 with three words, falls back to the first
    // word.
    combo->SetCurSel(defaults_.addWordIndex < combo->GetCount() ? defaults_.addWordIndex : 0);
}

bool CSavingDefaultsDlg::OnInitDialog()
{
    // The comments are copied, so Cancel leaves the defaults' comments untouched.
    working_ = defaults_.comments;
    comment1_ = working_.GetCommentString(0);
    comment2_ = working_.GetCommentString(1);
    auto* format = static_cast<CComboBox*>(GetDlgItem(IDC_FORMAT));
    for (const char* f : kFormats)
        format->AddString(f);
    format->SetDroppedWidth(GetComboMaxTextWidth(format));
    more_.SubclassDlgItem(IDC_MORE, this);
    CDialog::OnInitDialog();   // loads the controls
    FillWords();
    // Replaces the loaded folder text with the expanded one, which UpdateData in OnOK then stores
    // in defaults_.folder.
    SetDlgItemText(IDC_FOLDER, CString(StoredPath::ExpandSetupsMacro(defaults_.folder.str())));
    GetDlgItem(IDC_WORDS)->EnableWindow(defaults_.addWord);
    // With no stored setting the lower part starts hidden.
    ShowMore(ProfileStore::instance().GetProfileInt("Tavelo", "Show more autosave settings", 0) != 0);
    return true;
}

// The counter stop is read before the start, and the start before the counter, so each range check
// below uses values already read in this pass.
void CSavingDefaultsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FOLDER, defaults_.folder);
    DDX_Text(pDX, IDC_NAME, defaults_.masterFileName);
    DDX_CBIndex(pDX, IDC_FORMAT, defaults_.fileType);
    DDX_Text(pDX, IDC_TAG, defaults_.multiChannelTag);
    DDX_Text(pDX, IDC_STOP, defaults_.counterStop);
    // Stop must lie in 0..100000 and start in 0..stop; e.g. start 5 with stop 3 is refused.
    DDV_MinMaxInt(pDX, defaults_.counterStop, 0, 100000);
    DDX_Text(pDX, IDC_START, defaults_.counterStart);
    DDV_MinMaxInt(pDX, defaults_.counterStart, 0, defaults_.counterStop);
    DDX_Check(pDX, IDC_AUTO, defaults_.autoNumbering);
    DDX_Text(pDX, IDC_COUNTER, defaults_.counter);
    // The counter is checked only while auto-naming is on: with start 1 and stop 10, a counter of
    // 12 is refused with it on and accepted with it off.
    if (defaults_.autoNumbering)
        DDV_MinMaxInt(pDX, defaults_.counter, defaults_.counterStart, defaults_.counterStop);
    DDX_Text(pDX, IDC_TITLE, defaults_.title);
    DDX_Check(pDX, IDC_NORMALISE, defaults_.normaliseWav);
    DDX_Check(pDX, IDC_ADD, defaults_.addWord);
    // With no word selected the index read here can be negative, which OnOK turns into 0.
    DDX_CBIndex(pDX, IDC_WORDS, defaults_.addWordIndex);
    DDX_Check(pDX, IDC_ONE_WAV, defaults_.multiChannelWavInOneFile);
    DDX_Check(pDX, IDC_PROCESSED, defaults_.saveProcessedCopy);
    DDX_Check(pDX, IDC_SEPARATE, defaults_.twoChannelsSeparately);
    DDX_CBIndex(pDX, IDC_FOLDER_MODE, defaults_.folderMode);
    DDX_CBIndex(pDX, IDC_NAME_MODE, defaults_.fileNameMode);
    DDX_Text(pDX, IDC_WIDTH, defaults_.counterWidth);
    DDX_Text(pDX, IDC_COMMENT1, comment1_);
    DDX_Text(pDX, IDC_COMMENT2, comment2_);
}

// A refused value stops OK, and the dialog stays open.
void CSavingDefaultsDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    if (defaults_.addWordIndex < 0)
        defaults_.addWordIndex = 0;
    // The two fields are folded into working_ last, so channels 1 and 2 hold what is shown in the
    // fields.
    working_.SetComment(comment1_.c_str(), 0);
    working_.SetComment(comment2_.c_str(), 1);
    defaults_.comments = working_;
    defaults_.wordList = workingWords_;
    defaults_.wordListFile = wordListFile;
    // Both modes are written to the profile as well as to the defaults, together with the expanded
    // state that OnInitDialog reads back.
    ProfileStore& profile = ProfileStore::instance();
    profile.WriteProfileInt("Tavelo", "SaveMeasurementsFolderMode", defaults_.folderMode);
    profile.WriteProfileInt("Tavelo", "SaveMeasurementsFilenameMode", defaults_.fileNameMode);
    profile.WriteProfileInt("Tavelo", "Show more autosave settings", expanded_ ? 1 : 0);
    EndDialog(IDOK);
}

void CSavingDefaultsDlg::OnBrowse()
{
    CString folder;
    GetDlgItemText(IDC_FOLDER, folder);
    CFolderBrowser browser(folder.c_str(), "Select folder", BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT, this);
    if (browser.DoModal() == IDOK)
        SetDlgItemText(IDC_FOLDER, browser.GetFolder());
}

// Pushes the typed channel 1 and 2 text into working_ first, so the comments dialog starts from
// it.
void CSavingDefaultsDlg::OnComments()
{
    GetDlgItemText(IDC_COMMENT1, comment1_);
    GetDlgItemText(IDC_COMMENT2, comment2_);
    working_.SetComment(comment1_.c_str(), 0);
    working_.SetComment(comment2_.c_str(), 1);
    // The program's "Multi-channel Comments" dialog (138) edits all 24 working comments.
    working_.ShowDialog(this);
    // Pulls channels 1 and 2 back after the comments dialog and shows them, so the fields and
    // working_ agree again.
    comment1_ = working_.GetCommentString(0);
    comment2_ = working_.GetCommentString(1);
    SetDlgItemText(IDC_COMMENT1, comment1_);
    SetDlgItemText(IDC_COMMENT2, comment2_);
}

void CSavingDefaultsDlg::OnAdd()
{
    // Enables the word list only while Add is checked; the stored index is kept either way.
    GetDlgItem(IDC_WORDS)->EnableWindow(static_cast<CButton*>(GetDlgItem(IDC_ADD))->GetCheck() == 1);
}

void CSavingDefaultsDlg::OnEditList()
{
    // Without a list file there is nothing to edit, and the words from the defaults stay as they
    // are.
    if (wordListFile.IsEmpty())
        return;
    CTextEditorDlg editor(wordListFolder() + wordListFile, this);
    editor.Edit();
    // Refills the combo so that edits made in the editor show at once.
    FillWords();
}

// Lets the user pick or name a list file, creating it empty if needed, then opens it in the editor
// and makes it the working list file.
void CSavingDefaultsDlg::OnNewList()
{
    FileDialogRequest request;
    request.open = false;
    request.title = "Select file";
    request.initialFolder = CString(StoredPath::Resolve(wordListFolder().str()));
    request.filter = "Text files (*.txt)|*.txt|All files (*.*)|*.*||";
    request.defaultExt = "txt";
    const FileDialogAnswer answer = PromptService::current().fileDialog(request);
    if (answer.result != IDOK || answer.paths.empty())
        return;
    const CString path = answer.paths.front();
    CreateFolderPath(wordListFolder());
    // An existing file is kept as it is; a missing one is created empty, and a failed creation
    // stops here with the list file unchanged.
    if (!FileExists(path) && !WriteTextFile("", path)) {
        AfxMessageBox("Could not access the file.", MB_OK | MB_ICONSTOP);
        return;
    }
    // The position of the last separator, or -1 when there is none, e.g.
    // "C:\S\FilenameAdd\words.txt" keeps "words.txt".
    int cut = -1;
    for (int i = 0; i < path.GetLength(); ++i)
        if (StoredPath::IsSeparator(path[i]))
            cut = i;
    // Only the bare name is kept, so the list is always opened from the word-list folder.
    wordListFile = path.Mid(cut + 1);
    CTextEditorDlg editor(wordListFolder() + wordListFile, this);
    editor.Edit();
    FillWords();
}

// expanded_ records the state for OnMore's toggle and for the profile entry written on OK.
void CSavingDefaultsDlg::ShowMore(bool expanded)
{
    expanded_ = expanded;
    for (int id : kLowerPart)
        if (CWnd* w = GetDlgItem(id))
            w->ShowWindow(expanded ? SW_SHOW : SW_HIDE);
    more_.SetExpanded(expanded);
}

void CSavingDefaultsDlg::OnMore()
{
    ShowMore(!expanded_);
}

void CSavingDefaultsDlg::OnHelp()
{
    ShowHelpTopic(kHelpTopic, this);
}
