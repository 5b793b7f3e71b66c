#pragma once
// Which room-acoustic parameter the room-acoustics plot shows (one of 21, per band or one value
// per measurement) and how each point is marked with its effective decay range; the doors to
// the calculation options and to the parameters' time limits (or, for the speech parameters,
// the speech settings).
#include "framework/CDialog.h"

class CTaveloView;

class CRoomAcousticsPlotSettingsDlg : public CDialog {
public:
    enum : int {
        IDD = 406,
        IDC_TYPE = 1309,
        IDC_DISPLAY_SNR = 1311,
        IDC_SNR_TRANSPARENT = 1312,
        IDC_DONT_PLOT_LIMIT = 1313,
        IDC_DONT_PLOT = 1314,
        IDC_DISPLAY_MARK = 1315,
        IDC_OCTAVE_LABELS = 1316,
        IDC_CALCULATION_OPTIONS = 1317,
        IDC_TIME_LIMITS = 1318,
        IDC_PLOT_LAYOUT = 1383,
        kHelpTopic = 883,
        kCalculationOptionsTemplate = 329,
        kUserDefinedTemplate = 160,
        kSpeechTemplate = 418,
        // The calculation options opened from here: their results go nowhere.
        kCalculationOptionsFromPlotSettings = 1,
        // The user-defined settings shown for their times only.
        kUserDefinedTimesOnly = 1,
        kFirstSpeechParameter = 15,
    };

    explicit CRoomAcousticsPlotSettingsDlg(CTaveloView* view = nullptr);

    // The 21 parameters of the list, in index order.
    static const char* const kParameterNames[21];

    int m_bDisplaySNR = 0;
    int m_nPlotType = 1;
    int m_bDisplaySNRTransparent = 0;
    double m_dDontPlotSNRLimit = 15.0;
    int m_bDontPlot = 0;
    int m_bDisplayMark = 1;
    int m_bOctaveLabels = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void ApplyEnabling();
    void OnCalculationOptions();
    void OnTimeLimits();
    void OnHelp();

private:
    CTaveloView* m_pView;

    DECLARE_MESSAGE_MAP()
};
