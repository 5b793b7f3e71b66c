#pragma once
// How the strength G is referenced: a plain level, the direct sound of the measurement itself
// (its window length and the temperature for the speed of sound), or the calibrated ISO 3382
// strength, whose octave-band corrections the calibration dialog holds.
#include "framework/CDialog.h"

class CTaveloView;

class CStrengthSettingsDlg : public CDialog {
public:
    enum : int {
        IDD = 210,
        IDC_CALIBRATION = 1036,
        IDC_TYPE = 1153,
        IDC_WINDOW_LENGTH = 1154,
        IDC_TEMPERATURE = 1156,
        IDC_INFO = 1700,
        IDC_TEMPERATURE_LABEL = 1701,
        IDC_WINDOW_LABEL = 1702,
        IDC_WINDOW_HINT = 1703,
        IDC_TEMPERATURE_HINT = 1704,
        kHelpTopic = 996,
        kCalibrationTemplate = 416,
    };

    explicit CStrengthSettingsDlg(CTaveloView* view = nullptr);

    int m_nType = 1;
    float m_fDirWindowLength = 5.0f;
    float m_fTemperature = 20.0f;

    // The "Info:" text of a type.
    static const char* InfoText(int type);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnTypeChanged();
    void OnWindowHint();
    void OnTemperatureHint();
    void OnCalibration();
    void OnHelp();

private:
    CTaveloView* m_pView;

    DECLARE_MESSAGE_MAP()
};
