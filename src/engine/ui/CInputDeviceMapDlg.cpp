/*
 * Chooses which recording device serves each channel pair. OnInitDialog takes a copy of the map
 * and fills each pair's list with the device names plus "<NotUsed>". Each selection change is
 * written to the map at once. OK stays open while a device is used twice, and Cancel restores the
 * copy.
 */
#include "engine/ui/CInputDeviceMapDlg.h"

#include "engine/WaveDeviceNames.h"
#include "framework/CComboBox.h"
#include "framework/CDialogTemplate.h"
#include "platform/PromptService.h"
#include "platform/WaveDevices.h"

// Entry p is the list for channels 2p+1 and 2p+2.
const int CInputDeviceMapDlg::kListIds[CInputDeviceMap::kPairs] = {1018, 302, 313, 314, 315, 316,
                                                                   317,  318, 319, 320, 321, 322};

namespace {
namespace TAVELO_UNITY_ID {

const char kNotUsed[] = "<NotUsed>";

CDialogTemplate makeTemplate()
{
    std::vector<DlgItem> fields;
    for (int p = 0; p < CInputDeviceMap::kPairs; ++p)
        fields.push_back(rc::FIELD(rc::LTEXT(IDC_STATIC, CString::Formatted("Ch. %d-%d", 2 * p + 1, 2 * p + 2)),
                                   rc::COMBOBOX(CInputDeviceMapDlg::kListIds[p], CBS_DROPDOWNLIST, {}, 30)));
    return CDialogTemplate(CInputDeviceMapDlg::IDD, "Multi-channel Input Devices",
                           {rc::FORM(fields),
                            rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel")})});
}

const CDialogTemplate::Registrar kTemplate(makeTemplate());

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

CInputDeviceMapDlg::CInputDeviceMapDlg(CInputDeviceMap& map, CWnd* parent) : CDialog(IDD, parent), m_map(map) {}

bool CInputDeviceMapDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The copy is taken before the loop clears any removed device, so Cancel also undoes those
    // clearings.
    m_map.TakeCopy();
    m_deviceCount = WaveDevices::GetNumDevs(WaveDevices::Direction::Input);
    for (int p = 0; p < CInputDeviceMap::kPairs; ++p) {
        auto* list = static_cast<CComboBox*>(GetDlgItem(kListIds[p]));
        if (!list)
            continue;
        list->ResetContent();
        for (int d = 0; d < m_deviceCount; ++d)
            list->AddString(GetWaveInDeviceName(d).c_str());
        list->AddString(kNotUsed);
        // A removed device (or "not used") shows "<NotUsed>" and is no longer in the map.
        const int id = m_map.GetDeviceId(p);
        // For example, with 3 devices a stored ID of 5 selects entry 3, "<NotUsed>", and the map
        // entry becomes -1.
        if (id < 0 || id >= m_deviceCount) {
            list->SetCurSel(m_deviceCount);
            m_map.SetDeviceId(p, -1);
        } else {
            list->SetCurSel(id);
        }
    }
    return true;
}

bool CInputDeviceMapDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(wParam & 0xFFFF);
    const unsigned code = static_cast<unsigned>((wParam >> 16) & 0xFFFF);
    for (int p = 0; p < CInputDeviceMap::kPairs; ++p) {
        if (kListIds[p] != id)
            continue;
        // Only a choice counts: the focus leaving a list as the dialog closes must not undo the
        // copy that Cancel has put back.
        if (code != CBN_SELCHANGE || IsEnded())
            return true;
        if (auto* list = static_cast<CComboBox*>(GetDlgItem(id))) {
            const int sel = list->GetCurSel();
            // Choosing the last entry, index m_deviceCount, stores -1.
            m_map.SetDeviceId(p, sel < 0 || sel >= m_deviceCount ? -1 : sel);
        }
        return true;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CInputDeviceMapDlg::OnOK()
{
    // On duplicates the dialog stays open and the map keeps the choices already made.
    if (!m_map.HasNoDuplicates()) {
        MessageBoxWithCaption("You have assigned the same device twice.\n Each device may only be assigned to one pair "
                              "of channels.\nNote: You can select <NotUsed> in the list boxes.",
                              "Tavelo error", MB_OK);
        return;
    }
    CDialog::OnOK();
}

void CInputDeviceMapDlg::OnCancel()
{
    m_map.RestoreCopy();
    CDialog::OnCancel();
}
