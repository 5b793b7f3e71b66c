/*
 * Holds one in-place FFTW real-to-complex plan over a single buffer. transform copies and
 * zero-pads the input and runs the plan; magnitude reads one bin from the interleaved complex
 * output.
 */
#include "rat/EnvelopeMagnitudes.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <string>

#include "mlib/Fourier.h"
#include "mlib/MatrixError.h"

EnvelopeMagnitudes::EnvelopeMagnitudes(long n) : n_(n)
{
    if (n < 1 || n > (1L << 30))
        mlib::error("racpar: invalid transform length " + std::to_string(n));
    // An in-place r2c transform writes n/2 + 1 complex values, so the buffer needs 2·(n/2 + 1)
    // doubles, for example 10 for n = 8.
    const size_t doubles = 2 * (static_cast<size_t>(n) / 2 + 1);
    buf_ = fftw_alloc_real(doubles);
    if (!buf_)
        mlib::error("racpar: out of memory for the modulation transform");
    // The FFTW planner is not thread-safe, so planning and plan destruction take the shared lock.
    mlib::FftPlannerLock guard;
    plan_ = fftw_plan_dft_r2c_1d(static_cast<int>(n), buf_, reinterpret_cast<fftw_complex*>(buf_),
                                 FFTW_ESTIMATE);
    if (!plan_) {
        // Freed here because a throwing constructor never reaches the destructor.
        fftw_free(buf_);
        buf_ = nullptr;
        mlib::error("racpar: the modulation transform could not be planned");
    }
}

EnvelopeMagnitudes::~EnvelopeMagnitudes()
{
    if (plan_) {
        mlib::FftPlannerLock guard;
        fftw_destroy_plan(plan_);
    }
    fftw_free(buf_);
}

void EnvelopeMagnitudes::transform(const double* x, long len)
{
    if (len > n_)
        len = n_;
    if (len < 0)
        len = 0;
    if (len > 0)
        std::memcpy(buf_, x, static_cast<size_t>(len) * sizeof(double));
    // The previous output overwrote the whole buffer, so everything past len, padding slots
    // included, is cleared each call.
    std::memset(buf_ + len, 0, (2 * (static_cast<size_t>(n_) / 2 + 1) - static_cast<size_t>(len)) * sizeof(double));
    fftw_execute(plan_);
}

double EnvelopeMagnitudes::magnitude(long bin) const
{
    if (bin < 1 || bin > n_)
        mlib::error("index (" + std::to_string(bin) + "): out of bound " + std::to_string(n_));
    long k = bin - 1;
    // For example, with n = 8, bin 7 gives k = 6, which is read as k = 2.
    if (k > n_ / 2)
        k = n_ - k;   // a real signal's spectrum is conjugate-symmetric
    const double re = buf_[2 * k], im = buf_[2 * k + 1];
    return std::hypot(re, im);
}
