#pragma once
// Identifiers in the Windows GUID byte layout, as measurement files store them: 16 bytes, Data1
// as a little-endian u32, Data2 and Data3 as little-endian u16, then Data4 as 8 bytes.
#include <array>
#include <cstdint>

#include "platform/CString.h"

struct GUID {
    uint32_t Data1 = 0;
    uint16_t Data2 = 0;
    uint16_t Data3 = 0;
    std::array<uint8_t, 8> Data4{};

    static constexpr int kBytes = 16;

    bool IsNull() const;
    // The 16 bytes of the file layout.
    void ToBytes(uint8_t out[kBytes]) const;
    static GUID FromBytes(const uint8_t in[kBytes]);

    // A new random identifier (version 4, RFC 4122 variant).
    static GUID Create();

    // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hex, 38 characters.
    CString ToString() const;
    // Accepts the text form with or without braces, any letter case; false (and *out untouched)
    // when the text is not a GUID.
    static bool FromString(const char* text, GUID* out);

    friend bool operator==(const GUID& a, const GUID& b)
    {
        return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 && a.Data4 == b.Data4;
    }
    friend bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }
};

// The OLE calls the system's code makes. CoCreateGuid gives 0 (S_OK) on success.
// StringFromGUID2 writes the text form and its terminating zero into buf and returns the number
// of characters written including the zero (39), or 0 when cch is too small.
int CoCreateGuid(GUID* guid);
int StringFromGUID2(const GUID& guid, char* buf, int cch);
