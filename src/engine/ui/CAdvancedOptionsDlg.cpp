/*
 * Lays out the advanced-options dialog, shows the current CAdvancedOptions values in it and writes
 * each change back to the options as it happens. OnInitDialog takes a backup before filling the
 * controls. OnCommand applies every edit change and checkbox click at once, and OnCancel restores
 * the backup, so OK keeps what has already been applied. Install hands CAdvancedOptions a runner
 * that shows this dialog.
 */
#include "engine/ui/CAdvancedOptionsDlg.h"

#include "framework/CDialogTemplate.h"

namespace {
namespace TAVELO_UNITY_ID {

using D = CAdvancedOptionsDlg;

// Pairs each sync-length edit with the option it sets, so that filling the controls and handling
// their changes share one table.
struct LengthEdit {
    int id;
    CAdvancedOptions::SyncLength which;
};
const LengthEdit kLengths[] = {{D::IDC_PREPRE, CAdvancedOptions::kPrePrePulse},
                               {D::IDC_PRE, CAdvancedOptions::kPrePulse},
                               {D::IDC_POST, CAdvancedOptions::kPostPulse},
                               {D::IDC_POSTPOST, CAdvancedOptions::kPostPostPulse},
                               {D::IDC_ENDSYNC, CAdvancedOptions::kEndSync}};

const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Advanced options", {
    rc::LTEXT(IDC_STATIC, "NB! These settings are for debug purposes,\nand are not saved in the setup file."),
    rc::GROUPBOX("Sync signal", {rc::FORM({
        rc::FIELD(rc::LTEXT(IDC_STATIC, "PrePrePulse length:"), rc::EDITTEXT(D::IDC_PREPRE, ES_AUTOHSCROLL, 10)),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "PrePulse length:"), rc::EDITTEXT(D::IDC_PRE, ES_AUTOHSCROLL, 10)),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "PostPulse length:"), rc::EDITTEXT(D::IDC_POST, ES_AUTOHSCROLL, 10)),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "PostPostPulse length:"), rc::EDITTEXT(D::IDC_POSTPOST, ES_AUTOHSCROLL, 10)),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "EndSync length:"), rc::EDITTEXT(D::IDC_ENDSYNC, ES_AUTOHSCROLL, 10)),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "MLS Sync. level limit"), rc::EDITTEXT(D::IDC_SYNC_LIMIT, ES_AUTOHSCROLL, 10)),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "MLS amplitude:"), rc::EDITTEXT(D::IDC_MLS_AMPLITUDE, ES_AUTOHSCROLL, 10)),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Sync pulse amplitude:"), rc::EDITTEXT(D::IDC_PULSE_AMPLITUDE, ES_AUTOHSCROLL, 10)),
    })}),
    rc::AUTOCHECKBOX(D::IDC_WRITE_FILES, "Write signal data files to disk"),
    rc::AUTOCHECKBOX(D::IDC_FIND_SYNC, "Find Sync during measurement"),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel")}),
}));

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

CAdvancedOptionsDlg::CAdvancedOptionsDlg(CAdvancedOptions& options, CWnd* parent)
    : CDialog(IDD, parent), m_options(options)
{
}

void CAdvancedOptionsDlg::Install()
{
    // Each call makes a modal dialog on the stack. Its result is ignored because every change is
    // already in the options by then.
    CAdvancedOptions::SetDialogRunner([](CAdvancedOptions& options, CWnd* parent) {
        CAdvancedOptionsDlg dlg(options, parent);
        dlg.DoModal();
    });
}

bool CAdvancedOptionsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The backup is taken before any control is set, so OnCancel returns the options to the values
    // the dialog opened with.
    m_options.Backup();
    // Setting an edit's text raises EN_CHANGE. While m_filling is set, OnCommand passes those
    // notifications to CDialog instead of parsing the text back into the options.
    m_filling = true;
    for (const LengthEdit& e : kLengths)
        SetDlgItemText(e.id, CString::Formatted("%u", m_options.GetSyncLength(e.which)));
    SetDlgItemText(IDC_SYNC_LIMIT, CAdvancedOptions::FormatPercentage(m_options.GetMlsSyncLevelLimit()));
    SetDlgItemText(IDC_MLS_AMPLITUDE, CAdvancedOptions::FormatPercentage(m_options.GetMlsAmplitude()));
    SetDlgItemText(IDC_PULSE_AMPLITUDE, CAdvancedOptions::FormatPercentage(m_options.GetSyncPulseAmplitude()));
    CheckDlgButton(IDC_WRITE_FILES, m_options.WriteSignalFiles() ? 1 : 0);
    CheckDlgButton(IDC_FIND_SYNC, m_options.FindSyncDuringMeasurement() ? 1 : 0);
    m_filling = false;
    return true;
}

bool CAdvancedOptionsDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word is the control id and the high word the notification: (EN_CHANGE << 16) | 1024
    // gives id 1024, IDC_PREPRE, and code EN_CHANGE.
    const int id = static_cast<int>(wParam & 0xFFFF);
    const unsigned code = static_cast<unsigned>((wParam >> 16) & 0xFFFF);
    if (m_filling)
        return CDialog::OnCommand(wParam, lParam);
    if (code == EN_CHANGE) {
        CString text;
        GetDlgItemText(id, text);
        // A sync-length edit hands its raw text to ApplySyncLengthText. The percentage edits below
        // are parsed here with ParsePercentage.
        for (const LengthEdit& e : kLengths)
            if (e.id == id) {
                m_options.ApplySyncLengthText(e.which, text);
                return true;
            }
        if (id == IDC_SYNC_LIMIT)
            m_options.SetMlsSyncLevelLimit(CAdvancedOptions::ParsePercentage(text));
        else if (id == IDC_MLS_AMPLITUDE)
            m_options.SetMlsAmplitude(CAdvancedOptions::ParsePercentage(text));
        else if (id == IDC_PULSE_AMPLITUDE)
            m_options.SetSyncPulseAmplitude(CAdvancedOptions::ParsePercentage(text));
        // A change in any other edit is also consumed here and not passed to CDialog.
        return true;
    }
    if (code == BN_CLICKED && id == IDC_WRITE_FILES) {
        // The option is toggled rather than read from the box, so it stays in step with the tick
        // only because OnInitDialog set the box from this same option.
        m_options.SetWriteSignalFiles(!m_options.WriteSignalFiles());
        return true;
    }
    if (code == BN_CLICKED && id == IDC_FIND_SYNC) {
        m_options.SetFindSyncDuringMeasurement(!m_options.FindSyncDuringMeasurement());
        return true;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CAdvancedOptionsDlg::OnCancel()
{
    // Undoes every change applied while the dialog was open, before CDialog closes it.
    m_options.RestoreBackup();
    CDialog::OnCancel();
}
