/*
 * Shows the no-measurement message box unless the channel's measurement holds only zeros.
 */
#include "plot/NoMeasurementMessage.h"

#include "core/CMeasurement.h"
#include "platform/PromptService.h"

void ShowNoMeasurement(const CMeasurement* measurement, int channel)
{
    if (measurement && measurement->HoldsOnlyZeros(channel))
        return;
    AfxMessageBox("Could not find any measurement.");
}
