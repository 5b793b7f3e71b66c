#pragma once
// What the "Setups" bar's store needs of the main frame, which is built in a library above this
// one: the main document's windows (found by title, activated, retitled), the measurement setup
// file, the setup in use, the status line and the levels window. The program adapts its main
// frame; tests fake it.
#include <memory>
#include <vector>

#include "platform/CString.h"

class CView;
class SetupWindow;

class SetupsFrame {
public:
    virtual ~SetupsFrame() = default;

    // The titles of the main document's plot windows, in view order.
    virtual std::vector<CString> WindowTitles() = 0;
    // `view` as a setup window (null when it is no plot window).
    virtual std::unique_ptr<SetupWindow> WindowOf(CView* view) = 0;
    // Activates the plot window titled `title` (case ignored); its view, or null when none is.
    virtual CView* ActivateViewByName(const CString& title) = 0;
    virtual void ActivateView(CView* view) = 0;
    // The main document retitles its windows after their setup names changed.
    virtual void UpdateWindowTitles() = 0;

    // Whether measurements are stored with the setup (the store dialog shows and sets it).
    virtual bool LinkMeasurementsOption() = 0;
    virtual void SetLinkMeasurementsOption(bool on) = 0;
    // The windows a later load of the setup opens, "|"-separated.
    virtual void SetStartupWindows(const CString& titles) = 0;
    // Writes the current measurement settings (the open settings sheet first); false when it
    // could not (the user was told).
    virtual bool WriteMeasSetupFile(const CString& path) = 0;
    virtual void SetCurrentMeasSetupName(const CString& name) = 0;
    virtual void ClearSetupModified() = 0;

    virtual void SetStatusText(const CString& text) = 0;
    // Closes the levels window; true when it was open.
    virtual bool CloseLevelsWindow() = 0;
    virtual void ShowLevelsWindow() = 0;
    // Loads the measurement setup a plot window names for its focus, as the window does when it
    // gets the focus: the window's own post-processing setup stays.
    virtual void ActivateMeasurementSetup(CView* view, const CString& name) { (void)view, (void)name; }
};
