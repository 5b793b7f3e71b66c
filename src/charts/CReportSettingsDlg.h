#pragma once
// The settings of report generation: which document template the report copies (the static one in
// the docs folder, or the dynamic one the template's macros created last), whether this dialog and
// the information box show before each report, and which plot window the measurement is taken from.
// The dynamic template's path is exchanged with the macros through a value under the key they
// keep their settings in.
#include <functional>
#include <vector>

#include "framework/CDialog.h"

class CReportSettingsDlg : public CDialog {
public:
    enum : int {
        IDD = 409,
        IDC_STATIC_TEMPLATE = 1001,
        IDC_DYNAMIC_TEMPLATE = 1002,
        IDC_FILE_NAME = 1003,
        IDC_BROWSE_FILE = 1004,
        IDC_FOLDER = 1005,
        IDC_PREVIOUS = 1006,
        IDC_BROWSE_PREVIOUS = 1007,
        IDC_WINDOW_LABEL = 1008,
        IDC_WINDOW = 1009,
        IDC_SHOW_THIS = 1010,
        IDC_SHOW_INFO = 1011,
        IDC_PLOT_OPTIONS = 1012,
    };
    static constexpr const char* kRegistryKey = "Software\\VB and VBA Program Settings\\Tavelo\\ReportGen";

    explicit CReportSettingsDlg(CWnd* parent = nullptr);

    // What the caller keeps between runs.
    CString m_strWindowName;                       // the plot window to fetch the measurement from
    CString m_strTemplateFileName = "TestTemplate.doc";
    bool m_bShowBeforeCreating = true;
    int m_nTemplateChoice = 0;                     // 0 static, 1 dynamic
    // What the caller tells the dialog before it runs.
    CString m_strDocsFolder;                       // with its trailing "/"
    CString m_strSetupName;                        // the measurement setup: the value is "Prev_" + it
    std::vector<CString> m_windowNames;            // the main document's windows' setup names
    std::function<void()> m_plotOptions;           // opens the plot options; none: the button does nothing

    CString GetStaticTemplatePath() const { return m_strDocsFolder + m_strTemplateFileName; }
    // The dynamic template's path as the macros left it; the static template without one.
    CString GetPreviousTemplate() const;
    // The dynamic template when chosen and still there, else the static one.
    CString GetTemplatePath() const;
    CString GetTemplateExt() const;
    int DoModalWithPlotOptions(std::function<void()> plotOptions);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTemplateChoice();
    void OnBrowseFile();
    void OnBrowsePrevious();
    void OnPlotOptions();
    DECLARE_MESSAGE_MAP()

private:
    void EnableTemplateControls();
    CString m_strPrevious;
    bool m_bShowInfo = true;
};
