#pragma once
// Which recording device records which channel pair: twelve entries (pair 0 = channels 1-2 ...
// pair 11 = channels 23-24), each a wave-in device id or -1 for "not used".
#include <array>

#include "platform/CString.h"

class CInputDeviceMap {
public:
    static constexpr int kPairs = 12;

    CInputDeviceMap() { ids_.fill(-1); }

    // -1 outside 0..11.
    int GetDeviceId(int pair) const;
    // False (nothing stored) outside 0..11.
    bool SetDeviceId(int pair, int deviceId);
    // The device's name, or "<NotUsed>" when the entry is -1 or the device cannot be queried.
    CString GetDeviceName(int pair) const;
    // Entries before the first -1 (0..12).
    int CountAssignedPairs() const;
    // False when a device id other than -1 occurs twice.
    bool HasNoDuplicates() const;

    // The dialog's Cancel puts back the copy taken when it opened.
    void TakeCopy() { copy_ = ids_; }
    void RestoreCopy() { ids_ = copy_; }

private:
    std::array<int, kPairs> ids_{};
    std::array<int, kPairs> copy_{};
};
