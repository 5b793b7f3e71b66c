/*
 * Keeps the wave-in device id of each of the twelve channel pairs, with -1 meaning unused. Range
 * checks keep out-of-range pairs away from the array, and the name lookup asks the platform for
 * the device's capabilities.
 */
#include "engine/CInputDeviceMap.h"

#include "engine/WaveDeviceNames.h"
#include "platform/WaveDevices.h"
#include "platform/WaveHeader.h"

int CInputDeviceMap::GetDeviceId(int pair) const
{
    return pair >= 0 && pair < kPairs ? ids_[static_cast<size_t>(pair)] : -1;
}

bool CInputDeviceMap::SetDeviceId(int pair, int deviceId)
{
    if (pair < 0 || pair >= kPairs)
        return false;
    ids_[static_cast<size_t>(pair)] = deviceId;
    return true;
}

CString CInputDeviceMap::GetDeviceName(int pair) const
{
    const int id = GetDeviceId(pair);
    WaveDeviceCaps caps;
    if (id == -1 || WaveDevices::GetDevCaps(WaveDevices::Direction::Input, id, &caps) != MMSYSERR_NOERROR)
        return CString("<NotUsed>");
    return caps.name;
}

int CInputDeviceMap::CountAssignedPairs() const
{
    int n = 0;
    // Counting stops at the first -1, so a gap hides later entries: ids 3, -1, 5 count as 1.
    while (n < kPairs && ids_[static_cast<size_t>(n)] != -1)
        ++n;
    return n;
}

bool CInputDeviceMap::HasNoDuplicates() const
{
    for (int i = 0; i < kPairs - 1; ++i) {
        if (ids_[static_cast<size_t>(i)] == -1)
            continue;
        for (int j = i + 1; j < kPairs; ++j)
            if (ids_[static_cast<size_t>(j)] == ids_[static_cast<size_t>(i)])
                return false;
    }
    return true;
}
