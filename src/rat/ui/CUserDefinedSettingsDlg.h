#pragma once
// The parameters the "User defined" set computes, and the early, late and direct times and the
// level limits that clarity, definition, IACC, lateral fraction, support and Txx use. The times
// are typed into editable lists; OK refuses a time that is not positive and Txx limits that are
// not below 0 and in order.
#include "framework/CDialog.h"

class CTaveloView;

class CUserDefinedSettingsDlg : public CDialog {
public:
    enum : int {
        IDD = 160,
        IDC_T30 = 300,
        IDC_EDT = 301,
        IDC_TXX = 302,
        IDC_DEFINITION = 304,
        IDC_STRENGTH = 305,
        IDC_LF = 306,
        IDC_LG = 307,
        IDC_SUPPORT = 308,
        IDC_IACC_TOTAL = 309,
        IDC_IACC_EARLY = 310,
        IDC_IACC_LATE = 311,
        IDC_TXX_UPPER = 312,
        IDC_TXX_LOWER = 315,
        IDC_CLARITY = 317,
        IDC_CLARITY_EARLY = 318,
        IDC_DEFINITION_EARLY = 319,
        IDC_CENTRE_TIME = 320,
        IDC_LF_DIRECT = 321,
        IDC_LF_EARLY = 322,
        IDC_LG_LATE = 323,
        IDC_IACC_EARLY_TIME = 324,
        IDC_IACC_LATE_TIME = 325,
        IDC_SUPPORT_DIRECT = 326,
        IDC_SUPPORT_EARLY = 327,
        IDC_SUPPORT_LATE = 328,
        IDC_SPEECH = 329,
        IDC_LFC = 332,
        IDC_STRENGTH_OPTIONS = 1060,
        IDC_SPEECH_OPTIONS = 1061,
        kHelpTopic = 1018,
        kSpeechTemplate = 418,
        kStrengthTemplate = 210,
        // The speech settings opened from here hide their EDT and Definition boxes.
        kSpeechWithoutEdtAndDefinition = 1,
    };

    explicit CUserDefinedSettingsDlg(CTaveloView* view = nullptr);

    // Checks the times and limits in order; the first bad one is reported and false returned.
    bool Validate();

    // Cleared while the dialog is shown for its times only: the parameter boxes are then off.
    bool m_bParameterChoice = true;

    int m_bClarity = 1;
    int m_bDefinition = 1;
    int m_bEdt = 1;
    int m_bStrength = 1;
    int m_bIaccEarly = 0;
    CString m_strClarityEarly = "50";
    CString m_strDefinitionEarly = "50";
    CString m_strIaccEarly = "80";
    int m_bIaccLate = 0;
    CString m_strIaccLate = "80";
    int m_bIaccTotal = 0;
    int m_bLf = 0;
    int m_bLfc = 0;
    CString m_strLfDirect = "5";
    CString m_strLfEarly = "50";
    int m_bLg = 0;
    int m_bTxx = 1;
    CString m_strTxxLower = "-20";
    CString m_strTxxUpper = "-5";
    int m_bSupport = 1;
    CString m_strSupportDirect = "10";
    CString m_strSupportEarly = "20";
    CString m_strSupportLate = "100";
    int m_bT30 = 1;
    int m_bCentreTime = 1;
    int m_bSpeech = 0;
    CString m_strLgLate = "80";

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnStrengthOptions();
    void OnSpeechOptions();
    void OnHelp();

    CTaveloView* m_pView;

    DECLARE_MESSAGE_MAP()
};
