#pragma once
// The nine octave-band corrections of the calibrated ISO 3382 strength, typed in or computed from
// reference measurements of the loudspeaker (29 by the standard), with the window, temperature
// and source distance the computation takes.
#include <vector>

#include "framework/CDialog.h"
#include "plot/PlotSettings.h"

class CTaveloView;

class CStrengthCalibrationDlg : public CDialog {
public:
    enum : int {
        IDD = 416,
        IDC_PERFORM = 1350,
        IDC_INSTRUCTIONS = 1351,
        IDC_SOURCE_DISTANCE = 1359,
        IDC_DISTANCE_MODE = 1360,
        IDC_WINDOW_TYPE = 1361,
        IDC_TEMPERATURE = 1373,
        kHelpTopic = 999,
        kInstructionsTopic = 435,
    };
    // The correction edits, 63 Hz to 16 kHz.
    static const int kBandIds[9];

    explicit CStrengthCalibrationDlg(CTaveloView* view = nullptr);

    int m_nManualSourceDist = 1;
    float m_fTemperature = 20.0f;
    int m_nWindowType = 0;
    double m_dSourceDist = 3.0;
    double m_dOctCorr[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The reference files of the last computation.
    std::vector<CString> m_files;

    void OnPerformComputation();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnDistanceMode();
    void OnInstructions();
    void OnHelp();

private:
    CTaveloView* m_pView;

    DECLARE_MESSAGE_MAP()
};
