#pragma once
// "Load Measurement Setup": the setup dialog over the "SetupsMeasurement" folder (extension tvm).
// The main frame keeps one; its setup name is the measurement setup in use. Storing may write the
// active plot window's post-processing setup along with it.
#include "setups/CSetupDlg.h"

class CMeasSetupDlg : public CSetupDlg {
public:
    // commandLineSetup: the setup the command line named, if any.
    explicit CMeasSetupDlg(const CString& commandLineSetup = CString(), CWnd* parent = nullptr);

    void LoadMasterSetupName();
    bool WriteSetupFile(const CString& path) override;
    void OnSave() override;
    void OnSaveAs() override;

protected:
    bool OnInitDialog() override;
    void StoreDescription(const CString& text) override;
    int HelpTopic() const override { return 580; }

private:
    // Writes the active window's post-processing setup under its name; false without a window.
    bool WriteWindowSetup(const CString& name);
};
