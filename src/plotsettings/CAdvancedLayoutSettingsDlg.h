#pragma once
// The plot window's advanced layout: how many points a long curve is drawn with, which range of
// points is drawn, the window title and the cursor after a new measurement, and the chart file
// (layout) of the plot type the window shows. The chart files are listed and chosen here; storing
// and deleting them runs through the program's setup selection, which the program supplies as
// callbacks (without them those buttons stay disabled).
#include <functional>
#include <vector>

#include "framework/CComboBox.h"
#include "framework/CDialog.h"

class CAdvancedLayoutSettingsDlg : public CDialog {
public:
    enum : int {
        IDD = 166,
        IDC_FILES = 1050, IDC_DELETE = 1051, IDC_SAVE_AS = 1052, IDC_SAVE = 1053,
        IDC_PLOT_TYPE = 1055, IDC_ASK_SAVE = 1056, IDC_NAME_TITLE = 1057, IDC_SAVE_WITH_SETUP = 1058,
        IDC_CURSOR_MAX = 1059, IDC_THIN_OUT = 1060, IDC_LINK_MARKERS = 1061, IDC_CURVE_TYPE = 1062,
        IDC_LIMIT_RANGE = 1063, IDC_SEPARATION = 1298, IDC_SPEED_LIMIT = 1299, IDC_RANGE_START = 1300,
        IDC_RANGE_END = 1301,
        kHelpTopic = 961,
    };

    explicit CAdvancedLayoutSettingsDlg(CWnd* parent = nullptr);

    // The chart files (names without ".tee") of a folder, sorted; none when it cannot be read.
    static std::vector<CString> ListChartFiles(const CString& folder);
    // The file-name part of a path: no folder, no extension.
    static CString FileTitle(const CString& path);

    int m_bAskUserSavePlot = 0;
    int m_bSaveTeeOnSavePlotSetup = 1;
    int m_nPlotType = 0;
    int m_bThinOut = 0;
    int m_nSeparation = 5;
    int m_nSpeedLimit = 70000;
    int m_bLimitRange = 0;
    int m_nLimitEnd = 10000;
    int m_nLimitStart = 0;
    int m_bNameOnlyTitle = 0;
    int m_bCursorToMax = 0;
    int m_bLinkMarkers = 0;
    // The names of the plot types (combo 1055 shows them; the window's own type is chosen).
    std::vector<CString> m_plotTypeNames;
    // The chart files of the plot type: where they are, and the one chosen.
    CString m_strChartFolder;
    CString m_strSelectedChartFile;
    // Whether the plot type's layout lives in a chart file at all (plots of one axis set).
    bool m_bChartFiles = true;
    // Storing the window's chart under a name, and deleting one (true when done).
    std::function<bool(const CString& name)> m_saveChartFile;
    std::function<bool(const CString& name)> m_deleteChartFile;
    bool m_bChartSaved = false;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnCancel() override;
    void OnChartFileChanged();
    void OnSave();
    void OnSaveAs();
    void OnDelete();
    void OnHelp();

private:
    void FillChartFiles();
    CString m_strSelectedAtStart;
    CComboBox m_comboFiles;

    DECLARE_MESSAGE_MAP()
};
