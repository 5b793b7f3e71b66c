#pragma once
// "Input Absolute Level Calibration": the calibration of one input channel or of the output
// chain (sound card, optional amplifier, optional transducer). It guides through the three
// procedures (sound card, transducer, both combined), each run by its own calibrator dialog,
// measures the calibration sine and computes the record's numbers.
#include <array>
#include <memory>
#include <vector>

#include "engine/CInputLevelParams.h"
#include "engine/CalibrationMath.h"
#include "framework/CDialog.h"

class CCalibratorDlg;

class CInputLevelCalibrationDlg : public CDialog {
public:
    enum : int {
        IDD = 261,
        IDC_STEP1A = 1420,
        IDC_TRANSDUCER = 1421,
        IDC_UNIT = 1422,
        IDC_STEP2 = 1423,
        IDC_METHOD = 1424,
        IDC_STEP3 = 1425,
        IDC_CAL_CARD = 1426,
        IDC_CARD_LABEL = 1427,
        IDC_CARD = 1428,
        IDC_CARD_EDIT = 1429,
        IDC_CARD_DATE = 1430,
        IDC_AMP_LABEL = 1431,
        IDC_AMP = 1432,
        IDC_GAIN_LABEL = 1433,
        IDC_GAIN = 1434,
        IDC_NEW_GAIN = 1435,
        IDC_STEP5 = 1436,
        IDC_CAL_TRANSDUCER = 1437,
        IDC_SENS_LABEL = 1438,
        IDC_SENS = 1439,
        IDC_SENS_EDIT = 1440,
        IDC_SENS_DATE = 1441,
        IDC_STEP6 = 1442,
        IDC_STEP3_TOTAL = 1443,
        IDC_CAL_TOTAL = 1444,
        IDC_TOTAL_LABEL = 1445,
        IDC_TOTAL = 1446,
        IDC_TOTAL_EDIT = 1447,
        IDC_TOTAL_DATE = 1448,
        IDC_STEP4_TOTAL = 1449,
        IDC_MANUAL = 1450,
        IDC_MIXER_CAL = 1451,
        IDC_MIXER_LEVEL = 1453,
    };

    explicit CInputLevelCalibrationDlg(CWnd* parent = nullptr);
    ~CInputLevelCalibrationDlg() override;

    bool SetInputParams(CInputLevelParams* record);
    void SetOutputChain(bool output) { m_bOutputChain = output; }
    bool IsOutputChain() const { return m_bOutputChain; }
    // The channel shown in the caption (1-based).
    void SetChannelNumber(int channel) { m_nChannel = channel; }
    int GetChannelNumber() const { return m_nChannel; }

    // The calibrator's "&Calibrate": true when the run may start.
    bool StartCalibrationRun();
    // The engine's recording of a calibration run, in full-scale units.
    void OnCalibrationMeasured(const std::vector<double>& samples, int channel, double mixerIn, double mixerOut);
    // The calibrator asks for its run again (the engine refused the recording's level).
    void RedoCalibration();
    // Writes the procedure's result into its edit box (false after a message: nothing changed).
    bool ComputeCalibrationResults();

    // Fills the amplifier's gain list from the chain's gain-step file (one entry a line); false
    // after the message when the file cannot be opened (the list then stays empty).
    bool LoadAmplifierGainSteps();
    // "&New gain steps...": a gain-step file of the chain's folder becomes the chain's file.
    void OnNewGainSteps();

    // The dialog open at the moment (the engine's calibration hand-over goes there).
    static CInputLevelCalibrationDlg* Active();

    // Dialog values.
    bool m_bTransducer = true;
    CString m_strUnit;
    int m_nMethod = 1;
    int m_nAmplifier = 0;
    CString m_strGain = "0.000";
    double m_dSoundCard = 0.0;      // as shown (dBu adds 2.2185)
    double m_dSensitivity = 0.2;
    double m_dTotal = 0.2;          // as shown
    bool m_bMixerCalibrated = false;
    double m_dMixerLevel = 0.0;
    CString m_strCardDate, m_strSensDate, m_strTotalDate;
    double m_dMeasuredLevel = 0.0;
    int m_nProcedure = 0;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void updateTexts();
    void runProcedure(int procedure);
    void prepareCalibrator(CCalibratorDlg& calibrator, int procedure);
    void enableManualEditing();
    int unitEntry() const;
    double dbuShift() const;

    bool m_bOutputChain = false;
    int m_nChannel = 1;
    CInputLevelParams* m_record = nullptr;
    std::array<std::unique_ptr<CCalibratorDlg>, 3> m_calibrators;
    CCalibratorDlg* m_pCalibrator = nullptr;
    double m_dMixerOut = 0.0;
};
