#include "dsp/MagnitudeArray.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void MagnitudeArray(const double* re, const double* im, double* out, std::size_t n)
{
    std::size_t k = 0;
#if defined(__SSE2__)
    // The scalar loop cannot use the vector root: the C library's sqrt keeps errno for negative
    // arguments, which a sum of squares never is.
    for (; k + 2 <= n; k += 2) {
        const __m128d a = _mm_loadu_pd(re + k);
        const __m128d b = _mm_loadu_pd(im + k);
        _mm_storeu_pd(out + k, _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(a, a), _mm_mul_pd(b, b))));
    }
#endif
    for (; k < n; ++k)
        out[k] = std::sqrt(re[k] * re[k] + im[k] * im[k]);
}
