/*
 * Tests an identifier for any non-zero byte by copying its bytes into an array.
 */
#include "core/ui/IdentifierHelpers.h"

bool IsGuidSet(const GUID& id)
{
    uint8_t bytes[GUID::kBytes];
    id.ToBytes(bytes);
    for (uint8_t b : bytes)
        if (b != 0)
            return true;
    return false;
}
