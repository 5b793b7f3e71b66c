#pragma once
// One step of a measurement wizard: its data (titles and texts per language, picture, help
// reference, what "Next >" does, how many measurements it waits for) and its window. The window
// runs in two modes: run mode shows the step to the user, modeless or, for a locked step, modal;
// edit mode is the wizard editor's modal form of every setting. The data lives without a window.
#include <iosfwd>
#include <vector>

#include "chart/ui/CChartCtrl.h"
#include "framework/CDialog.h"

class CMeasWizard;

class CWizardStepDlg : public CDialog {
public:
    enum : int {
        IDD = 342,
        IDC_PICTURE = 1526, IDC_TITLE = 1259, IDC_TEXT = 1527, IDC_TEXT_PICTURE = 1529,
        IDC_STEP_HELP = 1714, IDC_EXIT = 1007, IDC_TOP = 1008, IDC_BACK = 1525, IDC_NEXT = 1528,
        IDC_SETTINGS = 1545, IDC_FOLDER_LABEL = 1553, IDC_FOLDER = 1552, IDC_IMAGE_LABEL = 1546, IDC_IMAGE = 1542,
        IDC_LANGUAGE_LABEL = 1551, IDC_LANGUAGE = 1550, IDC_AFTER_NEXT_LABEL = 1544, IDC_AFTER_NEXT = 1543,
        IDC_HELP_LABEL = 1549, IDC_HELP_REF = 1713, IDC_OPEN = 1716, IDC_TEST = 1715, IDC_LOCK = 1534,
        IDC_SHOW = 1535, IDC_COUNT_LABEL = 1547, IDC_COUNT = 1548,
    };
    enum ExitCode { ExitStop = 0, ExitBack = 1, ExitNext = 2, ExitTop = 3 };
    enum AfterNext { StartMeasurement = 0, NextImmediately = 1, WaitForUser = 2 };

    static constexpr const char* kDefaultLanguage = "en - English";
    static constexpr const char* kDefaultTitle = "Untitled";
    static constexpr const char* kDefaultText = "<Enter wizard step description>";

    explicit CWizardStepDlg(CWnd* parent = nullptr);
    ~CWizardStepDlg() override;

    CWizardStepDlg* Clone() const;

    // ---- the step record of a setup and its lines of a language file --------------------------
    bool WriteSetup(std::ostream& os) const;
    bool ReadSetup(std::istream& is);
    void WriteLanguageText(std::ostream& os, const CString& language) const;
    void ReadLanguageText(std::istream& is, long long lineCount, const CString& language);

    // ---- languages --------------------------------------------------------------------------------
    std::vector<CString> GetLanguages() const { return m_languages; }
    CString GetTitleForLanguage(const CString& language) const;
    CString GetTextForLanguage(const CString& language) const;
    void SetTitleForLanguage(const CString& language, const CString& title);
    void SetTextForLanguage(const CString& language, const CString& text);
    CString GetTitle(const CString& language) const;
    CString GetText(const CString& language) const;
    CString GetPicture() const { return m_strPicture; }
    void AddLanguage(const CString& language);
    void SetLanguages(const std::vector<CString>& list);
    // The help page a published step links to (see the HTML export).
    CString GetHelpPageName(const CString& helpHome) const;

    // ---- running ----------------------------------------------------------------------------------
    // Modal edit in the wizard editor; IDOK when the user pressed OK.
    int Edit(const CString& language);
    // Shows the step (run mode); a locked step runs modally and gives back the language the user
    // left it in, otherwise the result is empty.
    CString Show(const CString& language);
    void SetPosition(CWizardStepDlg* previous, CWizardStepDlg* next, int n, int count, const CString& language);
    bool OnMeasurementDone();
    bool NeedsMoreMeasurements() const;
    void Stop();
    // Closes the window without the wizard acting on it (hiding, rebuilding, clearing); a locked
    // step's loop ends with the stop code.
    void CloseQuietly();
    bool HasWindow() const { return m_hWnd != nullptr; }
    bool IsInModalLoop() const { return m_bInModalLoop; }
    int DoModal() override;

    static void ResetStepWindowPosition();
    // The help reference opened: a help topic, a document of the setups' "Docs" folder, a file or
    // a web address. False when it names nothing that can be opened.
    static bool OpenHelpReference(CWnd* window, const CString& reference);
    static CString PicturesFolder();

    // ---- data (public: the wizard, the editor and the exports work on it) ------------------------
    std::vector<CString> m_languages{kDefaultLanguage};
    std::vector<CString> m_titles{kDefaultTitle};
    std::vector<CString> m_texts{kDefaultText};
    CString m_strText;
    int m_nAfterNext = NextImmediately;
    bool m_bEditMode = false;
    int m_nPictureMode = 2;
    bool m_bFirstStep = false, m_bLastStep = false;
    int m_nExitCode = ExitNext;
    CString m_strPicture;
    int m_bShowStep = 1;
    int m_bLockProgram = 0;
    int m_nMeasRemaining = 0;
    int m_nMeasRequired = 1;
    CString m_strCaption;
    CString m_strHelpRef;
    CMeasWizard* m_pWizard = nullptr;   // the wizard that owns the step, told when its window closes

    // Set by the wizard when it drops the step while its modal loop still runs: the loop's end
    // deletes it.
    bool m_bOrphaned = false;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;

    void OnNext();
    void OnBack();
    void OnTop();
    void OnExit();
    void OnStepHelp();
    void OnOpenHelpDocument();
    void OnHelp();
    void OnImageChanged();
    void OnAfterNextChanged();
    void OnLanguageChanged();

private:
    void ShowModeControls();
    void ShowTextOrPicture();
    void ShowPicture(CChartCtrl& chart, const CString& path);
    int LanguageIndex(const CString& language) const;
    void AskStoreSoundCardSetup();

    CChartCtrl m_picture;
    CChartCtrl m_textPicture;
    CString m_strTitleShown;
    bool m_bQuiet = false;
    bool m_bInModalLoop = false;
    DECLARE_MESSAGE_MAP()
};
