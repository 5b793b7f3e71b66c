/*
 * Holds the option in one file-level flag, false until Set changes it.
 */
#include "view/SetupMeasurementsLink.h"

namespace {
bool g_on = false;
}

bool SetupMeasurementsLink::IsOn() { return g_on; }

void SetupMeasurementsLink::Set(bool on) { g_on = on; }
