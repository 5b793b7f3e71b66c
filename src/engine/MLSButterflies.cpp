/*
 * Walsh-Hadamard butterflies on float arrays, done in place with GCC four-float vectors.
 * WalshHadamardStages fuses stages 0 and 1 with lane shuffles inside each group of four, runs
 * scalar passes for any other stage below 2, and then covers the rest in vector passes of three,
 * two or one stages. WalshHadamardBlock runs the low twelve stages one 4096-value sub-block at a
 * time before the high stages over the whole block. WalshHadamard8 and GatherWithStages01 give the
 * transform plan a strided eight-row step and a gather fused with the first two stages. The vector
 * paths need n, and every half-width from stage 2 on, to be multiples of four.
 */
#include "engine/MLSButterflies.h"

#include <cstring>

namespace {

// Four floats; unaligned access, the compiler splits it into what the target offers. Adding and
// subtracting lane by lane rounds exactly as the scalar operations do.
typedef float V4 __attribute__((vector_size(16), aligned(4), may_alias));

// The type's aligned(4) and may_alias attributes let any float address be read as four lanes.
inline V4 load(const float* p)
{
    return *reinterpret_cast<const V4*>(p);
}

inline void store(float* p, V4 v)
{
    *reinterpret_cast<V4*>(p) = v;
}

// Scalar passes for half-widths below four.
void radix2Scalar(float* w, size_t n, size_t h)
{
    // Used only for h of 1 or 2, where a four-lane vector would straddle two butterflies.
    for (size_t x = 0; x < n; x += 2 * h)
        for (size_t j = 0; j < h; ++j) {
            const float a = w[x + j], b = w[x + j + h];
            w[x + j] = a + b;
            w[x + j + h] = a - b;
        }
}

// Stages 0 and 1 inside one group of four values, by lane shuffles. Multiplying by -1 flips the
// sign exactly, and a + (-b) is a - b.
inline V4 stages01Of(V4 v)
{
    const V4 sign0 = {1.0f, -1.0f, 1.0f, -1.0f};
    const V4 sign1 = {1.0f, 1.0f, -1.0f, -1.0f};
    typedef int I4 __attribute__((vector_size(16)));
    // For v = {a, b, c, d}, y = {a+b, a-b, c+d, c-d}, and the result is {a+b+c+d, a-b+c-d,
    // a+b-c-d, a-b-c+d}: stage 0 pairs lanes differing in bit 0, stage 1 lanes differing in bit 1.
    const V4 y = __builtin_shuffle(v, I4{0, 0, 2, 2}) + __builtin_shuffle(v, I4{1, 1, 3, 3}) * sign0;
    return __builtin_shuffle(y, I4{0, 1, 0, 1}) + __builtin_shuffle(y, I4{2, 3, 2, 3}) * sign1;
}

void stages01(float* w, size_t n)
{
    for (size_t x = 0; x < n; x += 4)
        store(w + x, stages01Of(load(w + x)));
}

// One, two or three stages of half-width h >= 4 (radix 2, 4, 8), four values at a time.
void radix2(float* w, size_t n, size_t h)
{
    for (size_t x = 0; x < n; x += 2 * h) {
        float* p0 = w + x;
        float* p1 = p0 + h;
        // j steps by four, so h must be a multiple of four, which holds from stage 2 on.
        for (size_t j = 0; j < h; j += 4) {
            const V4 a = load(p0 + j), b = load(p1 + j);
            store(p0 + j, a + b);
            store(p1 + j, a - b);
        }
    }
}

void radix4(float* w, size_t n, size_t h)
{
    for (size_t x = 0; x < n; x += 4 * h) {
        float* p0 = w + x;
        float* p1 = p0 + h;
        float* p2 = p1 + h;
        float* p3 = p2 + h;
        for (size_t j = 0; j < h; j += 4) {
            const V4 x0 = load(p0 + j), x1 = load(p1 + j), x2 = load(p2 + j), x3 = load(p3 + j);
            // Stage s pairs p0 with p1 and p2 with p3, then stage s+1 pairs p0 with p2 and p1 with
            // p3.
            const V4 a0 = x0 + x1, a1 = x0 - x1, a2 = x2 + x3, a3 = x2 - x3;
            store(p0 + j, a0 + a2);
            store(p1 + j, a1 + a3);
            store(p2 + j, a0 - a2);
            store(p3 + j, a1 - a3);
        }
    }
}

// Three stages on four lanes of eight rows: all eight are read before any is written, so the
// output may be the input.
__attribute__((always_inline)) inline void step8(const float* i0, const float* i1, const float* i2,
                                                 const float* i3, const float* i4, const float* i5,
                                                 const float* i6, const float* i7, float* o0, float* o1,
                                                 float* o2, float* o3, float* o4, float* o5, float* o6,
                                                 float* o7)
{
    const V4 x0 = load(i0), x1 = load(i1), x2 = load(i2), x3 = load(i3);
    const V4 x4 = load(i4), x5 = load(i5), x6 = load(i6), x7 = load(i7);
    // Stage s pairs adjacent rows, stage s+1 rows two apart, and the stores do stage s+2 on rows
    // four apart.
    const V4 a0 = x0 + x1, a1 = x0 - x1, a2 = x2 + x3, a3 = x2 - x3;
    const V4 a4 = x4 + x5, a5 = x4 - x5, a6 = x6 + x7, a7 = x6 - x7;
    const V4 b0 = a0 + a2, b2 = a0 - a2, b1 = a1 + a3, b3 = a1 - a3;
    const V4 b4 = a4 + a6, b6 = a4 - a6, b5 = a5 + a7, b7 = a5 - a7;
    store(o0, b0 + b4);
    store(o1, b1 + b5);
    store(o2, b2 + b6);
    store(o3, b3 + b7);
    store(o4, b0 - b4);
    store(o5, b1 - b5);
    store(o6, b2 - b6);
    store(o7, b3 - b7);
}

// Three stages over eight rows at any strides, from one place to another.
void radix8Rows(const float* in, size_t is, float* out, size_t os, size_t width)
{
    const float* const i0 = in;
    const float* const i1 = i0 + is;
    const float* const i2 = i1 + is;
    const float* const i3 = i2 + is;
    const float* const i4 = i3 + is;
    const float* const i5 = i4 + is;
    const float* const i6 = i5 + is;
    const float* const i7 = i6 + is;
    float* const o0 = out;
    float* const o1 = o0 + os;
    float* const o2 = o1 + os;
    float* const o3 = o2 + os;
    float* const o4 = o3 + os;
    float* const o5 = o4 + os;
    float* const o6 = o5 + os;
    float* const o7 = o6 + os;
    // width must be a multiple of four; the rows may overlap the input only when os equals is.
    for (size_t j = 0; j < width; j += 4) {
        step8(i0 + j, i1 + j, i2 + j, i3 + j, i4 + j, i5 + j, i6 + j, i7 + j,
              o0 + j, o1 + j, o2 + j, o3 + j, o4 + j, o5 + j, o6 + j, o7 + j);
    }
}

void radix8(float* w, size_t n, size_t h)
{
    for (size_t x = 0; x < n; x += 8 * h) {
        float* p0 = w + x;
        float* p1 = p0 + h;
        float* p2 = p1 + h;
        float* p3 = p2 + h;
        float* p4 = p3 + h;
        float* p5 = p4 + h;
        float* p6 = p5 + h;
        float* p7 = p6 + h;
        for (size_t j = 0; j < h; j += 4) {
            step8(p0 + j, p1 + j, p2 + j, p3 + j, p4 + j, p5 + j, p6 + j, p7 + j,
                  p0 + j, p1 + j, p2 + j, p3 + j, p4 + j, p5 + j, p6 + j, p7 + j);
        }
    }
}

}  // namespace

