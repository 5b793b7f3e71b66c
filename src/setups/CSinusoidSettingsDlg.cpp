/*
 * Lets the user edit the sinusoid frequency and the level in dBFS; the frequency is kept as the
 * typed text with no check here.
 */
#include "setups/CSinusoidSettingsDlg.h"

#include "framework/CDataExchange.h"
#include "framework/CDialogTemplate.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CSinusoidSettingsDlg;
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Sinusoid Settings", {
    rc::FORM({
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Frequency [Hz]:"), rc::EDITTEXT(D::IDC_FREQUENCY, ES_AUTOHSCROLL, 10)),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Level [dBFS]:"), rc::EDITTEXT(D::IDC_LEVEL, ES_AUTOHSCROLL, 10)),
    }),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
}));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CSinusoidSettingsDlg, CDialog)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

CSinusoidSettingsDlg::CSinusoidSettingsDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CSinusoidSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FREQUENCY, m_strFrequency);
    DDX_Text(pDX, IDC_LEVEL, m_dLevel);
    // On OK a level below -400 or above 0, such as 3, fails this check and stops the exchange, so
    // the dialog is not closed with it.
    DDV_MinMaxDouble(pDX, m_dLevel, -400, 0);
}
