/*
 * Fills combo boxes with one item per measurement channel, each carrying a heap-allocated channel
 * reference as item data, and maps the selection back to that reference for routing to a view's
 * plot. Filling frees the previous references first, so the combo owns them until it is refilled
 * or freed.
 */
#include "core/ui/MeasurementCombo.h"

#include "core/CMeasurement.h"
#include "core/ui/CTaveloDoc.h"
#include "core/ui/ComboUtilities.h"
#include "core/ui/PlotViewCalls.h"
#include "framework/CComboBox.h"

void FreeMeasurementComboItems(CComboBox* combo)
{
    if (!combo)
        return;
    for (int i = 0; i < combo->GetCount(); ++i) {
        // Item data is zeroed after the delete, so a second free or a later lookup sees null
        // rather than a freed pointer.
        delete reinterpret_cast<CChannelRef*>(combo->GetItemData(i));
        combo->SetItemData(i, 0);
    }
}

int FillMeasurementCombo(CComboBox* combo, CTaveloDoc* document)
{
    if (!combo)
        return 0;
    FreeMeasurementComboItems(combo);
    combo->ResetContent();
    if (!document || document->GetMeasurements().empty())
        return 0;
    for (CMeasurement* m : document->GetMeasurements())
        for (int c = m->GetChannelCount() - 1; c >= 0; --c) {
            const int at = combo->InsertString(0, m->GetChannelTitle(c).c_str());
            combo->SetItemData(at, reinterpret_cast<std::uintptr_t>(new CChannelRef(m, c)));
        }
    return 1;
}

int SelectMeasurementInCombo(CComboBox* combo, CMeasurement* measurement, int channel)
{
    if (!combo)
        return 1;
    int found = -1;
    if (measurement)
        for (int i = 0; i < combo->GetCount(); ++i) {
            const auto* ref = reinterpret_cast<const CChannelRef*>(combo->GetItemData(i));
            // The loop does not stop at a match, so the last matching item wins; found stays -1
            // when nothing matches, which clears the selection.
            if (ref && ref->measurement == measurement && ref->channel == channel)
                found = i;
        }
    combo->SetCurSel(found);
    return 1;
}

CChannelRef* GetSelectedMeasurementItem(CComboBox* combo)
{
    if (!combo || combo->GetCount() == 0)
        return nullptr;
    const int sel = combo->GetCurSel();
    return reinterpret_cast<CChannelRef*>(combo->GetItemData(sel < 0 ? 0 : sel));
}

void FillMainDocChannelCombo(CComboBox* combo, CTaveloDoc* document, PlotViewCalls* view, int curve)
{
    FillMeasurementCombo(combo, document);
    if (!combo)
        return;
    combo->SetDroppedWidth(GetComboMaxTextWidth(combo));
    if (view) {
        const CChannelRef ref = view->GetPlotChannel(curve);
        SelectMeasurementInCombo(combo, ref.measurement, ref.channel);
    }
}

bool ApplyMeasurementComboSelection(CComboBox* combo, PlotViewCalls* view, int plot, bool redraw)
{
    const CChannelRef* ref = GetSelectedMeasurementItem(combo);
    return ref && view && view->RouteChannel(plot, *ref, redraw);
}
