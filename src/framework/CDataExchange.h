#pragma once
// Dialog data exchange: DoDataExchange moves values between controls and members, one DDX_ call
// per control; UpdateData(false) loads the controls, UpdateData(true) saves and validates them.
// A DDV_ check that fails tells the user, puts the focus on the control and stops the exchange
// (Fail), which keeps the dialog open.
#include "framework/CUserException.h"
#include "platform/CString.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* dlgWnd, bool saveAndValidate);

    bool m_bSaveAndValidate;   // true: controls to members
    CWnd* m_pDlgWnd;

    // The control the next DDV_ check is about; null when the dialog has no control of that id.
    CWnd* PrepareCtrl(int id);
    CWnd* PrepareEditCtrl(int id);
    // Focuses the last prepared control (selecting an edit's text) and throws CUserException.
    [[noreturn]] void Fail();

    int m_idLastControl = 0;
    bool m_bEditLastControl = false;
};

// ---- exchange -------------------------------------------------------------------------------------
void DDX_Text(CDataExchange* pDX, int id, CString& value);
void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, unsigned& value);
void DDX_Text(CDataExchange* pDX, int id, long& value);
void DDX_Text(CDataExchange* pDX, int id, double& value);   // shown with "%.15g"
void DDX_Text(CDataExchange* pDX, int id, float& value);    // shown with "%.6g"
void DDX_Check(CDataExchange* pDX, int id, int& value);     // 0, 1, 2 (indeterminate)
void DDX_Check(CDataExchange* pDX, int id, bool& value);
// The index of the checked button in the radio group that starts at `id` (-1: none).
void DDX_Radio(CDataExchange* pDX, int id, int& value);
void DDX_CBIndex(CDataExchange* pDX, int id, int& index);
// Loading selects the first entry that begins with the text (else puts the text in the edit
// field); saving reads the edit field or the selected entry.
void DDX_CBString(CDataExchange* pDX, int id, CString& value);
void DDX_CBStringExact(CDataExchange* pDX, int id, CString& value);
void DDX_LBIndex(CDataExchange* pDX, int id, int& index);
void DDX_LBString(CDataExchange* pDX, int id, CString& value);
void DDX_Slider(CDataExchange* pDX, int id, int& value);
// Binds a member control object to the dialog's control of that id.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);

// ---- validation (after the DDX_ call of the control) ----------------------------------------
// Loading sets the edit field's limit; saving refuses a longer text.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int maxChars);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, unsigned value, unsigned minVal, unsigned maxVal);
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal);
void DDV_MinMaxFloat(CDataExchange* pDX, const float& value, float minVal, float maxVal);
