/*
 * Runs the airborne and impact sound insulation settings dialogs on copies of the window's
 * records, and registers both runners under their dialog ids. Each runner writes the edited values
 * back only when the dialog returns IDOK.
 */
#include "app/PlotDialogRunnersBuilding.h"

#include "building/ui/CAirborneSettingsDlg.h"
#include "building/ui/CImpactSettingsDlg.h"
#include "view/CTaveloView.h"
#include "view/PlotDialogRegistry.h"

int RunAirborneSettings(CTaveloView& view, int)
{
    CAirborneSettingsDlg dlg(&view);
    dlg.m_values = view.m_settings.airborne;
    // Any result other than IDOK returns IDCANCEL and leaves the record untouched.
    if (dlg.DoModal() != IDOK)
        return IDCANCEL;
    view.m_settings.airborne = dlg.m_values;
    return IDOK;
}

int RunImpactSettings(CTaveloView& view, int)
{
    CImpactSettingsDlg dlg(&view);
    dlg.m_values = view.m_settings.impact;
    if (dlg.DoModal() != IDOK)
        return IDCANCEL;
    view.m_settings.impact = dlg.m_values;
    return IDOK;
}

void RegisterBuildingDialogRunners()
{
    PlotDialogRegistry::Register(CAirborneSettingsDlg::IDD, RunAirborneSettings);
    PlotDialogRegistry::Register(CImpactSettingsDlg::IDD, RunImpactSettings);
}
