#pragma once
// The measurement panel: ten toggle buttons, each able to hold a frozen measurement (a snapshot
// file in the panel folder) that one click shows in or removes from the plots. The measurements,
// plots and document live above this library, so the frame answers the bar's questions and does
// the plotting through the calls below; the bar keeps the buttons, the captions and the files.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "core/CMeasPanelSettings.h"
#include "framework/CColorButton.h"
#include "framework/CDialogBar.h"

class CMeasPanelBar : public CDialogBar {
public:
    enum : int {
        IDD = 546, IDC_OPTIONS = 1773, IDC_REMOVE = 1768,
    };
    // The toggle buttons in button order 0 to 9, and the colour strip under each.
    static const int kButtonIds[CMeasPanelSettings::kButtons];
    static const int kStripIds[CMeasPanelSettings::kButtons];

    CMeasPanelBar();
    ~CMeasPanelBar() override;

    // ---- what the frame answers and does ----------------------------------------------------------
    // The active plot's measurement has channel data.
    std::function<bool()> hasActiveMeasurement;
    // Snapshot number of the active plot's measurement (-1 none).
    std::function<int()> activeSnapshotNumber;
    std::function<CString()> activeChannelTitle;
    // Snapshot numbers of the measurements drawn in the active window.
    std::function<std::vector<int>()> plottedSnapshots;
    // Saves the active measurement to path; with replot the windows draw it tagged n, else it is
    // only tagged n. False when the file could not be written.
    std::function<bool(const CString& path, int n, bool replot)> saveActive;
    // Opens a measurement file into the document, tagged n, as the active measurement.
    std::function<bool(const CString& path, int n)> loadTagged;
    // Re-plots the measurement tagged n in the windows; false when none in memory carries n.
    std::function<bool(int n)> showSnapshot;
    // Removes the curves of the measurements tagged n from the windows.
    std::function<void(int n)> removeSnapshotCurves;
    // Every measurement tagged n gets -1.
    std::function<void(int n)> untag;
    std::function<bool()> measuring;
    // Titles and plots of every window brought up to date.
    std::function<void()> updateAll;
    // The active window's overlay option: 1 on, 0 off, -1 without a window. A click works with it
    // off (the window's own curves give way, snapshots stay) and puts it back afterwards.
    std::function<int()> overlayOption;
    std::function<void(bool on)> setOverlayOption;
    // Colour of entry n of the active window's curve style table (snapshot n draws with n + 6);
    // unset or false when no window is open.
    std::function<bool(int entry, COLORREF& color)> curveStyleColor;
    // The active window's curve style editor (from the options dialog).
    std::function<void()> editCurveStyles;
    // Plots left without curves start their curve styles from the first again.
    std::function<void()> restartEmptyPlotStyles;

    CMeasPanelSettings& Settings() { return *m_pSettings; }
    const CMeasPanelSettings& Settings() const { return *m_pSettings; }

    // Flips button n (0..9) and handles it as a click (Ctrl+1 ... Ctrl+0).
    void ToggleButton(int n);
    // Freezes the active measurement on button n (Ctrl+Alt+1 ... Ctrl+Alt+0, a click on an empty
    // button); true when a snapshot was made.
    bool AssignMeasurement(int n);
    void OnPanelButton(int n);
    // Removes every button's snapshot from the buttons (the files and measurements stay).
    void ClearButtons();

    void UpdateCaptions();
    void UpdateButtonStates();
    // Each held button's strip in the colour its snapshot's curves are drawn with; the strips of
    // empty buttons in the desktop's button colours.
    void UpdateButtonColors();
    CColorButton& Strip(int n) { return m_strips[static_cast<size_t>(n)]; }
    // The snapshot folder, once it can be read and written: until then the user is told and
    // given the options to choose another.
    CString AccessibleFolder();
    bool IsPressed(int n) const;
    bool IsButtonEnabled(int n) const;

    bool OnInitDialogBar();
    bool Create(CFrameWnd* frame, int templateId, unsigned style, int barId) override;
    void OnUpdateCmdUI(CCmdTarget* target, bool disableIfNoHandler) override;

protected:
    void OnButton0();
    void OnButton1();
    void OnButton2();
    void OnButton3();
    void OnButton4();
    void OnButton5();
    void OnButton6();
    void OnButton7();
    void OnButton8();
    void OnButton9();
    void OnOptions();
    void OnRemoveMeasurements();

private:
    bool saveSnapshot(int n, bool replot);
    bool loadSnapshot(int n, const CString& fileName);
    void setPressed(int n, bool pressed);
    // Lets go of button n's snapshot: its curves leave the windows, its measurements lose the
    // tag, the button its file.
    void releaseSnapshot(int n);
    std::unique_ptr<CMeasPanelSettings> m_pSettings;
    std::array<CColorButton, CMeasPanelSettings::kButtons> m_strips;
    DECLARE_MESSAGE_MAP()
};
