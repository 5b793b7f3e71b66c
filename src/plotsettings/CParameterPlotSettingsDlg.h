#pragma once
// What the parameter plot shows per measurement or channel (RMS, energy, weighted third-octave
// sums, delay, distortion, levels, polarity), the band range of the sums and how values are
// shown. The buttons to the time-data, frequency-domain and time-window settings run the view's
// own dialogs through the callbacks the program sets.
#include <functional>

#include "framework/CComboBox.h"
#include "framework/CDialog.h"

class CParameterPlotSettingsDlg : public CDialog {
public:
    enum : int {
        IDD = 402,
        IDC_TYPE = 1285, IDC_OCT_START = 1286, IDC_OCT_END = 1287, IDC_FREQ_DOMAIN = 1382,
        IDC_USE_TIME_DATA = 1381, IDC_TIME_DATA_SETTINGS = 1076, IDC_TIME_WINDOW = 1077,
        IDC_SEVERAL_SLICES = 1383, IDC_SAME_CURVE = 1384, IDC_ADD_MARKS = 1745, IDC_MARK_DECIMALS = 1458,
        IDC_POLARITY_LIMIT = 1818,
        kHelpTopic = 886,
        kTypes = 14,
    };

    explicit CParameterPlotSettingsDlg(CWnd* parent = nullptr);

    // False, after its message, when a band text's number is not above 0.
    bool ValidateBands();
    // 0..15; anything else is reset to 1.
    int GetMarkDecimals();

    double m_dMarkerFrequency = 0.0;
    int m_nType = 3;
    CString m_strOctEnd = "5000";
    CString m_strOctStart = "31.5";
    int m_bUseTimeDataProcessing = 0;
    int m_bSeveralSlices = 0;
    int m_bChannelToSameCurve = 0;
    int m_nMarkDecimals = 1;
    int m_bAddMarks = 0;
    int m_nPolarityLimit = 60;

    std::function<void()> m_runTimeDataSettings;
    std::function<void()> m_runFreqDomainSettings;
    std::function<void()> m_runTimeWindowSettings;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnSelchangeType();
    void OnTimeDataSettings();
    void OnFrequencyDomainSettings();
    void OnTimeWindowSettings();
    void OnHelp();

private:
    CComboBox m_comboType;

    DECLARE_MESSAGE_MAP()
};
