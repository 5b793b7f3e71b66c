/*
 * Converts identifiers between their fields, the 16-byte little-endian file layout and the braced
 * hex text, and makes random ones. Create fills 16 bytes from /dev/urandom or std::random_device,
 * decodes them with FromBytes, then sets the version and variant bits. The OLE-style CoCreateGuid
 * and StringFromGUID2 wrap Create and ToString with integer results.
 */
#include "platform/GUID.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>

bool GUID::IsNull() const
{
    if (Data1 != 0 || Data2 != 0 || Data3 != 0)
        return false;
    for (uint8_t b : Data4)
        if (b != 0)
            return false;
    return true;
}

void GUID::ToBytes(uint8_t out[kBytes]) const
{
    // Least significant byte first: a Data1 of 0x12345678 gives the bytes 78 56 34 12.
    for (int k = 0; k < 4; ++k)
        out[k] = static_cast<uint8_t>(Data1 >> (8 * k));
    out[4] = static_cast<uint8_t>(Data2);
    out[5] = static_cast<uint8_t>(Data2 >> 8);
    out[6] = static_cast<uint8_t>(Data3);
    out[7] = static_cast<uint8_t>(Data3 >> 8);
    std::memcpy(out + 8, Data4.data(), 8);
}

GUID GUID::FromBytes(const uint8_t in[kBytes])
{
    GUID g;
    g.Data1 = static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 |
              static_cast<uint32_t>(in[2]) << 16 | static_cast<uint32_t>(in[3]) << 24;
    g.Data2 = static_cast<uint16_t>(in[4] | in[5] << 8);
    g.Data3 = static_cast<uint16_t>(in[6] | in[7] << 8);
    std::memcpy(g.Data4.data(), in + 8, 8);
    return g;
}

GUID GUID::Create()
{
    uint8_t b[kBytes] = {};
    bool filled = false;
    {
        std::ifstream urandom("/dev/urandom", std::ios::binary);
        // A short read or a missing device leaves filled false, and the zeroed buffer is then
        // overwritten below.
        if (urandom.read(reinterpret_cast<char*>(b), kBytes))
            filled = true;
    }
    if (!filled) {
        std::random_device rd;
        // Four draws of 32 bits cover the 16 bytes, each copied in the machine's byte order.
        for (int k = 0; k < kBytes; k += 4) {
            const uint32_t v = rd();
            std::memcpy(b + k, &v, 4);
        }
    }
    GUID g = FromBytes(b);
    g.Data3 = static_cast<uint16_t>((g.Data3 & 0x0FFF) | 0x4000);          // version 4
    g.Data4[0] = static_cast<uint8_t>((g.Data4[0] & 0x3F) | 0x80);          // RFC 4122 variant
    return g;
}

CString GUID::ToString() const
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(Data1), static_cast<unsigned>(Data2), static_cast<unsigned>(Data3),
                  Data4[0], Data4[1], Data4[2], Data4[3], Data4[4], Data4[5], Data4[6], Data4[7]);
    return CString(buf);
}

bool GUID::FromString(const char* text, GUID* out)
{
    if (!text || !out)
        return false;
    std::string s(text);
    // Braces are stripped only as a pair on a 38-character string; a single brace fails the length
    // check.
    if (s.size() == 38 && s.front() == '{' && s.back() == '}')
        s = s.substr(1, 36);
    if (s.size() != 36)
        return false;
    std::string hex;
    for (size_t k = 0; k < s.size(); ++k) {
        // Dashes must sit at 8, 13, 18 and 23, the 8-4-4-4-12 grouping; the 32 hex digits are
        // collected without them, so the offsets passed to val count digits only.
        const bool dash = k == 8 || k == 13 || k == 18 || k == 23;
        if (dash) {
            if (s[k] != '-')
                return false;
        } else {
            if (!std::isxdigit(static_cast<unsigned char>(s[k])))
                return false;
            hex += s[k];
        }
    }
    auto val = [&](size_t at, size_t n) { return std::stoul(hex.substr(at, n), nullptr, 16); };
    GUID g;
    g.Data1 = static_cast<uint32_t>(val(0, 8));
    g.Data2 = static_cast<uint16_t>(val(8, 4));
    g.Data3 = static_cast<uint16_t>(val(12, 4));
    for (size_t k = 0; k < 8; ++k)
        g.Data4[k] = static_cast<uint8_t>(val(16 + 2 * k, 2));
    *out = g;
    return true;
}

int CoCreateGuid(GUID* guid)
{
    if (!guid)
        return -1;
    *guid = GUID::Create();
    return 0;
}

int StringFromGUID2(const GUID& guid, char* buf, int cch)
{
    const CString s = guid.ToString();
    // The text is 38 characters, so a cch below 39 returns 0 and leaves buf unwritten.
    if (!buf || cch < s.GetLength() + 1)
        return 0;
    std::memcpy(buf, s.c_str(), static_cast<size_t>(s.GetLength()) + 1);
    return s.GetLength() + 1;
}
