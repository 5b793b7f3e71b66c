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
#include <algorithm>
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

    // run() over two columns at once, x1[k] and x2[k] for k = 0..n-1 (forwards), calling
    // sink(y1, y2) per sample: two independent recursions in one loop, which the processor
    // overlaps, with the results of two runs bit for bit.
    template <class Sink>
    void runPair(const double* x1, const double* x2, long n, double dc, long npad, Sink&& sink) const;

    // Sum of the squared output of run() for the samples first..last (1-based, inclusive; no
    // samples when last < first) of the column `col` (a pointer to its first sample).
    double energy(const double* col, long first, long last, double dc, long npad) const;

    // energy() of two windows (of the same or another column) at once, into e1 and e2: the two
    // recursions overlap, with the results of two calls bit for bit.
    void energyPair(const double* col1, long first1, long last1, const double* col2, long first2, long last2,
                    double dc, long npad, double& e1, double& e2) const;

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
    template <int N, class SinkA, class SinkB>
    void runPairFixed(const double* x1, long n1, const double* x2, long n2, double dc, long npad, SinkA& sink1,
                      SinkB& sink2) const;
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

template <int N, class SinkA, class SinkB>
void ResponseBandFilter::runPairFixed(const double* x1, long n1, const double* x2, long n2, double dc, long npad,
                                      SinkA& sink1, SinkB& sink2) const
{
    double b[N + 1], a[N + 1];
    for (int j = 0; j <= N; ++j) {
        b[j] = b_[j];
        a[j] = a_[j];
    }
    double z1[N + 1] = {}, z2[N + 1] = {};
    // The same steps as runDirect's, for each column.
    auto step = [&](double* z, double xk) {
        const double yk = b[0] * xk + z[0];
        for (int j = 0; j < N; ++j)
            z[j] = b[j + 1] * xk + z[j + 1] - a[j + 1] * yk;
        return yk;
    };
    const long common = std::min(n1, n2);
    for (long k = 0; k < common; ++k) {
        const double y1 = step(z1, x1[k] - dc);
        const double y2 = step(z2, x2[k] - dc);
        sink1(y1);
        sink2(y2);
    }
    // Then each column's own rest: its samples, then its zeros, side by side while both last.
    const long t1 = n1 + npad, t2 = n2 + npad;
    const long both = std::min(t1, t2);
    for (long k = common; k < both; ++k) {
        const double y1 = step(z1, k < n1 ? x1[k] - dc : 0.0);
        const double y2 = step(z2, k < n2 ? x2[k] - dc : 0.0);
        sink1(y1);
        sink2(y2);
    }
    for (long k = both; k < t1; ++k)
        sink1(step(z1, k < n1 ? x1[k] - dc : 0.0));
    for (long k = both; k < t2; ++k)
        sink2(step(z2, k < n2 ? x2[k] - dc : 0.0));
}

template <class Sink>
void ResponseBandFilter::runPair(const double* x1, const double* x2, long n, double dc, long npad, Sink&& sink) const
{
    if (n < 0)
        n = 0;
    if (npad < 0)
        npad = 0;
    if (order_ == 6) {
        // Both outputs of a sample are ready together; the sink takes them as a pair.
        double pending = 0.0;
        auto first = [&pending](double v) { pending = v; };
        auto second = [&pending, &sink](double v) { sink(pending, v); };
        runPairFixed<6>(x1, n, x2, n, dc, npad, first, second);
        return;
    }
    std::vector<double> y1, y2;
    y1.reserve(static_cast<size_t>(n + npad));
    run(x1, n, 1, dc, npad, [&y1](double v) { y1.push_back(v); });
    run(x2, n, 1, dc, npad, [&y2](double v) { y2.push_back(v); });
    for (size_t k = 0; k < y1.size(); ++k)
        sink(y1[k], y2[k]);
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
