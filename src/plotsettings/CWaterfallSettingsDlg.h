#pragma once
// The waterfall plot's settings: axes, energy-time-frequency slices or cumulative spectral decay,
// the short-time FFT size and shift, floor, level shift, reference slice, 3-D layout, smoothing
// and microphone compensation. The program copies the view's record in and out; the sample rate
// and the time window's upper limit only feed the millisecond read-outs beside the sizes.
#include <functional>

#include "framework/CComboBox.h"
#include "framework/CDialog.h"
#include "plotsettings/CSmoothingSettingsDlg.h"

class CWaterfallSettingsDlg : public CDialog {
public:
    enum : int {
        IDD = 265,
        IDC_XAXIS = 1069, IDC_YAXIS = 1070, IDC_ZAXIS = 1071,
        IDC_MODE = 1193, IDC_LAYOUT_MODE = 1194, IDC_WINDOW = 1195,
        IDC_FFT_SIZE = 1201, IDC_SHIFT = 1202, IDC_FLOOR_TYPE = 1204, IDC_SHIFT_TYPE = 1555,
        IDC_FLOOR = 1239, IDC_REF_MS = 1240, IDC_FREQ_DOMAIN = 1241, IDC_PERSPECTIVE = 1242,
        IDC_DISPLAY_EACH = 1243, IDC_REFERENCE = 1244, IDC_REF_SLICE = 1245, IDC_CONSTANT_FFT = 1246,
        IDC_SHIFT_MAGN = 1247, IDC_SLICES = 1248, IDC_AUTO_FLOOR = 1249, IDC_SMOOTHING = 1270,
        IDC_SMOOTHING_SETTINGS = 1192, IDC_MIC_COMP = 1094,
        IDC_FFT_MS = 296, IDC_SHIFT_MS = 297,
        IDC_WINDOW_LABEL = 1722, IDC_FFT_LABEL = 1723, IDC_FFT_EQUALS = 1724, IDC_FFT_MS_UNIT = 1725,
        kHelpTopic = 854,
    };

    explicit CWaterfallSettingsDlg(CWnd* parent = nullptr);

    // samples × 1000 / fs with two decimals; empty when there is no sample rate to divide by.
    CString SamplesToMsText(int samples) const;
    // Frequency and level titles; the spectrogram carries time on its vertical axis.
    bool GetAxisTitles(CString& x, CString& y) const;
    bool GetDepthAxisTitle(CString& title) const;
    // The number of a size text, as the checks read it (0 for no number).
    static double SizeOf(const CString& text);

    int m_nCyclesCSD = 10;
    int m_nXAxis = 1;
    int m_nYAxis = 0;
    int m_nZAxis = 1;
    int m_nMode = 0;
    CString m_strFFTSize = "1024";
    double m_dFloor = -60.0;
    CString m_strShiftSlices = "1024";
    int m_nWindowType = 0;
    int m_bDisplayEachSlice = 1;
    int m_nFloorType = -1;
    int m_bSmoothing = 0;
    int m_bPerspective = 0;
    int m_bReference = 1;
    int m_nRefSliceNr = 1;
    int m_nLayoutMode = 0;
    int m_bMicComp = 0;
    int m_nSlices = 10;
    int m_nAutoFloorPercentage = 5;
    double m_dShiftMagn = 0.0;
    int m_nShiftType = -1;
    int m_bConstantFFTSize = 0;
    CSmoothingSettingsDlg m_smoothing;

    // What the read-outs are computed from: the active measurement's rate and the general
    // time window's upper limit in samples.
    double m_dSampleRate = 0;
    int m_nUpperLimitSamples = 0;
    // Runs the window's general frequency-domain settings (none: the button is disabled).
    std::function<void()> m_runFreqDomainSettings;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnSelchangeMode();
    void OnFFTSizeChanged();
    void OnShiftChanged();
    void OnRefSliceChanged();
    void OnSelchangeFloorType();
    void OnSelchangeShiftType();
    void OnGeneralFrequencyDomainSettings();
    void OnSmoothingSettings();
    void OnHelp();

private:
    void UpdateSlicesField();
    void UpdateModeControls();
    int SelectedMode();
    int m_nShownMode = 0;
    CComboBox m_comboMode, m_comboFFTSize, m_comboShift, m_comboFloorType, m_comboShiftType;

    DECLARE_MESSAGE_MAP()
};
