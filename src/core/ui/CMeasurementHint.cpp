/*
 * Gives CMeasurementHint its runtime class information, derived from CObject.
 */
#include "core/ui/CMeasurementHint.h"

IMPLEMENT_DYNAMIC(CMeasurementHint, CObject)
