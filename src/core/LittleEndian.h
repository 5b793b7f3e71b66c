#pragma once
// Little-endian field access for the program's binary files, independent of the host's byte
// order. Every record is written field by field through these, never by copying a struct.
#include <bit>
#include <cstdint>
#include <cstring>

namespace le {

inline void PutU16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void PutU32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void PutU64(uint8_t* p, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void PutI32(uint8_t* p, int32_t v) { PutU32(p, static_cast<uint32_t>(v)); }
inline void PutF32(uint8_t* p, float v) { PutU32(p, std::bit_cast<uint32_t>(v)); }
inline void PutF64(uint8_t* p, double v) { PutU64(p, std::bit_cast<uint64_t>(v)); }

inline uint16_t GetU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t GetU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline uint64_t GetU64(const uint8_t* p)
{
    return static_cast<uint64_t>(GetU32(p)) | (static_cast<uint64_t>(GetU32(p + 4)) << 32);
}
inline int32_t GetI32(const uint8_t* p) { return static_cast<int32_t>(GetU32(p)); }
inline float GetF32(const uint8_t* p) { return std::bit_cast<float>(GetU32(p)); }
inline double GetF64(const uint8_t* p) { return std::bit_cast<double>(GetU64(p)); }

// Arrays of 32-bit floats (the samples of measurement files): a plain copy on a little-endian
// host, byte by byte elsewhere.
inline void PutF32Array(uint8_t* out, const float* v, size_t n)
{
    if constexpr (std::endian::native == std::endian::little) {
        if (n)
            std::memcpy(out, v, n * 4);
    } else {
        for (size_t i = 0; i < n; ++i)
            PutF32(out + 4 * i, v[i]);
    }
}
inline void GetF32Array(float* out, const uint8_t* in, size_t n)
{
    if constexpr (std::endian::native == std::endian::little) {
        if (n)
            std::memcpy(out, in, n * 4);
    } else {
        for (size_t i = 0; i < n; ++i)
            out[i] = GetF32(in + 4 * i);
    }
}
// In place: floats just read from a file as raw bytes.
inline void FixF32ArrayInPlace(float* v, size_t n)
{
    if constexpr (std::endian::native != std::endian::little) {
        for (size_t i = 0; i < n; ++i)
            v[i] = GetF32(reinterpret_cast<const uint8_t*>(v + i));
    } else {
        (void)v;
        (void)n;
    }
}

}  // namespace le
