#pragma once
// The options a room-acoustics calculation runs with: the parameter set, the bands, the microphone
// arrangement, the two measured channels and where the results go. The view owns the values
// (CalculationOptions); the dialog is built over a copy and handed back on OK.
#include "framework/CComboBox.h"
#include "framework/CDialog.h"

class CTaveloView;

class CCalculationOptionsDlg : public CDialog {
public:
    enum : int {
        IDD = 329,
        IDC_BANDWIDTH = 1150,
        IDC_MICROPHONE = 1143,
        IDC_TO_TEXT_FILE = 1375,
        IDC_TO_POPUP = 1374,
        IDC_PARAMETER_SET = 1060,
        IDC_PRIMARY = 1577,
        IDC_SECONDARY = 1059,
        IDC_PRIMARY_LABEL = 1582,
        IDC_SECONDARY_LABEL = 1583,
        IDC_DISPLAY_BEFORE = 1377,
        IDC_TO_CLIPBOARD = 1584,
        IDC_TO_PRINTER = 1585,
        IDC_SETTINGS = 1575,
        IDC_OPEN_PRIMARY = 1578,
        IDC_OPEN_SECONDARY = 1576,
        IDC_ADVANCED = 1450,
        IDC_SEND_TO_GROUP = 1376,
        kHelpTopic = 1027,
        kAdvancedTemplate = 457,
        kUserDefinedTemplate = 160,
        kSpeechTemplate = 418,
        kStrengthTemplate = 210,
    };
    enum : int { kSetUserDefined = 0, kSetSpeech = 1, kSetStrength = 5 };

    explicit CCalculationOptionsDlg(CTaveloView* view = nullptr);

    // The parameter-set names, in the order of the set codes.
    static void FillParameterSetCombo(CComboBox& combo);
    bool IsBroadband() const { return m_nBandwidth == 2; }

    // Shown from the room-acoustics plot settings: the results go nowhere then, and with the
    // initial time delay as the plotted parameter bands and microphones do not matter.
    bool m_bOpenedFromPlotSettings = false;
    bool m_bPlotsInitialTimeDelay = false;

    int m_nBandwidth = 0;
    int m_nMicrophoneType = 0;
    int m_bToTextFile = 0;
    int m_bToPopup = 0;
    int m_nParameterSet = 0;
    int m_nPrimary = 0;
    int m_nSecondary = 0;
    int m_bDisplayBeforeCalculating = 1;
    int m_bToClipboard = 0;
    int m_bToPrinter = 0;

    // The channel lists hold a record per entry: freed with the window, however it closes.
    bool DestroyWindow() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnMicrophoneChange();
    void OnParameterSetChange();
    void OnSettings();
    void OnAdvanced();
    void OnOpenPrimary();
    void OnOpenSecondary();
    void OnPrimaryChange();
    void OnSecondaryChange();
    void OnHelp();

    void FillChannels();
    void OpenInto(int curve);

    CTaveloView* m_pView;
    CComboBox m_comboBandwidth;
    CComboBox m_comboMicrophone;
    CComboBox m_comboParameterSet;
    CComboBox m_comboPrimary;
    CComboBox m_comboSecondary;

    DECLARE_MESSAGE_MAP()
};
