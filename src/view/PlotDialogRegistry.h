#pragma once
// The dialogs a plot window opens, by template id. The view cannot link the libraries that hold
// its dialogs (they sit beside it, not below), so each dialog library's runner is registered once
// by the program and the view asks for the template; a template without a runner is a dialog the
// program does not have, and the commands that open it are shown disabled.
#include <functional>

class CTaveloView;

class PlotDialogRegistry {
public:
    // The templates of the plot window's dialogs.
    enum : int {
        kPlotTypeRouting = 153,
        kAdvancedLayout = 166,
        kFreqDomainSettings = 175,
        kSmoothingSettings = 229,
        kOverlaySettings = 441,
        kRefreshCurves = 476,
        kTestOptions = 481,
        kHarmonicDistortionSettings = 485,
        kCalculationOptions = 329,
        kSpeechSettings = 418,
        kStrengthSettings = 210,
        kRoomAcResults = 130,
        kStandardToolbar = 415,
    };

    // Runs the dialog for the view; `instance` picks which of the view's records it edits (time
    // data: kind 0-3; time window: 0 general, 1 reference; smoothing: 0 response, 1 phase,
    // 2 group delay, 3 waterfall). Returns IDOK or IDCANCEL.
    using Runner = std::function<int(CTaveloView& view, int instance)>;

    // A later registration of the same template replaces the earlier one; an empty runner removes it.
    static void Register(int templateId, Runner runner);
    static bool Has(int templateId);
    // What the runner returned, or -1 when no runner is registered for the template.
    static int Run(CTaveloView& view, int templateId, int instance);
};
