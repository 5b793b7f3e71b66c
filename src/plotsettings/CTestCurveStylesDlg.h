#pragma once
// "Test Curve Styles and Colors": colour, width and style of the limit curves and of the parts of
// a curve outside them, and the plot background when the test fails; with its two setup sections.
#include <array>
#include <iosfwd>
#include <map>

#include "framework/CDialog.h"

class CTestCurveStylesDlg : public CDialog {
public:
    enum : int {
        IDD = 469,
        IDC_WIDTH_UPPER = 1489, IDC_WIDTH_LOWER = 1490, IDC_STYLE_UPPER = 1491, IDC_STYLE_LOWER = 1492,
        IDC_COLOR_UPPER = 1493, IDC_COLOR_LOWER = 1494, IDC_COLOR_ABOVE = 1495, IDC_COLOR_BELOW = 1496,
        IDC_WIDTH_ABOVE = 1497, IDC_STYLE_ABOVE = 1498, IDC_WIDTH_BELOW = 1499, IDC_STYLE_BELOW = 1500,
        IDC_COLOR_BACKGROUND = 1010,
    };
    // Colour positions: 0 upper, 1 lower, 2 background, 3 part above, 4 part below.
    static const std::array<int, 5> kColorIds;

    explicit CTestCurveStylesDlg(CWnd* parent = nullptr);

    int GetBackgroundColor() { return m_colors[IDC_COLOR_BACKGROUND]; }
    int GetLineColor(int i) { return m_colors[kColorIds[static_cast<size_t>(i < 0 ? 0 : i > 4 ? 4 : i)]]; }
    int GetLineStyle(int kind) const { return m_nStyle[static_cast<size_t>(kind)]; }
    int GetLineWidth(int kind) const { return m_nWidth[static_cast<size_t>(kind)]; }
    bool WriteSetup(std::ostream& os);
    bool ReadSetup(std::istream& is);
    bool WriteSetupExtended(std::ostream& os);
    bool ReadSetupExtended(std::istream& is);

    std::map<int, int> m_colors;
    std::array<int, 4> m_nStyle{};
    std::array<int, 4> m_nWidth{};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDrawItem(int id, DRAWITEMSTRUCT* dis);
    void OnColorUpper() { PickColor(IDC_COLOR_UPPER); }
    void OnColorLower() { PickColor(IDC_COLOR_LOWER); }
    void OnColorAbove() { PickColor(IDC_COLOR_ABOVE); }
    void OnColorBelow() { PickColor(IDC_COLOR_BELOW); }
    void OnColorBackground() { PickColor(IDC_COLOR_BACKGROUND); }
    void PickColor(int id);
    DECLARE_MESSAGE_MAP()
};
