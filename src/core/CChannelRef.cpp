/*
 * Orders channel references by measurement pointer and then channel number, and gives a channel's
 * title, or a placeholder when no measurement is set.
 */
#include "core/CChannelRef.h"

#include <functional>

#include "core/CMeasurement.h"

IMPLEMENT_DYNAMIC(CChannelRef, CObject)

bool CChannelRef::operator<(const CChannelRef& other) const
{
    if (measurement != other.measurement)
        return std::less<const CMeasurement*>()(measurement, other.measurement);
    return channel < other.channel;
}

CString CChannelRef::GetName() const
{
    return measurement ? measurement->GetChannelTitle(channel) : CString("<Unavailable>");
}
