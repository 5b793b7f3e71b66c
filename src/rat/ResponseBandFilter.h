#pragma once
// One band filter of the room-acoustic filter bank, run straight over the samples of a response.
//
// The parameter computation filters many stretches of the same response (the whole response
// per band, early and late windows, direct sound), each from rest and followed by a run of
// zeros so that the filter rings out. Cutting each stretch into a padded copy first would copy
// the response again and again (134 MB per copy of a 16.7 M-sample channel), so this filter
// reads the stretch where it lies, subtracts the response's DC offset on the way in and hands
// each output sample to the caller. The arithmetic is the runtime's filter (direct form II
// transposed, coefficients normalised by a(1)), so results equal filter(b, a, [x - dc; zeros]).
#include <type_traits>
#include <vector>

#include "mlib/M.h"

class ResponseBandFilter {
public:
    // Row `row` (1-based) of the coefficient tables b and a (one band per row).
    ResponseBandFilter(const mlib::M<double>& b, const mlib::M<double>& a, int row);

    // Filters x[0], x[stride], ... (n samples) minus dc, then npad zeros, from a zero state, and
    // calls sink(y) for every output sample in order. A negative stride runs backwards.
    template <class Sink>
    void run(const double* x, long n, long stride, double dc, long npad, Sink&& sink) const;

    // Sum of the squared output of run() for the samples first..last (1-based, inclusive; no
    // samples when last < first) of the column `col` (a pointer to its first sample).
    double energy(const double* col, long first, long last, double dc, long npad) const;

    // Writes run()'s output for samples first..last of col, then npad zeros, to y (which holds
    // last - first + 1 + npad values, or npad when last < first).
    void filterInto(const double* col, long first, long last, double dc, long npad, double* y) const;

    int order() const { return order_; }

private:
    // The recursion over n samples minus dc, then npad zeros, from the delays z. With the order
    // a compile-time constant the delays stay in registers.
    template <class Order, class Sink>
    static void runDirect(Order order, const double* b, const double* a, double* z, const double* x, long n,
                          long stride, double dc, long npad, Sink& sink);
    template <int N, class Sink>
    void runFixed(const double* x, long n, long stride, double dc, long npad, Sink& sink) const;
    template <class Sink>
    void runAny(const double* x, long n, long stride, double dc, long npad, Sink& sink) const;

    int order_ = 0;
    std::vector<double> b_;   // normalised by a(1), both order_ + 1 long
    std::vector<double> a_;
};

template <class Order, class Sink>
[[gnu::always_inline]] inline void ResponseBandFilter::runDirect(Order order, const double* b, const double* a, double* z,
                                                                 const double* x, long n, long stride, double dc,
                                                                 long npad, Sink& sink)
{
    auto step = [&](double xk) {
        const double yk = b[0] * xk + z[0];
        for (int j = 0; j < order; ++j)
            z[j] = b[j + 1] * xk + z[j + 1] - a[j + 1] * yk;
        return yk;
    };
    for (long k = 0; k < n; ++k, x += stride)
        sink(step(*x - dc));
    for (long k = 0; k < npad; ++k)
        sink(step(0.0));
}

template <int N, class Sink>
void ResponseBandFilter::runFixed(const double* x, long n, long stride, double dc, long npad, Sink& sink) const
{
    double b[N + 1], a[N + 1];
    for (int j = 0; j <= N; ++j) {
        b[j] = b_[j];
        a[j] = a_[j];
    }
    double z[N + 1] = {};
    runDirect(std::integral_constant<int, N>(), b, a, z, x, n, stride, dc, npad, sink);
}

template <class Sink>
void ResponseBandFilter::runAny(const double* x, long n, long stride, double dc, long npad, Sink& sink) const
{
    std::vector<double> z(static_cast<size_t>(order_) + 1, 0.0);
    runDirect(order_, b_.data(), a_.data(), z.data(), x, n, stride, dc, npad, sink);
}

template <class Sink>
void ResponseBandFilter::run(const double* x, long n, long stride, double dc, long npad, Sink&& sink) const
{
    if (n < 0)
        n = 0;
    if (npad < 0)
        npad = 0;
    // The bank's filters have order 6 (order 4 padded with zeros after a redesign); fixed
    // orders keep the state in registers on the per-sample path.
    switch (order_) {
    case 0: runFixed<0>(x, n, stride, dc, npad, sink); break;
    case 2: runFixed<2>(x, n, stride, dc, npad, sink); break;
    case 4: runFixed<4>(x, n, stride, dc, npad, sink); break;
    case 6: runFixed<6>(x, n, stride, dc, npad, sink); break;
    case 8: runFixed<8>(x, n, stride, dc, npad, sink); break;
    default: runAny(x, n, stride, dc, npad, sink); break;
    }
}
