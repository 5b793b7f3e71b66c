#pragma once
// "Curve Styles and Colors": colour, width and line style of each row of a window's curve style
// table, how many rows the curves use before repeating, and whether the colours go to every
// window. The dialog's members are the copy the "PlotStyle_" section of a setup holds; the table
// is loaded from and written to only around a run.
#include <array>
#include <functional>
#include <iosfwd>

#include "framework/CComboBox.h"
#include "framework/CDialog.h"

class CCurveStyleTable;

class CCurveStylesDlg : public CDialog {
public:
    enum : int {
        IDD = 218,
        IDC_REPEAT = 1170,
        IDC_USE_DEFAULT = 1173,
        IDC_PLOT_SELECTION = 1245,
        IDC_APPLY_TO_ALL = 1101,
        IDC_CURVE_TYPE = 1062,
        IDC_EMPHASISE = 1099,
        IDC_EMPHASISE_WIDTH = 1244,
        IDC_COLOR_EACH_POINT = 1100,
        IDC_GUIDELINES = 1517,
        IDC_LIMIT_CURVES = 1516,
        IDC_STATISTICS = 1518,
        IDC_ROW_LABEL = 3000,   // + row: the row's label
        kHelpTopic = 955,
        kRows = 20,
    };
    static const std::array<int, kRows> kButtonIds;
    static const std::array<int, kRows> kComboIds;   // row 19 has none (0)
    static const char* const kRowLabels[kRows];

    explicit CCurveStylesDlg(CWnd* parent = nullptr);

    void SetStyleTable(CCurveStyleTable* table) { m_pTable = table; }
    bool WriteSetup(std::ostream& os) const;
    bool ReadSetup(std::istream& is);

    // Rows 0..5 follow "Repeat curve styles after": a row past the count is greyed.
    static bool RowEnabled(int row, bool useDefault, int repeatIndex);

    std::array<int, kRows> m_nStyle{};
    std::array<int, kRows> m_nColor{};
    int m_nRepeatIndex = -1;
    int m_bUseDefault = 0;
    int m_nPlotSelection = -1;
    int m_bApplyToAllWindows = 1;
    // The active plot type's curve settings, kept by the advanced layout; the caller fills and
    // takes them back after OK.
    int m_nCurveType = 0;
    int m_bEmphasise = 0;
    int m_nEmphasiseWidth = 1;
    // What "Guidelines...", "Limit Curves..." and "Statistics..." open; none: the button is greyed.
    std::function<void()> m_onGuidelines, m_onLimitCurves, m_onStatistics;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnDrawItem(int id, DRAWITEMSTRUCT* dis);
    void OnColorButton(unsigned id);
    void ApplyRowEnabling();
    void OnHelp();
    void OnRepeatChange();
    void OnGuidelines();
    void OnLimitCurves();
    void OnStatistics();

    CCurveStyleTable* m_pTable = nullptr;
    std::array<CComboBox, kRows> m_combos;
    CComboBox m_comboRepeat, m_comboCurveType, m_comboWidth, m_comboPlotSelection;

    DECLARE_MESSAGE_MAP()
};
