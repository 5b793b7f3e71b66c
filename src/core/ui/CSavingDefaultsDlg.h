#pragma once
// "Saving Defaults": edits the program's saving defaults (folder, names, numbering, title,
// comments, the word list added to names and the WAV options).
#include <functional>

#include "core/CChannelComments.h"
#include "framework/CDialog.h"
#include "framework/CMoreLessButton.h"

class CSavingDefaults;

class CSavingDefaultsDlg : public CDialog {
public:
    enum : int {
        IDD = 248,
        IDC_FOLDER = 1053,
        IDC_NAME = 1054,
        IDC_FORMAT = 1056,
        IDC_TAG = 1057,
        IDC_COMMENT1 = 1058,
        IDC_COMMENT2 = 1059,
        IDC_WORDS = 1060,
        IDC_START = 1061,
        IDC_COUNTER = 1062,
        IDC_TITLE = 1063,
        IDC_WIDTH = 1064,
        IDC_FOLDER_MODE = 1065,
        IDC_NAME_MODE = 1066,
        IDC_STOP = 1101,
        IDC_AUTO = 1015,
        IDC_NORMALISE = 1016,
        IDC_ADD = 1017,
        IDC_ONE_WAV = 1018,
        IDC_SEPARATE = 1019,
        IDC_PROCESSED = 1020,
        IDC_BROWSE = 1013,
        IDC_NEW_LIST = 1014,
        IDC_COMMENTS = 1008,
        IDC_MORE = 1740,
        IDC_EDIT_LIST = 1800,
        kHelpTopic = 705,
    };

    CSavingDefaultsDlg(CSavingDefaults& defaults, CWnd* parent = nullptr);

    // The file of the word list, in "FilenameAdd/" under the setups folder ("" for none): the
    // defaults' when the dialog is made, theirs again after OK.
    CString wordListFile;

    // The words of a list file joined with "|" (an empty line is an empty word); "" when the
    // file is not named or cannot be read.
    static CString ReadWordList(const CString& fileName);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnBrowse();
    void OnComments();
    void OnAdd();
    void OnEditList();
    void OnNewList();
    void OnMore();
    void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    void FillWords();
    void ShowMore(bool expanded);
    CSavingDefaults& defaults_;
    CChannelComments working_;
    CString workingWords_;
    CString comment1_, comment2_;
    bool expanded_ = false;
    CMoreLessButton more_;
};
