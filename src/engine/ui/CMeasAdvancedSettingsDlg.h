#pragma once
// "Advanced Settings": the target window of the automatic input and output volume and the
// calibration gain the calibrator plays at. The first group's values are kept only here.
#include "framework/CDialog.h"

class CMeasAdvancedSettingsDlg : public CDialog {
public:
    enum : int {
        IDD = 412,
        IDC_CAL_GAIN = 1367,
        IDC_MIN_INPUT = 1365,
        IDC_MAX_INPUT = 1182,
        IDC_MIN_OUTPUT = 1366,
        IDC_MAX_OUTPUT = 1183,
        IDC_MEAS_GAIN = 1368,
        IDC_PRE_OFFSET = 1369,
        IDC_POST_OFFSET = 1370,
        IDC_INVERT = 1371,
    };
    explicit CMeasAdvancedSettingsDlg(CWnd* parent = nullptr);

    double m_dCalibrationGain = 0.0;
    double m_dMinInput = -10.0, m_dMaxInput = -1.5, m_dMinOutput = -10.0, m_dMaxOutput = -1.5;
    // Held in the dialog only. The measurement gain starts inside its range so that OK works.
    double m_dMeasurementGain = 0.0;
    double m_dPreOffset = 100.0;
    double m_dPostOffset = 0.0;
    bool m_bInvert = false;

    // Runs the dialog on the program's values; true after OK.
    static bool Run(CWnd* parent);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
