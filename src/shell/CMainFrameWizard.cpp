// The main frame's wizard commands: starting a run, the editor, the HTML export, and what a
// loaded setup's wizard does.
#include <QWidget>

#include "setups/CConvertWizardsDlg.h"
#include "setups/CWizardEditorDlg.h"
#include "setups/CWizardStepDlg.h"
#include "setups/ConvertWizardsToHtml.h"
#include "shell/CMainFrame.h"

// Order matters here: the wizard is enabled and marked running, then its shown steps are rebuilt,
// so the step shown next comes from the rebuilt list.
void CMainFrame::OnWizardStart()
{
    m_wizard.SetEnabled(true);
    m_wizard.SetRunning(true);
    m_wizard.RebuildShownSteps();
    m_wizard.ShowCurrentStep();
}

void CMainFrame::StartWizardAfterLoad(bool askToStore, bool temporary)
{
    // Nothing happens for a load that asks nothing about storing or for a temporary load: neither
    // the wizard step nor the sound-card questions.
    if (!askToStore || temporary)
        return;
    if (m_wizard.IsEnabled())
        m_wizard.ShowCurrentStep();
    const CWizardStepDlg* step = m_wizard.GetCurrentStep();
    const bool shown = step && step->HasWindow() && step->GetSafeHwnd()->isVisible();
    // The sound-card questions come only when no wizard step is on screen: the wizard is off, has
    // no steps, or its current step has no window or an invisible one.
    if (!m_wizard.IsEnabled() || m_wizard.GetSteps().empty() || !shown)
        AskStoreSoundCardSetup();
}


void CMainFrame::OnWizardEditor()
{
    CWizardEditorDlg dlg(GetMeasSetupName(), m_wizard, this);
    // A run stops only when the editor closes with OK; Cancel leaves the running state as it was.
    if (dlg.DoModal() == IDOK)
        m_wizard.SetRunning(false);
}

void CMainFrame::OnConvertWizards()
{
    CConvertWizardsDlg dlg(this);
    // The dialog's four fields pass straight to the HTML export, and only after OK.
    if (dlg.DoModal() == IDOK)
        ConvertWizardsToHtml(dlg.m_strTemplates, dlg.m_strDestination, dlg.m_strDefaultPicture, dlg.m_strHelpHome);
}
