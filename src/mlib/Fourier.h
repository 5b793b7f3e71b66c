#pragma once
// Discrete Fourier transforms of M<double> over FFTW3.
//
// A matrix is transformed column by column; a row vector is transformed along its length and
// stays a row. fft is unscaled, ifft scales by 1/n. With a length n the data are cut to n
// points or padded with zeros. As for the operators, a result whose imaginary parts are all
// exactly zero comes back real (fft([1 1]) is real; ifft of a spectrum is in general complex,
// since rounding leaves tiny imaginary parts: use ifftReal when the signal is known to be real).
//
// Plans are made once per (length, kind) with FFTW_ESTIMATE, so a new length never stalls,
// and are reused from any thread. Real transforms run in place in the result's own storage,
// so a transform of real data needs no memory beyond its input and result.
#include <mutex>

#include "mlib/M.h"

namespace mlib {

M<double> fft(const M<double>& x);
// n: the number of points (a positive integer); the empty matrix means length(x).
M<double> fft(const M<double>& x, const M<double>& n);
M<double> ifft(const M<double>& x);
M<double> ifft(const M<double>& x, const M<double>& n);

// real(ifft(x, n)) for any x, computed by one complex-to-real transform of half the length:
// the cheap inverse for spectra of real signals. Always real.
M<double> ifftReal(const M<double>& x);
M<double> ifftReal(const M<double>& x, const M<double>& n);

// In-place real transforms of n points with the cached plans, for callers that manage their own
// buffers: buf is 64-byte aligned and holds n + 2 doubles. fftRealInPlace turns n samples into
// the n / 2 + 1 complex bins (interleaved re, im) of the unscaled forward transform;
// ifftRealInPlace turns those bins (the imaginary parts of DC and Nyquist ignored) into n
// samples, unscaled (n times the inverse). Both overwrite their input. With threads > 1 a
// long transform is spread over up to that many threads, started and joined inside the call
// (the result may differ from the one-thread plan's in the last bits).
void fftRealInPlace(double* buf, int n, int threads = 1);
void ifftRealInPlace(double* buf, int n, int threads = 1);
// The unscaled backward complex transform of n points in place, with the cached plan: buf is
// 64-byte aligned and holds the n values interleaved (re, im), 2n doubles; they become n times
// the inverse. One thread: for callers that run many short transforms on their own threads.
void ifftComplexInPlace(double* buf, int n);

// FFTW's planner (plan creation and destruction, wisdom import and export) is not thread-safe.
// Every planner call in the program, ours and the FFT engine's, holds this lock. It is
// recursive, so code holding it may still call the transforms above.
std::recursive_mutex& fftPlannerMutex();

// Holds the planner lock for a caller that needs it now (a transform, a plan for a run). While
// it waits it is counted: background planning (the FFT engine's tuning and measuring, which
// hold the lock for seconds per plan) steps aside between its plans until nobody waits, so a
// caller waits for one plan at most, never for a whole tuning.
class FftPlannerLock {
public:
    FftPlannerLock();
    ~FftPlannerLock();
    FftPlannerLock(const FftPlannerLock&) = delete;
    FftPlannerLock& operator=(const FftPlannerLock&) = delete;
};

// How many callers wait for the planner lock now.
int fftPlannerWaiters();

// Drops the cached plans, so that the next transforms are planned again: call after importing
// wisdom to have it used, and before fftw_cleanup(), which invalidates every plan. Transforms
// running in other threads keep their plans until they end.
void fftForgetPlans();

}  // namespace mlib
