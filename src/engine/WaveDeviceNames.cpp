/*
 * Looks up wave device names through the platform's device-capability query, for input or output
 * by id, and tests names by case-insensitive substring. The two private helpers do the query and
 * the public functions only pick the direction, so a failed query gives an empty name or false.
 */
#include "engine/WaveDeviceNames.h"

#include "platform/WaveDevices.h"
#include "platform/WaveHeader.h"

namespace {

CString nameOf(WaveDevices::Direction direction, int id)
{
    WaveDeviceCaps caps;
    // Any status other than MMSYSERR_NOERROR, such as a bad id, gives an empty name instead of
    // whatever caps holds.
    if (WaveDevices::GetDevCaps(direction, id, &caps) != MMSYSERR_NOERROR)
        return CString();
    return caps.name;
}

bool contains(WaveDevices::Direction direction, int id, const char* part)
{
    WaveDeviceCaps caps;
    if (WaveDevices::GetDevCaps(direction, id, &caps) != MMSYSERR_NOERROR)
        return false;
    // Only the name is lowered, so part must already be lower case: "usb" matches "USB Audio" but
    // "USB" matches nothing.
    CString lowered = caps.name;
    lowered.MakeLower();
    return lowered.Find(part) != -1;
}

}  // namespace

CString GetWaveInDeviceName(int deviceId)
{
    return nameOf(WaveDevices::Direction::Input, deviceId);
}

CString GetWaveOutDeviceName(int deviceId)
{
    return nameOf(WaveDevices::Direction::Output, deviceId);
}

bool IsSynchronisedCardName(const CString& name)
{
    static const char* const kCards[] = {"marc8", "siena", "carddeluxe", "delta-1010lt", "lynxtwo", "lynx l22",
                                         "virtual loopback"};
    CString lowered = name;
    lowered.MakeLower();
    // A name part found anywhere in the name counts.
    for (const char* card : kCards)
        if (lowered.Find(card) != -1)
            return true;
    return false;
}

bool WaveOutNameContains(int deviceId, const char* part)
{
    return contains(WaveDevices::Direction::Output, deviceId, part);
}

bool WaveInNameContains(int deviceId, const char* part)
{
    return contains(WaveDevices::Direction::Input, deviceId, part);
}
