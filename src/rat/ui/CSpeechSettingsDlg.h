#pragma once
// Which speech parameters are computed, and the background-noise and speech levels per octave
// band (125 Hz to 8 kHz) that the modulation transfer takes when the user gives them: typed in,
// taken from a noise rating or criterion curve, or a speech spectrum scaled to a dBA level.
#include "framework/CComboBox.h"
#include "framework/CDialog.h"

#include "framework/AfxMessageRecords.h"

class CSpeechSettingsDlg : public CDialog {
public:
    enum : int {
        IDD = 418,
        IDC_EDT = 301,
        IDC_DEFINITION = 304,
        IDC_STI = 313,
        IDC_RASTI = 314,
        IDC_MTF = 316,
        IDC_MTF_COMP = 329,
        IDC_ALCONS = 330,
        IDC_MTI = 331,
        IDC_NOISE_SPIN = 1123,
        IDC_NOISE_FIRST = 1159,    // 1159-1165
        IDC_SPEECH_FIRST = 1166,   // 1166-1172
        IDC_SPEECH_DBA = 1173,
        IDC_STANDARD_NOISE = 1397,
        IDC_STANDARD_SPEECH = 1402,
        IDC_STIR_MALE = 1579,
        IDC_STIR_FEMALE = 1580,
        IDC_REVISED = 1585,
        IDC_MTF_DISPLAY = 1586,
        IDC_SPEECH_SPIN = 1711,
        kHelpTopic = 975,
        kBands = 7,
    };

    explicit CSpeechSettingsDlg(CWnd* parent = nullptr);

    // Adds `step` dB to every level of the noise row (0) or the speech row (1) on show.
    void StepRow(int row, double step);

    bool m_bShowEdtAndDefinition = true;
    int m_bSTI = 1;
    int m_bRasti = 1;
    int m_bSTIrMale = 1;
    int m_bSTIrFem = 1;
    int m_bAlcons = 0;
    int m_bMTI = 0;
    int m_bMTF = 0;
    int m_bEDT = 1;
    int m_bDefinition = 1;
    int m_nMTFComp = 0;
    int m_nStandardNoise = 0;
    int m_nStandardSpeech = 0;
    int m_nRevisedMTIandMTF = 0;
    int m_nMTFDisplay = 0;
    CString m_strSpeech_dBA = "0";
    double m_dMTFNoiseOctCorr[kBands] = {0, 0, 0, 0, 0, 0, 0};
    double m_dMTFSpeechOctCorr[kBands] = {0, 0, 0, 0, 0, 0, 0};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void ApplyEnabling();
    void OnStandardNoise();
    void OnStandardSpeech();
    void OnNoiseSpin(NMHDR* hdr, LRESULT* result);
    void OnSpeechSpin(NMHDR* hdr, LRESULT* result);
    void OnHelp();

    CComboBox m_comboMTFComp;
    CComboBox m_comboStandardNoise;
    CComboBox m_comboStandardSpeech;

    DECLARE_MESSAGE_MAP()
};
