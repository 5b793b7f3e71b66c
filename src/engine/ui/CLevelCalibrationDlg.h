#pragma once
// "Calibration of Levels and Mixer Gain Steps": the calibration centre. Whether measured and
// played levels are shown calibrated, the input channel to calibrate, the voltage reference, and
// the mixer gain-step tables of both sides (calibrated slider units, the gain-step file, a new
// search). It opens the absolute level calibration of a channel or of the output chain and the
// advanced settings.
#include <vector>

#include "framework/CDialog.h"

class CInputLevelCalibrationDlg;

class CLevelCalibrationDlg : public CDialog {
public:
    enum : int {
        IDD = 205,
        IDC_USE_INPUT = 1301,
        IDC_USE_OUTPUT = 1302,
        IDC_CHANNEL = 1303,
        IDC_IN_UNIT = 1304,
        IDC_OUT_UNIT = 1305,
        IDC_IN_STEPS = 1306,
        IDC_OUT_STEPS = 1309,
        IDC_IN_NEW = 1310,
        IDC_OUT_NEW = 1311,
        IDC_IN_CAL = 1312,
        IDC_OUT_CAL = 1313,
        IDC_VREF = 1314,
        IDC_IN_DISPLAY = 1315,
        IDC_OUT_DISPLAY = 1316,
        IDC_ADVANCED = 1317,
    };
    static const char* const kOther;   // "Other..."
    static const char* const kNoMixer;   // string 34545

    explicit CLevelCalibrationDlg(CWnd* parent = nullptr);

    // The main frame's calibration command; the output calibration question; the input one.
    static int Run(CWnd* parent);
    static void CalibrateOutput(CWnd* parent);
    static void CalibrateInput(CWnd* parent);

    // One recorded block of the gain-step search's second phase (none: the recording opened and
    // the search starts again). False when the search has ended.
    static bool ProcessGainStepBlock(bool input, const double* samples, int n);
    // The search reached the bottom: the file, the lists and the finished state.
    static bool FinishGainStepSearch(bool input);

    bool IsInputCalibrationOn() const;
    bool IsOutputCalibrationOn() const;
    int GetVoltageReference() const;

protected:
    bool OnInitDialog() override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void fillGainStepLists();
    void onSliderUnit(bool input);
    void onGainSteps(bool input);
    void newGainSteps(bool input);
    void calibrate(bool input);
    void warnCalibration(bool input);
    bool mixerControlled() const;

    int m_nChannelAtOpening = 1;
    bool m_opening = false;
};
