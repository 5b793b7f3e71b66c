#pragma once
// What the measurement wizard asks of the main frame and the application, answered by them.
#include "setups/WizardHost.h"

class CShellWizardHost : public WizardHost {
public:
    CWnd* MainWindow() override;
    void PostStartMeasurement() override;
    void ForgetViewFocus() override;
    void SoundCardChangedPrompt() override;
    CString GetMeasSetupPath() const override;
    CMeasWizard* MainWizard() override;
    void StoreMeasSetup() override;
};
