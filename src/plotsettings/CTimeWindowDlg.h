#pragma once
// The "Time Window" dialog over a view's time-window record (the general window, or the
// reference measurement's own): window type, unit, lower and upper limit or fixed length, the
// short high-frequency window, the automatic steps for a new measurement and the display options.
// The record is the live store: "&Detect lower" and "&End as upper" act at once, OK keeps what is
// shown, converted into the time-data unit; Cancel puts the upper limit and the unit back.
#include <functional>

#include "core/TimeWindowLimits.h"
#include "framework/CComboBox.h"
#include "framework/CDialog.h"

class CTimeWindowDlg : public CDialog {
public:
    enum : int {
        IDD = 176,
        IDC_DETECT_START = 1005,
        IDC_MEASUREMENT = 1075,
        IDC_WINDOW_TYPE = 1076,
        IDC_UNIT = 1077,
        IDC_LOWER = 1078,
        IDC_UPPER = 1079,
        IDC_LOWER_SAMPLES = 1080,
        IDC_UPPER_SAMPLES = 1081,
        IDC_YMIN = 1082,
        IDC_YMAX = 1083,
        IDC_FIXED = 1084,
        IDC_TEXT_INSIDE = 1085,
        IDC_END_AS_UPPER_AUTO = 1086,
        IDC_UNIT_LABEL1 = 1087,
        IDC_UNIT_LABEL2 = 1088,
        IDC_DISPLAY_TEXT = 1091,
        IDC_EARLY_REFLECTIONS = 1092,
        IDC_ADAPTIVE = 1093,
        IDC_ADAPTIVE_LENGTH = 1094,
        IDC_ADAPTIVE_END = 1095,
        IDC_ADAPTIVE_START = 1096,
        IDC_END_AS_UPPER = 1178,
        IDC_DETECT_LOWER = 1179,
        IDC_UPPER_RADIO = 1405,
        IDC_FIXED_RADIO = 1406,
        kHelpTopic = 908,
    };
    enum : unsigned { IDS_REFERENCE_CAPTION = 34533 };

    // timeDataUnit and speedOfSound are the Time Data plot's horizontal unit and speed of sound.
    CTimeWindowDlg(TimeWindowSettings& window, const TimeWindowSource& source, int timeDataUnit, double speedOfSound,
                   bool referenceMode, CWnd* parent = nullptr);

    // "&Detect lower": the 0-based start of the impulse response in the data, or false when there
    // is none to find (no measurement, no data). A stationary signal answers 1 (lower limit 0).
    std::function<bool(int& start)> m_findImpulseStart;

    static const char* const kWindowTypeNames[9];

    TimeWindowLimits& Limits() { return limits_; }
    int CurrentUnit() const { return m_nUnit; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnCancel() override;
    void OnUnitSelChange();
    void OnUpperLimitRadio();
    void OnDetectLower();
    void OnEndAsUpper();
    void OnHelp();
    void UpdateUnitLabels();
    bool DialogFixedMode() const;
    void ShowValue(int id, double value, bool samples);

    TimeWindowSettings& w_;
    TimeWindowLimits limits_;
    int timeDataUnit_;
    bool referenceMode_;
    int m_nUnit = 1;
    double m_dUpperAtOpen = 0;   // in the time-data unit, as the dialog opened
    int m_nUpperSampleShown = 1000;
    int m_nLowerSampleShown = 0;
    int m_bDetectStart = 0;
    int m_bSetEndAsUpper = 1;
    int m_bDisplayText = 1;
    int m_bEarlyReflectionPicture = 0;
    int m_bAdaptiveWin = 0;
    CComboBox m_comboUnit;

    DECLARE_MESSAGE_MAP()
};
