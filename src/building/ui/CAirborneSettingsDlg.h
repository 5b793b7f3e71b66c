#pragma once
// "Airborne Settings (ISO 140-4 / ISO 717-1)": the settings of a window's airborne sound insulation
// rating, and the rating itself from the band curves of the post-processing windows.
#include "building/ui/RatingWindow.h"
#include "framework/CDialog.h"
#include "framework/CMoreLessButton.h"
#include "plot/InsulationSettings.h"

class CAirborneSettingsDlg : public CDialog {
public:
    enum : int {
        IDD = 488,
        IDC_VOLUME = 293,
        IDC_REF_REVERB = 294,
        IDC_DEFAULT_VALUE = 295,
        IDC_VOLUME_SOURCE = 296,
        IDC_FOOTER = 1419,
        IDC_FIELD = 1420,
        IDC_AREA = 1571,
        IDC_PARAMETER = 1572,
        IDC_SMALL_AREA = 1573,
        IDC_MORE = 1740,
        IDC_SHOW_BEFORE = 1828,
        IDC_BACKGROUND = 1829,
        IDC_ADVANCED = 1848,
        kHelpTopic = 801,
    };
    // Window names (parts of them) of the curves the rating reads, and of the window it plots in.
    static const char* const kTR;
    static const char* const kLS;
    static const char* const kLR;
    static const char* const kBR;
    static const char* const kResultWindow;

    explicit CAirborneSettingsDlg(CWnd* parent = nullptr);

    // The settings the dialog shows and OK takes; the results of the last rating.
    AirborneSettings m_values;
    bool m_bShowBeforeCalc = true;   // "Always display airborne" in the profile
    bool m_bMore = false;            // "MoreAirborne"

    bool IsAirborneWindow(const CString& name) const;
    // Reads the band curves of the windows, rates them and keeps the result texts: 1, or -1 when
    // it was abandoned (told to the user, or cancelled by the user), the results left as they were.
    int ComputeAirborneRating(const RatingWindows& windows, RatingCurves& curves, CString& label);
    // Result line, footer, rating and label by the rated quantity; a rating or term that is not a
    // number reads "NaN" (the rating is then 0 and the terms are dropped).
    void SetResultTexts(double Rw, double dRmax, double Dw, double Dnw, double DnTw, const mlib::M<double>& CRw,
                        const mlib::M<double>& CDnTw, CString& label);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnHelp();
    void OnMore();
    void ShowMorePart();
    DECLARE_MESSAGE_MAP()

private:
    CMoreLessButton m_btnMore;
};
