/*
 * Fills out with log10 of in. Where the vector variants are available, a kernel chosen once from
 * the CPU's features handles whole groups of eight, four or two values, and the scalar log10
 * finishes the rest. Otherwise a scalar loop does all of it.
 */
#include "dsp/Log10Array.h"

#include <cmath>

#if defined(TAVELO_HAVE_MVEC)
#include <immintrin.h>

// The C library's vector variants (x86-64 vector function ABI): SSE2, AVX2 and AVX-512 lanes.
extern "C" __m128d _ZGVbN2v_log10(__m128d);
extern "C" __m256d _ZGVdN4v_log10(__m256d);
extern "C" __m512d _ZGVeN8v_log10(__m512d);

namespace {

__attribute__((target("avx512f"))) std::size_t Log10Avx512(const double* in, double* out, std::size_t n)
{
    std::size_t k = 0;
    for (; k + 8 <= n; k += 8)
        _mm512_storeu_pd(out + k, _ZGVeN8v_log10(_mm512_loadu_pd(in + k)));
    // Returns how many values were done, a multiple of 8 (n = 21 gives 16), so the caller's scalar
    // loop starts there.
    return k;
}

__attribute__((target("avx2"))) std::size_t Log10Avx2(const double* in, double* out, std::size_t n)
{
    std::size_t k = 0;
    for (; k + 4 <= n; k += 4)
        _mm256_storeu_pd(out + k, _ZGVdN4v_log10(_mm256_loadu_pd(in + k)));
    return k;
}

std::size_t Log10Sse2(const double* in, double* out, std::size_t n)
{
    std::size_t k = 0;
    for (; k + 2 <= n; k += 2)
        _mm_storeu_pd(out + k, _ZGVbN2v_log10(_mm_loadu_pd(in + k)));
    return k;
}

using Kernel = std::size_t (*)(const double*, double*, std::size_t);

Kernel ChooseKernel()
{
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f"))
        return Log10Avx512;
    if (__builtin_cpu_supports("avx2"))
        return Log10Avx2;
    return Log10Sse2;
}

}  // namespace

void Log10Array(const double* in, double* out, std::size_t n)
{
    // A function-local static: the CPU is probed once, on the first call, and that choice serves
    // every later call.
    static const Kernel kernel = ChooseKernel();
    std::size_t k = kernel(in, out, n);
    for (; k < n; ++k)
        out[k] = std::log10(in[k]);
}

#else

void Log10Array(const double* in, double* out, std::size_t n)
{
    for (std::size_t k = 0; k < n; ++k)
        out[k] = std::log10(in[k]);
}

#endif
