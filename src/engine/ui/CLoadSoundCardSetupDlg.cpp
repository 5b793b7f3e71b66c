/*
 * Lets the user pick one of this computer's recording devices and keeps that device's name.
 * OnInitDialog fills the drop-down list with the name of each input device, in device order, and
 * selects the first entry. OnOK copies the selected text into m_strDeviceName before the dialog
 * closes, so the caller should read the name only after DoModal returns IDOK.
 */
#include "engine/ui/CLoadSoundCardSetupDlg.h"

#include "core/ui/ComboUtilities.h"
#include "engine/WaveDeviceNames.h"
#include "framework/CComboBox.h"
#include "framework/CDialogTemplate.h"
#include "platform/WaveDevices.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CLoadSoundCardSetupDlg;
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Load Sound Card Setup", {
    rc::GROUPBOX("Sound Cards in/connected to this computer", {
        rc::COMBOBOX(D::IDC_DEVICES, CBS_DROPDOWNLIST, {}, 30),
    }),
    rc::LTEXT(IDC_STATIC, "Select the sound card you wish to load setup for and click \"Find Setup\" to continue."),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "&Find Setup"), rc::PUSHBUTTON(IDCANCEL, "Cancel"),
                 rc::PUSHBUTTON(IDHELP, "&Help")}),
}));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

CLoadSoundCardSetupDlg::CLoadSoundCardSetupDlg(CWnd* parent) : CDialog(IDD, parent) {}

bool CLoadSoundCardSetupDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_DEVICES))) {
        combo->ResetContent();
        const int count = WaveDevices::GetNumDevs(WaveDevices::Direction::Input);
        for (int d = 0; d < count; ++d)
            combo->AddString(GetWaveInDeviceName(d).c_str());
        combo->SetDroppedWidth(GetComboMaxTextWidth(combo));
        // With no input devices the list stays empty. OnOK's check that the selection is not
        // negative then leaves the name empty.
        combo->SetCurSel(0);
    }
    return true;
}

void CLoadSoundCardSetupDlg::OnOK()
{
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_DEVICES))) {
        const int sel = combo->GetCurSel();
        m_strDeviceName.Empty();
        if (sel >= 0)
            combo->GetLBText(sel, m_strDeviceName);
    }
    CDialog::OnOK();
}
