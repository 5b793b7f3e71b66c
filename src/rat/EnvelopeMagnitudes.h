#pragma once
// Magnitudes of a few low bins of the discrete Fourier transform of an energy envelope.
//
// The modulation transfer function of a speech band needs |X(k)| at some thirty bins of an
// N-point transform of the squared band signal (N a power of two at or above the response
// length). The runtime's fft would return all N complex bins and use two more buffers while
// doing so; this keeps one real-to-complex buffer of N + 2 values, planned once and reused for
// every band.
#include <fftw3.h>

class EnvelopeMagnitudes {
public:
    explicit EnvelopeMagnitudes(long n);
    ~EnvelopeMagnitudes();
    EnvelopeMagnitudes(const EnvelopeMagnitudes&) = delete;
    EnvelopeMagnitudes& operator=(const EnvelopeMagnitudes&) = delete;

    long size() const { return n_; }
    // Transforms x[0 .. len-1] cut or padded with zeros to size() points (as fft(x, n)).
    void transform(const double* x, long len);
    // |X(bin)| of the last transform, bin 1-based (bin 1 is 0 Hz), 1 <= bin <= size().
    double magnitude(long bin) const;

private:
    long n_;
    double* buf_ = nullptr;
    fftw_plan plan_ = nullptr;
};
