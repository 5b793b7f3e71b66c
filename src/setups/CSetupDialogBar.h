#pragma once
// The "Setups" bar: the measurement setup in use and the post-processing setup of the active plot
// window as two drop-down lists, loading a setup when one is picked; a save button for each kind
// (marked while the setup differs from the stored one) and a button for a new plot window. Its
// measurement save stores the setup with the post-processing setup of every window that belongs
// to it. The frame hands it what it needs as calls and as a SetupsFrame, since the plot windows
// live above this library.
#include <functional>

#include "framework/CIconButton.h"
#include "framework/CInitDialogBar.h"

class SetupsFrame;

class CSetupDialogBar : public CInitDialogBar {
public:
    enum : int {
        IDD = 258, IDC_MEAS_SETUPS = 1731, IDC_STORE_MEAS = 1732, IDC_POSTPROC_SETUPS = 1733, IDC_STORE_POSTPROC = 1734,
        IDC_NEW_WINDOW = 1735, IDC_MEAS_SETUPS_DLG = 1162, IDC_PLOT_SETUPS_DLG = 1163,
    };

    CSetupDialogBar();

    // ---- what the frame answers -----------------------------------------------------------------
    void SetFrame(SetupsFrame* frame) { m_pFrame = frame; }
    std::function<CString()> measSetupName;                    // the setup in use (name only)
    std::function<CString()> postProcSetupName;                // the active window's
    std::function<bool()> measSetupModified, postProcSetupModified;
    std::function<void(const CString&)> loadMeasSetup, loadPostProcSetup;
    std::function<void()> newWindow, loadSetupDialog, loadPlotSetupDialog;

    // The measurement save (button 1732, and the frame's store command): asks for name and
    // options, writes the measurement setup and, when asked to, each window's post-processing
    // setup under its title, last window first. A failed write leaves the names as they were.
    void OnStoreMeasSetup();
    // The post-processing save (button 1734): asks for the name, description and focus setup of
    // the bar's window, writes its setup and retitles the windows. A focus setup changed by the
    // dialog is loaded at once.
    void OnStorePostProcSetup();

    // Refills both lists from the setups folders and selects the setups in use.
    void Refill();
    // The save buttons show their "modified" icons while their setup differs from the stored one.
    bool MeasModifiedShown() const { return m_bMeasModified; }
    bool PostProcModifiedShown() const { return m_bPostProcModified; }
    // The icon resources the three buttons show now.
    int MeasSaveIcon() const { return m_btnStoreMeas.GetIconId(); }
    int PostProcSaveIcon() const { return m_btnStorePostProc.GetIconId(); }
    int NewWindowIcon() const { return m_btnNewWindow.GetIconId(); }

    enum : int {
        ICON_SAVE_MEAS = 265, ICON_SAVE_POSTPROC = 266, ICON_MEAS_MODIFIED = 279, ICON_POSTPROC_MODIFIED = 278,
        ICON_NEW_WINDOW = 345,
    };

    bool OnInitDialogBar() override;
    void SetView(CView* view) override;
    void OnUpdateCmdUI(CCmdTarget* target, bool disableIfNoHandler) override;

protected:
    void OnMeasSetupSelected();
    void OnPostProcSetupSelected();
    void OnNewWindow();
    void OnMeasSetupsDialog();
    void OnPlotSetupsDialog();

private:
    bool window() const { return GetView() != nullptr; }
    SetupsFrame* m_pFrame = nullptr;
    bool m_bMeasModified = false;
    bool m_bPostProcModified = false;
    CString m_strShown;
    CIconButton m_btnStoreMeas, m_btnStorePostProc, m_btnNewWindow;
    DECLARE_MESSAGE_MAP()
};
