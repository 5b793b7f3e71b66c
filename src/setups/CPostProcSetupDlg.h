#pragma once
// The store of a plot window's post-processing setups: the setup dialog over the
// "SetupsPostProcessing" folder (extension tvq), writing through the window. The measurement
// setup names its post-processing setup on the line "PostProcessingSetup".
#include <iosfwd>

#include "setups/CSetupDlg.h"

class SetupWindow;

class CPostProcSetupDlg : public CSetupDlg {
public:
    explicit CPostProcSetupDlg(SetupWindow* window, CWnd* parent = nullptr);

    bool WriteSetupFile(const CString& path) override;
    bool WriteSetupName(std::ostream& os);
    bool ReadSetupName(std::istream& is);

    SetupWindow* m_pWindow = nullptr;

protected:
    void StoreDescription(const CString& text) override;
};
