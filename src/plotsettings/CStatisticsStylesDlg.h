#pragma once
// "Statistics Styles and Colors": colour, line style and width of the statistics curves (the mean
// or sum, the upper and the lower spread) and whether their values are written on the chart.
#include <array>
#include <iosfwd>
#include <map>

#include "framework/CComboBox.h"
#include "framework/CDialog.h"

class CStatisticsStylesDlg : public CDialog {
public:
    enum : int {
        IDD = 501,
        IDC_COLOR_AUTO = 1592, IDC_WIDTH_AUTO = 1593, IDC_STYLE_AUTO = 1594,
        IDC_COLOR_UPPER = 1493, IDC_WIDTH_UPPER = 1489, IDC_STYLE_UPPER = 1491,
        IDC_COLOR_LOWER = 1494, IDC_WIDTH_LOWER = 1490, IDC_STYLE_LOWER = 1492,
        IDC_SHOW_VALUES = 1094, IDC_TRANSPARENT = 1095, IDC_DECIMALS = 1458, IDC_CURVE_TYPE = 1062,
        kHelpTopic = 738,
    };
    static const std::array<int, 3> kColorIds;

    explicit CStatisticsStylesDlg(CWnd* parent = nullptr);

    int GetLineColor(int i);
    int GetLineStyle(int i) const { return m_nStyle[static_cast<size_t>(i)]; }
    int GetLineWidth(int i) const { return m_nWidth[static_cast<size_t>(i)]; }
    bool WriteSetup(std::ostream& os);
    bool ReadSetup(std::istream& is);

    std::map<int, int> m_colors;
    std::array<int, 3> m_nStyle{};
    std::array<int, 3> m_nWidth{1, 1, 1};   // index of "1".."10": width 2
    int m_nDecimals = 0;
    int m_bShowValues = 0;
    int m_bTransparent = 0;
    int m_nCurveType = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnDrawItem(int id, DRAWITEMSTRUCT* dis);
    void OnColorAuto() { PickColor(IDC_COLOR_AUTO); }
    void OnColorUpper() { PickColor(IDC_COLOR_UPPER); }
    void OnColorLower() { PickColor(IDC_COLOR_LOWER); }
    void PickColor(int id);
    void OnHelp();

    CComboBox m_comboCurveType;
    DECLARE_MESSAGE_MAP()
};
