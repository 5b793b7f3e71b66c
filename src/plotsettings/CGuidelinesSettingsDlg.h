#pragma once
// The horizontal guidelines of the frequency response over a frequency range: maximum, minimum
// and average gain and four lines at dB offsets from the average, each with colour, width and
// style, and whether their values are written beside them. A colour picked with the chooser is
// kept at once, also when the dialog is then cancelled.
#include <map>

#include "framework/AfxTypes.h"
#include "framework/CDialog.h"

class CGuidelinesSettingsDlg : public CDialog {
public:
    enum : int {
        IDD = 157,
        IDC_FREQ_MIN = 306, IDC_FREQ_MAX = 307,
        IDC_DISPLAY_NUM = 1094, IDC_TRANSPARENT = 1095,
        kHelpTopic = 823,
        kRows = 7,
    };
    // By row: maximum, minimum, average, offsets 1-4.
    static const int kCheckIds[kRows];
    static const int kColorIds[kRows];
    static const int kStyleIds[kRows];
    static const int kWidthIds[kRows];
    static const int kOffsetIds[4];   // edits 308-311
    static const int kSpinIds[4];     // their spin controls

    explicit CGuidelinesSettingsDlg(CWnd* parent = nullptr);

    // The colour of a row's button, 0 for a button without one.
    COLORREF GetColor(int buttonId) const;
    void SetColor(int buttonId, COLORREF color) { m_colors[buttonId] = color; }
    // Row i's default: red = green = (int)(i / 7 × 255), blue 255.
    static COLORREF DefaultColor(int row);

    double m_dFreqMax = 20000.0;
    double m_dFreqMin = 20.0;
    int m_bGain[kRows] = {1, 1, 1, 1, 1, 0, 0};
    int m_bDisplayNumVal = 1;
    int m_bNumValTransparent = 0;
    double m_dUserVal[4] = {2.5, -2.5, 5.0, -5.0};
    int m_nLineStyle[kRows] = {-1, -1, -1, -1, -1, -1, -1};
    int m_nLineWidth[kRows] = {-1, -1, -1, -1, -1, -1, -1};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnColorButton(unsigned id);
    void OnSpin(NMHDR* hdr, LRESULT* result);
    void OnDrawItem(int id, DRAWITEMSTRUCT* dis);
    void OnHelp();

private:
    std::map<int, COLORREF> m_colors;

    DECLARE_MESSAGE_MAP()
};
