#pragma once
// "Tavelo Startup Help": shown at start-up and from the Help menu. It offers the essential help
// pages, loads a setup ("&Load...") and turns all the assisting questions of the program on or
// off at once. Until the sound card has been set up once ("Has configured hardware"), "&Close"
// only says to load a setup.
#include <functional>

#include "framework/CDialog.h"

class CStartupHelpDlg : public CDialog {
public:
    enum : int {
        IDD = 426, IDC_ASSIST = 1881, IDC_DONT_SHOW = 1391, IDC_TOPICS = 1423, IDC_HINT = 1875, IDC_HINT2 = 1876,
        IDC_TITLE = 1877, IDC_FIRST_TIME = 1448, IDC_HELP_BUTTON = 9,
    };
    // Help topics of the dialog's own buttons.
    enum : unsigned { kHelpTopic = 1068, kFirstTimeTopic = 174 };

    explicit CStartupHelpDlg(CWnd* parent = nullptr);

    // The help topic of an entry of the recommended sections (1-based as the list shows them;
    // 0 for the prompt entry and any other).
    static unsigned TopicOfEntry(int entry);

    int m_nDontShow = 0;
    int m_nHelpTopic = 1;
    bool m_bFromMenu = false;
    // The start-up choice of the options (0 the named setup, 1 as it was closed, 2 ask, 3 the
    // last used), which the hint tells about.
    int m_nInitType = 0;
    // The main frame takes the assisting-question values it keeps itself (1 on, 0 off).
    std::function<void(int)> onAssistingDialogs;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    void OnTopic();
    void OnAssist();
    void OnDontShow();
    void OnHelpButton();
    void OnFirstTime();

    DECLARE_MESSAGE_MAP()
};
