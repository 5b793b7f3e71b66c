#pragma once
// "Calibrate using calibrator": one calibration procedure step by step: where the calibration
// sine comes from, its frequency and level, the level the sound card plays, a test with a
// continuous tone, and the calibration recording itself.
#include <vector>

#include "engine/CInputLevelParams.h"
#include "framework/CDialog.h"

class CInputLevelCalibrationDlg;

class CCalibratorDlg : public CDialog {
public:
    enum : int {
        IDD = 408,
        IDC_STEP1 = 1400,
        IDC_SOURCE = 1401,
        IDC_FREQ_LABEL = 1402,
        IDC_FREQ = 1403,
        IDC_OUT_LEVEL_LABEL = 1404,
        IDC_OUT_LEVEL = 1405,
        IDC_LEVEL_LABEL = 1406,
        IDC_LEVEL = 1407,
        IDC_TEST = 1408,
        IDC_END_TEST = 1409,
        IDC_CALIBRATE = 1410,
        IDC_STEP_FIRST = 1411,   // seven step texts, 1411 to 1417
    };
    static constexpr int kStepTexts = 7;

    explicit CCalibratorDlg(CInputLevelCalibrationDlg* owner = nullptr);

    bool SetParams(CInputLevelParams* record, int procedure);
    bool IsExternalMeter() const;
    double GetOutputLevel() const;
    CString GetFrequencyText() const;
    void EnableControls(bool enable);
    // Closes as OK does (the engine's calibration hand-over).
    void Accept() { OnOK(); }
    // The step texts for a chain, procedure kind, source and unit (the table of the dialog).
    static std::vector<CString> StepTexts(bool outputChain, bool transducerProcedure, int source, bool paUnit,
                                          const CString& levelHeading);

    CString m_strCaption = "Calibration Settings";
    CString m_strSecondSource;
    CString m_strLevelHeading;
    std::vector<CString> m_levelChoices;
    CString m_strFrequency = "1000";
    CString m_strLevel = "94";
    int m_nSource = -1;
    double m_dOutputLevel = 0.0;
    double m_dSavedOutputLevel = 0.0;
    bool m_bCalibrationPending = false;
    // Set by the owner: which chain, whether this is a transducer procedure, and the Pa unit.
    bool m_bOutputChain = false;
    bool m_bTransducerProcedure = false;
    bool m_bPaUnit = false;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void writeStepTexts();
    void endTest();
    void testLevel();
    void calibrate();
    bool saveValues();

    CInputLevelCalibrationDlg* m_owner;
    CInputLevelParams* m_record = nullptr;
    int m_procedure = 0;
    bool m_testing = false;
};
