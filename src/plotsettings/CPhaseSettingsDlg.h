#pragma once
// The settings of the phase plot: axes, the kind of phase, smoothing, and a delay taken out of
// the phase (a constant one, or the one estimated over a frequency range). Edits the record it
// is given when OK is pressed.
#include <functional>

#include "framework/CDialog.h"
#include "plot/PlotSettings.h"

class CPhaseSettingsDlg : public CDialog {
public:
    enum : int {
        IDD = 187,
        IDC_XAXIS = 1069,
        IDC_YAXIS = 1070,
        IDC_PHASE_TYPE = 1071,
        IDC_USE_SMOOTHING = 1095,
        IDC_SMOOTHING_SETTINGS = 1192,
        IDC_REMOVE_DELAY = 1097,
        IDC_REMOVE_FROM = 293,
        IDC_REMOVE_TO = 294,
        IDC_SUBTRACT_DELAY = 1096,
        IDC_SUBTRACT_VALUE = 1109,
        IDC_FREQ_DOMAIN = 1314,
        kHelpTopic = 833,
        kMinimumPhase = 2,
    };

    CPhaseSettingsDlg(PhaseSettings& record, CWnd* parent = nullptr);

    // Runs the general frequency-domain settings (the owner's; none in a bare dialog).
    std::function<void()> m_runFreqDomainSettings;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnPhaseTypeChange();
    void OnSmoothingSettings();
    void OnFreqDomain();
    void OnHelp();

    PhaseSettings& m_record;
    PhaseSettings m_edit;   // what the controls show; the record takes it on OK

    DECLARE_MESSAGE_MAP()
};
