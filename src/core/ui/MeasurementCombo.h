#pragma once
// Combo boxes listing the channels of the document's measurements (newest measurement first, its
// channels in order). Each item carries its channel reference, owned by the list: refilling or
// FreeMeasurementComboItems releases them.
#include "core/CChannelRef.h"

class CComboBox;
class CTaveloDoc;
class PlotViewCalls;

// 1 when the document holds a measurement, else 0 (also for none).
int FillMeasurementCombo(CComboBox* combo, CTaveloDoc* document);
// Selects the last item of that measurement and channel; none when nothing matches. Always 1.
int SelectMeasurementInCombo(CComboBox* combo, CMeasurement* measurement, int channel);
// The reference of the selected item (item 0 when none is selected); null for an empty list.
CChannelRef* GetSelectedMeasurementItem(CComboBox* combo);
void FreeMeasurementComboItems(CComboBox* combo);
// Fills the combo from the document, widens its drop-down to the widest item and selects the
// channel the view shows for the curve.
void FillMainDocChannelCombo(CComboBox* combo, CTaveloDoc* document, PlotViewCalls* view, int curve);
// Routes the selected channel to a plot of the view; see PlotViewCalls::RouteChannel.
bool ApplyMeasurementComboSelection(CComboBox* combo, PlotViewCalls* view, int plot, bool redraw);
