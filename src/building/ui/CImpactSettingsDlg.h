#pragma once
// "Impact Settings (ISO 140 / ISO 717-2)": the settings of a window's impact sound insulation
// rating, and the rating itself from the band curves of the post-processing windows.
#include "building/ui/RatingWindow.h"
#include "framework/CDialog.h"
#include "framework/CMoreLessButton.h"
#include "plot/InsulationSettings.h"

class CImpactSettingsDlg : public CDialog {
public:
    enum : int {
        IDD = 561,
        IDC_VOLUME = 293,
        IDC_REF_REVERB = 294,
        IDC_FOOTER = 1419,
        IDC_PARAMETER = 1572,
        IDC_MORE = 1740,
        IDC_DEFAULT_VALUE = 1830,
        IDC_SHOW_BEFORE = 1833,
        IDC_ADVANCED = 1848,
        IDC_PARAMETER_GROUP = 1849,
    };
    static const char* const kTR;
    static const char* const kLR0;
    static const char* const kLR;
    static const char* const kBR;
    static const char* const kResultWindow;

    explicit CImpactSettingsDlg(CWnd* parent = nullptr);

    // The settings the dialog shows and OK takes ("Display this dialog box before calculation"
    // among them); the results of the last rating.
    ImpactSettings m_values;
    bool m_bMore = false;   // "MoreImpact"

    bool IsImpactWindow(const CString& name) const;
    // 1 after a rating, -1 when it was abandoned (told to the user, or cancelled by the user);
    // the rating frequencies are set either way, the other curves and the results only after a rating.
    int ComputeImpactRating(const RatingWindows& windows, RatingCurves& curves, CString& label);
    void SetResultTexts(double rating, double maxDeviation, const mlib::M<double>& CI, CString& label);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnMore();
    void ShowMorePart();
    DECLARE_MESSAGE_MAP()

private:
    CMoreLessButton m_btnMore;
};
