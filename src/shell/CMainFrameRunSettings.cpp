// What a run takes from the current plot view and the saving defaults: the engine and the
// settings sheet link no view, so the frame hands these values over before every start.
#include "core/CSavingDefaults.h"
#include "core/ui/CTaveloDoc.h"
#include "engine/CMeasurementSettings.h"
#include "engine/CSoundCardSetup.h"
#include "engine/MeasSheetRules.h"
#include "setups/CMeasSequencer.h"
#include "shell/CMainFrame.h"
#include "shell/CTaveloApp.h"
#include "view/CTaveloView.h"

void CMainFrame::FillViewRunSettings()
{
    CMeasurementSettings& s = CMeasurementSettings::Current();
    CTaveloApp* app = CTaveloApp::Get();
    auto* view = app ? dynamic_cast<CTaveloView*>(app->GetActiveView()) : nullptr;
    if (view) {
        const PlotViewSettings& v = view->m_settings;
        s.speedOfSound = static_cast<float>(v.timeData[0].speedOfSoundInMeterPerSec);
        s.startThresholdDb = SheetNumber(v.calculation.searchAboveLevelDB);
        const TimeWindowSettings& w = v.freqDomain.timeWindow;
        s.timeWindowLength = w.windowUpperLimitSamples - w.windowLowerLimitSamples + 1;
    }
    // The records are named after the document the run measures into.
    CTaveloDoc* document = CMeasSequencer::GetTargetDocument();
    if (!document && view)
        document = dynamic_cast<CTaveloDoc*>(view->GetDocument());
    if (document)
        s.measurementTitle = document->GetFileNameManager().title;
    if (const CSavingDefaults* defaults = GetSavingDefaults())
        for (size_t c = 0; c < s.savingDefaultsComments.size(); ++c)
            s.savingDefaultsComments[c] = defaults->comments.GetCommentString(static_cast<int>(c));
}
