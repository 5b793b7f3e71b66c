#pragma once
// How a frequency curve is smoothed: over a fraction of an octave, over a constant bandwidth,
// or constant at low and octave-wise at high frequencies, with the points per bandwidth and three
// options. The frequency-response, phase, group-delay and waterfall settings each embed one and
// run it from their smoothing "Settings..." button; it keeps its values while hidden.
#include <iosfwd>

#include "framework/CComboBox.h"
#include "framework/CDialog.h"
#include "mlib/M.h"

class CSmoothingSettingsDlg : public CDialog {
public:
    enum : int {
        IDD = 229,
        IDC_FRACTION = 1189,
        IDC_POINTS = 1190,
        IDC_BANDWIDTH_TYPE = 1191,
        IDC_START_OCTAVE = 1069,
        IDC_CONSTANT = 1070,
        IDC_STOP_AT_LOW_FREQ = 1556,
        IDC_INTERPOLATE = 1557,
        IDC_POWER_SMOOTHING = 1558,
        IDC_INTEGRATION = 1563,
        // The labels of the four combo boxes (shown and hidden with them).
        IDC_FRACTION_LABEL = 2189,
        IDC_POINTS_LABEL = 2190,
        IDC_START_OCTAVE_LABEL = 2069,
        IDC_CONSTANT_LABEL = 2070,
        kHelpTopic = 813,
    };
    // Message texts of the string table.
    enum : unsigned {
        IDS_BAD_FRACTION = 34528,
        IDS_BAD_POINTS = 34529,
        IDS_BAD_START_OCTAVE = 34530,
        IDS_BAD_CONSTANT = 34531,
    };
    enum : int { OCTAVE = 0, CONSTANT = 1, CONSTANT_THEN_OCTAVE = 2 };

    explicit CSmoothingSettingsDlg(CWnd* parent = nullptr);

    // Checks the values in order; the first bad one is reported and false returned. A bandwidth
    // type outside 0..2 is set to octave smoothing.
    bool Validate();
    int GetBandwidthType() const;
    // [bandwidth type, stop at low frequencies, interpolate, power smoothing, 0, 0] for the
    // smoothing computation, which takes the texts' numbers besides.
    mlib::M<double> GetParamVector() const;

    // The section of the post-processing setup: five keys in a fixed order. False on a bad
    // stream; a value that cannot be read leaves the stream failed.
    bool WriteSetup(std::ostream& os) const;
    bool ReadSetup(std::istream& is);

    bool m_bOpenedFromFreqResponse = false;   // shows "Power Smoothing" and "Integration"
    CString m_strFraction = "1";
    CString m_strPointsPerBandwidth = "4";
    CString m_strStartOctaveHz = "0";
    CString m_strConstantHz = "100";
    int m_bInterpolate = 1;
    int m_bPowerSmoothing = 0;
    int m_bStopAtLowFreq = 0;
    int m_bIntegration = 0;
    int m_nBandwidthType = OCTAVE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnBandwidthTypeSelChange();
    void OnClose();
    void OnHelp();

    CComboBox m_comboFraction;
    CComboBox m_comboPoints;
    CComboBox m_comboStartOctave;
    CComboBox m_comboConstant;
    CComboBox m_comboBandwidthType;

    DECLARE_MESSAGE_MAP()
};
