#pragma once
// Measurement identifiers: all zero bytes mean "none". (ClearGuid lives with the channel record.)
#include "platform/GUID.h"

// True when any of the 16 bytes is not zero.
bool IsGuidSet(const GUID& id);