void WalshHadamardStages(float* w, size_t n, int first, int last)
{
    int s = first;
    // The fused shuffle pass applies only when stage 0 starts the range, at least two stages run
    // and a whole group of four exists.
    if (s == 0 && last >= 2 && n >= 4) {
        stages01(w, n);
        s = 2;
    }
    for (; s < last && s < 2; ++s)
        radix2Scalar(w, n, size_t{1} << s);
    // Greedy choice: stages 2..11 (ten left) run as radix 8, 8 and 8, then one radix-2 pass.
    while (s < last) {
        const size_t h = size_t{1} << s;
        const int left = last - s;
        if (left >= 3) {
            radix8(w, n, h);
            s += 3;
        } else if (left == 2) {
            radix4(w, n, h);
            s += 2;
        } else {
            radix2(w, n, h);
            s += 1;
        }
    }
}

void WalshHadamardBlock(float* w, int order)
{
    // 2^12 floats are 16 KB, small enough for a first-level cache.
    constexpr int kL1Order = 12;
    if (order <= kL1Order) {
        WalshHadamardStages(w, size_t{1} << order, 0, order);
        return;
    }
    const size_t n = size_t{1} << order;
    const size_t sub = size_t{1} << kL1Order;
    // Stages below 12 pair only indices inside one 4096-value sub-block, so doing them sub-block
    // by sub-block gives the same result as whole passes.
    for (size_t base = 0; base < n; base += sub)
        WalshHadamardStages(w + base, sub, 0, kL1Order);
    WalshHadamardStages(w, n, kL1Order, order);
}

void WalshHadamard8(const float* in, size_t inStride, float* out, size_t outStride, size_t width)
{
    radix8Rows(in, inStride, out, outStride, width);
}

void GatherWithStages01(float* w, const float* from, const uint16_t* index, size_t n)
{
    // n must be a multiple of four; this is one gather pass plus stages 0 and 1, with no
    // intermediate store.
    for (size_t x = 0; x < n; x += 4) {
        const V4 v = {from[index[x]], from[index[x + 1]], from[index[x + 2]], from[index[x + 3]]};
        store(w + x, stages01Of(v));
    }
}
