#pragma once
// The settings of the frequency response and spectrum plot: axes, the kind of response, level
// compensation with a microphone curve (divided out) or a tune-EQ curve (multiplied in), level
// shift or normalisation, smoothing, harmonic distortion, guidelines and value marks. Edits the
// record it is given when OK is pressed.
#include <functional>

#include "framework/CDialog.h"
#include "plot/PlotSettings.h"

class CFreqResponseSettingsDlg : public CDialog {
public:
    enum : int {
        IDD = 178,
        IDC_XAXIS = 1069,
        IDC_YAXIS = 1070,
        IDC_MIC_FILE = 1071,
        IDC_TUNE_FILE = 1073,
        IDC_TYPE = 1072,
        IDC_SMOOTH_TYPE = 1074,
        IDC_DISTORTION_TYPE = 1075,
        IDC_TYPE_FAST = 1076,
        IDC_MIC = 1094,
        IDC_SMOOTHING = 1095,
        IDC_GUIDELINES = 1096,
        IDC_TUNE = 1097,
        IDC_MARKS = 1098,
        IDC_DISTORTION = 1099,
        IDC_SMOOTHING_SETTINGS = 1192,
        IDC_GUIDELINE_SETTINGS = 1193,
        IDC_DISTORTION_SETTINGS = 1194,
        IDC_TYPE_SETTINGS = 1195,
        IDC_FREQ_DOMAIN = 1315,
        IDC_MARK_DECIMALS = 1458,
        IDC_SHIFT_TYPE = 286,
        IDC_FIX_FREQUENCY = 292,
        IDC_FIX_MAGNITUDE = 297,
        IDC_SHIFT = 298,
        IDC_SHIFT_LIN = 299,
        IDC_SHIFT_LABEL = 1589,
        kHelpTopic = 782,
    };

    CFreqResponseSettingsDlg(FreqResponseSettings& record, CWnd* parent = nullptr);

    // The owner's dialogs the buttons open (none in a bare dialog).
    std::function<void()> m_runFreqDomainSettings, m_runGuidelines;
    // "Sett&ings..." of the rating response types, with the type shown (7 airborne, 10 impact).
    std::function<void(int type)> m_runTypeSettings;
    std::function<void(bool powerSum)> m_runDistortionSettings;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnShiftType();
    void OnResponseType();
    void OnSmoothing();
    void OnDistortion();
    void OnSmoothingSettings();
    void OnDistortionSettings();
    void OnGuidelineSettings();
    void OnTypeSettings();
    void OnFreqDomain();
    void OnHelp();
    void FillCompensationFileList(bool microphone);

    FreqResponseSettings& m_record;
    FreqResponseSettings m_edit;

    DECLARE_MESSAGE_MAP()
};
