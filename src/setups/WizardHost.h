#pragma once
// What the measurement wizard needs of the program beyond SetupsHost: the main window its steps
// belong to, the Start command, the plot view's remembered focus, the sound-card store prompt and
// the wizard the main frame owns. The program installs its own; the defaults do nothing.
#include "platform/CString.h"

class CMeasWizard;
class CWnd;

class WizardHost {
public:
    virtual ~WizardHost() = default;

    static WizardHost& Current();
    static void Install(WizardHost* host);   // null restores the defaults

    virtual CWnd* MainWindow() { return nullptr; }
    // The application's start-suppressed flag cleared, then the Start command posted.
    virtual void PostStartMeasurement() {}
    // Activating the plot view again must not move the focus to a control that is gone.
    virtual void ForgetViewFocus() {}
    // Asks whether a changed sound-card setup is to be stored.
    virtual void SoundCardChangedPrompt() {}
    // The full path of the measurement setup in use.
    virtual CString GetMeasSetupPath() const { return CString(); }
    // The wizard of the setup in use.
    virtual CMeasWizard* MainWizard() { return nullptr; }
    // The setup bar's store-measurement-setup action.
    virtual void StoreMeasSetup() {}
};
