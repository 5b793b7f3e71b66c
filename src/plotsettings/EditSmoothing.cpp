/*
 * Copies the nine fields of a smoothing record into a smoothing dialog and runs it modally; only
 * on IDOK are the dialog's values written back, and IDOK or IDCANCEL is returned.
 */
#include "plotsettings/EditSmoothing.h"

#include "plotsettings/CSmoothingSettingsDlg.h"

int EditSmoothing(SmoothingSettings& r, bool fromFreqResponse, CWnd* parent)
{
    CSmoothingSettingsDlg dlg(parent);
    dlg.m_bOpenedFromFreqResponse = fromFreqResponse;
    dlg.m_strFraction = r.fraction;
    dlg.m_strPointsPerBandwidth = r.pointsPerBandwidth;
    dlg.m_strStartOctaveHz = r.startOctaveHz;
    dlg.m_strConstantHz = r.constantHz;
    dlg.m_bInterpolate = r.interpolate;
    dlg.m_bPowerSmoothing = r.powerSmoothing;
    dlg.m_bStopAtLowFreq = r.stopAtLowFreq;
    dlg.m_bIntegration = r.integration;
    dlg.m_nBandwidthType = r.bandwidthType;
    // Any result other than IDOK counts as Cancel, so the caller's record changes only after the
    // user confirms.
    if (dlg.DoModal() != IDOK)
        return IDCANCEL;
    r.fraction = dlg.m_strFraction;
    r.pointsPerBandwidth = dlg.m_strPointsPerBandwidth;
    r.startOctaveHz = dlg.m_strStartOctaveHz;
    r.constantHz = dlg.m_strConstantHz;
    r.interpolate = dlg.m_bInterpolate;
    r.powerSmoothing = dlg.m_bPowerSmoothing;
    r.stopAtLowFreq = dlg.m_bStopAtLowFreq;
    r.integration = dlg.m_bIntegration;
    r.bandwidthType = dlg.m_nBandwidthType;
    return IDOK;
}
