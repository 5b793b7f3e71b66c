// The engine's calibration hand-over goes to the absolute level calibration that is open.
#include "engine/CLevelCalibration.h"
#include "engine/ui/CInputLevelCalibrationDlg.h"
#include "shell/CShellEngineHost.h"

// The engine's calibration channel, counted from 0: an open input level calibration dialog decides
// first (0 for the output chain, otherwise its 1-based channel number less one), and only without
// such a dialog does the shared level calibration's selected channel answer.
int CShellEngineHost::GetCalibrationChannel()
{
    if (CInputLevelCalibrationDlg* dlg = CInputLevelCalibrationDlg::Active())
        return dlg->IsOutputChain() ? 0 : dlg->GetChannelNumber() - 1;
    return CLevelCalibration::Instance().selectedChannel;
}

// With no input level calibration dialog open, the measured samples and mixer values are dropped.
void CShellEngineHost::OnCalibrationMeasured(const std::vector<double>& samples, int channel, double mixerIn,
                                             double mixerOut)
{
    if (CInputLevelCalibrationDlg* dlg = CInputLevelCalibrationDlg::Active())
        dlg->OnCalibrationMeasured(samples, channel, mixerIn, mixerOut);
}

void CShellEngineHost::RedoCalibration()
{
    if (CInputLevelCalibrationDlg* dlg = CInputLevelCalibrationDlg::Active())
        dlg->RedoCalibration();
}
