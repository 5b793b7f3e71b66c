#pragma once
// The settings of the group-delay plot: axes, minimum or excess phase processing and smoothing.
// Edits the record it is given when OK is pressed.
#include <functional>

#include "framework/CDialog.h"
#include "plot/PlotSettings.h"

class CGroupDelaySettingsDlg : public CDialog {
public:
    enum : int {
        IDD = 264,
        IDC_XAXIS = 1069,
        IDC_YAXIS = 1070,
        IDC_PROCESSING = 1235,
        IDC_USE_SMOOTHING = 1095,
        IDC_SMOOTHING_SETTINGS = 1192,
        IDC_FREQ_DOMAIN = 1316,
        kHelpTopic = 845,
    };

    CGroupDelaySettingsDlg(GroupDelaySettings& record, CWnd* parent = nullptr);

    std::function<void()> m_runFreqDomainSettings;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnSmoothingSettings();
    void OnFreqDomain();
    void OnHelp();

    GroupDelaySettings& m_record;
    GroupDelaySettings m_edit;

    DECLARE_MESSAGE_MAP()
};
