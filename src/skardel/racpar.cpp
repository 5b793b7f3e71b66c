#include "skardel/racpar.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "mlib/Filter.h"
#include "mlib/MatrixError.h"
#include "mlib/Runtime.h"
#include "mlib/WorkerPool.h"
#include "skardel/SpeechIndex.h"
#include "skardel/decay.h"
#include "skardel/dectime.h"
#include "skardel/desoctfb.h"
#include "skardel/findstart.h"
#include "skardel/par2txt.h"

namespace skardel {

using mlib::M;

namespace {

constexpr double ZEROP = 0.1;     // s of zeros behind every window, for the filter's ringing
constexpr double FRAC = 1.0;      // octave bands
constexpr double FB_ORDER = 6.0;
constexpr double FC_ALL[] = {62.5, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
constexpr double DIRSW = 0.005;   // direct sound window
constexpr double ETS = 0.05;      // early window of D50
constexpr double ETM = 0.08;      // early window of C80 and LF, start of the late windows
constexpr double STLF = 0.005;    // start of the early lateral window
constexpr double DTST = 0.01;     // direct window of ST1
constexpr double ETST = 0.02;     // early window of ST1, start ...
constexpr double LTST = 0.1;      // ... and end

// Turns the runtime's warnings off for the computation and restores them when it ends, however
// it ends. The state is the process's: calls from several host threads at once share one quiet
// period, from the first call's start to the last one's end.
class WarningsOff {
public:
    WarningsOff()
    {
        std::lock_guard<std::mutex> g(mutex());
        if (depth()++ == 0) {
            wasOn() = mlib::warningsEnabled();
            mlib::warning("off");
        }
    }
    ~WarningsOff()
    {
        std::lock_guard<std::mutex> g(mutex());
        if (--depth() == 0 && wasOn())
            mlib::warning("on");
    }
    WarningsOff(const WarningsOff&) = delete;
    WarningsOff& operator=(const WarningsOff&) = delete;

private:
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static int& depth()
    {
        static int d = 0;
        return d;
    }
    static bool& wasOn()
    {
        static bool on = false;
        return on;
    }
};

// What one band contributes to the table; NaN where the band has no value.
struct BandResult {
    double rest = mlib::NaN, restt = mlib::NaN, Etot = mlib::NaN;
    double DR1 = mlib::NaN, E10 = mlib::NaN, T30 = mlib::NaN, Tu = mlib::NaN, Tc = mlib::NaN;
    M<double> mtfRow;   // the band's modulation transfer row, when it is a speech band
    double Edir = mlib::NaN, Eearlys = mlib::NaN, Eearlym = mlib::NaN, Elatem = mlib::NaN;
    double restl = mlib::NaN, DR2 = mlib::NaN, Eearlylateralm = mlib::NaN, Elatelateralm = mlib::NaN;
    double Edirst = mlib::NaN, Eearlyst = mlib::NaN;
    bool evaluated = false;   // the main column's decay was found
};

std::atomic<int> g_maxThreads{0};

// Threads for the bands' items besides the calling thread: at most the cores and the items in
// all, and only as many extra items in flight as fit into 256 MB or twice the response,
// whichever is more.
int bandThreads(int items, double perItemBytes, double responseBytes)
{
    return mlib::WorkerPool::threadsFor(items, perItemBytes, 2.0 * responseBytes, g_maxThreads.load()) - 1;
}

// A time in seconds as a whole number of samples (halves away from zero).
long samples(double seconds, double fs)
{
    const double n = std::round(seconds * fs);
    if (!(n >= 0.0 && n <= INT_MAX / 4))
        mlib::error("racpar: the sampling rate is out of range");
    return static_cast<long>(n);
}

// Samples from..to (1-based) of x followed by pad zeros, as a column; a range that leaves x
// is the runtime's index error.
M<double> padded(const M<double>& x, long from, long to, long pad, double scale = 1.0,
                 const double* weight = nullptr)
{
    const long n = x.numel();
    const long len = to >= from ? to - from + 1 : 0;
    if (len > 0 && (from < 1 || to > n))
        mlib::throwIndexError(from < 1 ? from : to, n);
    M<double> w(static_cast<int>(len + pad), 1);
    const double* src = x.re() + (from - 1);
    double* dst = w.re();
    for (long k = 0; k < len; ++k)
        dst[k] = weight ? scale * src[k] * weight[k] : src[k];
    return w;
}

// Energy of a band-filtered window.
double bandEnergy(const M<double>& b, const M<double>& a, const M<double>& window)
{
    return mlib::filterEnergy(b, a, window.re(), static_cast<size_t>(window.numel()), 0);
}

// Energy of the band-filtered samples from..to (1-based) of x followed by pad zeros: what
// bandEnergy gives for that padded window, without a copy of it. These windows reach to the
// truncation point, nearly the whole response, in every band.
double bandEnergy(const M<double>& b, const M<double>& a, const M<double>& x, long from, long to, long pad)
{
    const long n = x.numel();
    const long len = to >= from ? to - from + 1 : 0;
    if (len > 0 && (from < 1 || to > n))
        mlib::throwIndexError(from < 1 ? from : to, n);
    return mlib::filterEnergy(b, a, len > 0 ? x.re() + (from - 1) : nullptr, static_cast<size_t>(len),
                              static_cast<size_t>(pad));
}

// The band-filtered column, squared in place: energy per sample.
M<double> bandEnvelope(const M<double>& b, const M<double>& a, const M<double>& x)
{
    M<double> y = mlib::filter(b, a, x);
    double* p = y.re();
    for (int k = 0; k < y.numel(); ++k)
        p[k] *= p[k];
    return y;
}

// Column c of r, copied whole: the general indexing resolves every row on its own, which on a
// response of millions of samples costs more than the copy.
M<double> column(const M<double>& r, int c)
{
    M<double> col(r.rows(), 1);
    const size_t n = static_cast<size_t>(r.rows());
    std::copy(r.re() + (c - 1) * n, r.re() + c * n, col.re());
    return col;
}

M<double> nanRow(int n) { return M<double>(1, n, mlib::NaN); }

double K10log(double x) { return 10.0 * std::log10(x); }

}  // namespace

void racparSetMaxThreads(int threads)
{
    g_maxThreads = std::max(0, threads);
}

M<double> racpar(const M<double>& r, const M<double>& fs, const M<double>& option, const M<double>& deccomp,
                 const M<double>& temp, const M<double>& rtlimits, const M<double>& irname, const M<double>& outfile)
{
    // Only option 2 reads column 2; a missing one is the computation's error, raised in order.
    M<double> col2 = r.cols() >= 2 && option.scalar() == 2.0 ? column(r, 2) : M<double>();
    return racparColumns(r.cols() >= 1 ? column(r, 1) : M<double>(), std::move(col2), fs, option, deccomp, temp,
                         rtlimits, irname, outfile, r.cols());
}

M<double> racparColumns(M<double>&& col1In, M<double>&& col2In, const M<double>& fs, const M<double>& option,
                        const M<double>& deccomp, const M<double>& temp, const M<double>& rtlimits,
                        const M<double>& irname, const M<double>& outfile, int columns)
{
    MLIB_FUNCTION("RoomAC_DLL/Skardel/racpar");
    WarningsOff quiet;
    if (columns < 0)
        columns = col2In.isempty() ? 1 : 2;

    const double rate = fs.scalar();
    const double opt = option.scalar();
    const bool lateral = opt == 2.0;
    const bool iacc = opt == 3.0 || opt == 4.0;
    const bool stage = opt == 5.0;
    const bool rtuser = !rtlimits.isempty();
    if (!(rate > 0.0) || !std::isfinite(rate))
        mlib::error("racpar: the sampling rate must be positive");
    if (rtuser && rtlimits.numel() != 2)
        mlib::error("racpar: the user decay-time range needs two levels");
    if (columns < (lateral ? 2 : 1) || (lateral && col2In.rows() != col1In.rows()))
        mlib::error("racpar: the response matrix has too few columns");

    // Bands whose upper edge would reach the Nyquist frequency are dropped.
    const double fmax = (rate / 2.0) / std::pow(2.0, FRAC / 2.0);
    std::vector<double> fcKept;
    for (double f : FC_ALL)
        if (f < fmax)
            fcKept.push_back(f);
    const int nb = static_cast<int>(fcKept.size());
    if (nb == 0)
        mlib::error("racpar: the sampling rate is too low for any octave band");
    const M<double> FC = M<double>::fromRow(fcKept);

    M<double> a;
    const M<double> b = desoctfb(fs, FC, M<double>(FRAC), M<double>(FB_ORDER), a);
    const long zeropi = samples(ZEROP, rate);

    M<M<double>> labels(1, 0);
    auto addLabel = [&labels](const char* text) { labels.br(labels.numel() + 1) = mlib::TM(text); };
    for (const char* l : {"r(m)", "F(Hz)", "SNR(dB)", "E10(s)", "T30(s)"})
        addLabel(l);
    if (rtuser)
        addLabel("Tu(s)");
    for (const char* l : {"Tc(ms)", "C80(dB)", "D50(%)", "G(dB)"})
        addLabel(l);

    const long n = col1In.rows();
    const M<double> col1 = std::move(col1In);
    const M<double> firstM = findstart(col1);
    if (std::isnan(firstM.scalar()))
        mlib::error("Could not detect start of impulse response.");
    const long first = static_cast<long>(firstM.scalar());

    const M<double> init = nanRow(nb);
    M<double> rest = init, restt = init, Etot = init, E10 = init, T30 = init, Tu = init, Tc = init;
    M<double> Eearlys = init, Eearlym = init, Elatem = init, Edir = init;
    M<double> Eearlylateralm = init, Elatelateralm = init, restl = init, IACC = init;
    M<double> Edirst = init, Eearlyst = init;
    M<double> DR = (lateral || iacc) ? M<double>(2, nb, mlib::NaN) : init;

    // Direct sound, scaled to 10 m by the distance it travelled, under the falling half of a
    // Hamming window.
    const long Nw = samples(DIRSW, rate);
    const double C = 343.4 + 0.6 * (temp.scalar() - 20.0);
    const double srdist = C * static_cast<double>(first - 1) / rate;
    std::vector<double> w(static_cast<size_t>(Nw + 1));
    for (long k = Nw; k <= 2 * Nw; ++k)
        w[k - Nw] = 0.54 - 0.46 * std::cos(mlib::pi * static_cast<double>(k) / static_cast<double>(Nw));
    const M<double> rdir = padded(col1, first, first + Nw, zeropi, srdist / 10.0, w.data());

    const long etsi = samples(ETS, rate), etmi = samples(ETM, rate);
    const M<double> rearlys = padded(col1, first, first + etsi, zeropi);
    const M<double> rearlym = padded(col1, first, first + etmi, zeropi);

    M<double> col2, rearlyl, rdirst, rearlyst;
    if (lateral) {
        for (const char* l : {"LF", "LG(dB)"})
            addLabel(l);
        col2 = std::move(col2In);
        rearlyl = padded(col2, first + samples(STLF, rate), first + etmi, zeropi);
    }
    if (iacc)
        addLabel("IACC");
    if (stage) {
        addLabel("ST1(dB)");
        rdirst = padded(col1, first, first + samples(DTST, rate), zeropi);
        rearlyst = padded(col1, first + samples(ETST, rate), first + samples(LTST, rate), zeropi);
    }

    SpeechIndex sti(FC, n, rate);

    M<double> from, to;
    if (rtuser) {
        from = M<double>::fromCol({0.0, -5.0, rtlimits(1)});
        to = M<double>::fromCol({-10.0, -mlib::Inf, rtlimits(2)});
    } else {
        from = M<double>::fromCol({0.0, -5.0});
        to = M<double>::fromCol({-10.0, -mlib::Inf});
    }

    // The bands are independent, and within a band the figure-of-eight column is independent of
    // the main one: each is computed from the inputs above into its own results, on a few
    // threads when there are cores to spare, and stored here in band order. Two items per band
    // keep the cores busy to the end where nine bands alone would leave one band running on its
    // own after the others.
    auto computeBand = [&](int band, BandResult& res) {
        const M<double> bb = b(band, mlib::c_p);
        const M<double> ab = a(band, mlib::c_p);
        // The envelope is read for the truncation, the centre time and the speech index, then
        // becomes the decay curve in its own storage: a band holds one response-long buffer
        // per channel.
        M<double> rf1 = bandEnvelope(bb, ab, col1);
        const bool lfflag = FC(band) < 125.0;
        const DecayLimits lim = decayLimits(rf1, rate, deccomp.scalar(), firstM.scalar(), lfflag);
        res.rest = lim.rest;
        res.restt = lim.restt;
        if (std::isnan(lim.limit))
            return;
        res.evaluated = true;
        const long limit = static_cast<long>(lim.limit);

        // First moment of the envelope, in samples times energy from the start.
        double moment = 0.0;
        for (long k = 0; k <= limit - first; ++k)
            moment += static_cast<double>(k) * rf1.re()[first - 1 + k];
        res.Tc = moment;

        if (sti.usesBand(band))
            res.mtfRow = sti.bandRow(band, rf1.re() + (first - 1), limit - first + 1);

        double etot = mlib::NaN;
        const M<double> curve = decayCurveInPlace(std::move(rf1), firstM.scalar(), lim, etot);
        res.Etot = etot;
        res.DR1 = curve(curve.numel());
        const M<double> T = dectime(curve, fs, from, to);
        res.E10 = T(1);
        res.T30 = T(2);
        if (rtuser)
            res.Tu = T(3);

        res.Edir = bandEnergy(bb, ab, rdir);
        res.Eearlys = bandEnergy(bb, ab, rearlys);
        res.Eearlym = bandEnergy(bb, ab, rearlym);
        res.Elatem = bandEnergy(bb, ab, col1, first + etmi + 1, limit, zeropi);

        if (stage) {
            res.Edirst = bandEnergy(bb, ab, rdirst);
            res.Eearlyst = bandEnergy(bb, ab, rearlyst);
        }
    };
    // The figure-of-eight column of a band, into the band's lateral results only. They count
    // only where the main column's decay was evaluated, which the merge below sees.
    auto computeLateral = [&](int band, BandResult& res) {
        const M<double> bb = b(band, mlib::c_p);
        const M<double> ab = a(band, mlib::c_p);
        M<double> rf2 = bandEnvelope(bb, ab, col2);
        const DecayLimits liml = decayLimits(rf2, rate, deccomp.scalar(), firstM.scalar(), FC(band) < 125.0);
        res.restl = liml.rest;
        if (!std::isnan(liml.limit)) {
            // Only the curve's end enters the table.
            res.DR2 = decayCurveEnd(rf2, firstM.scalar(), liml);
            res.Eearlylateralm = bandEnergy(bb, ab, rearlyl);
            res.Elatelateralm = bandEnergy(bb, ab, col2, first + etmi + 1, static_cast<long>(liml.limit), zeropi);
        }
    };

    std::vector<BandResult> results(static_cast<size_t>(nb));
    {
        // Items 0 .. nb-1 are the bands' main columns, the longer work, taken first; then the
        // figure-of-eight columns. Each writes its own members of its band's results.
        const int items = lateral ? 2 * nb : nb;
        auto run = [&](int item) {
            BandResult& res = results[static_cast<size_t>(item % nb)];
            if (item < nb)
                computeBand(item + 1, res);
            else
                computeLateral(item - nb + 1, res);
        };
        // Each item in flight holds one envelope and, for the speech index, its spectrum.
        const double perItem =
            8.0 * (static_cast<double>(n) + (sti.active() ? static_cast<double>(sti.fftLength()) : 0.0));
        mlib::WorkerPool pool(items, bandThreads(items, perItem, static_cast<double>(n) * columns * 8.0),
                              [&](int item, int) { run(item); });
        for (int item = 0; item < items; ++item)
            if (!pool.take(item))
                run(item);
    }
    for (int band = 1; band <= nb; ++band) {
        BandResult& res = results[static_cast<size_t>(band - 1)];
        if (!res.evaluated)   // the band is skipped whole: its lateral values stay NaN as well
            res.restl = res.DR2 = res.Eearlylateralm = res.Elatelateralm = mlib::NaN;
        rest(band) = res.rest;
        restt(band) = res.restt;
        Etot(band) = res.Etot;
        DR(1, band) = res.DR1;
        E10(band) = res.E10;
        T30(band) = res.T30;
        Tu(band) = res.Tu;
        Tc(band) = res.Tc;
        sti.setRow(band, res.mtfRow);
        Edir(band) = res.Edir;
        Eearlys(band) = res.Eearlys;
        Eearlym(band) = res.Eearlym;
        Elatem(band) = res.Elatem;
        restl(band) = res.restl;
        if (DR.rows() == 2)
            DR(2, band) = res.DR2;
        Eearlylateralm(band) = res.Eearlylateralm;
        Elatelateralm(band) = res.Elatelateralm;
        Edirst(band) = res.Edirst;
        Eearlyst(band) = res.Eearlyst;
    }

    M<double> C80 = init, D50 = init, G = init, LF = init, LG = init, ST1 = init;
    for (int k = 1; k <= DR.numel(); ++k)
        DR(k) = -DR(k);
    for (int k = 1; k <= nb; ++k) {
        Tc(k) = 1000.0 * (Tc(k) / rate + restt(k)) / Etot(k);
        C80(k) = K10log(Eearlym(k) / (Elatem(k) + rest(k)));
        D50(k) = 100.0 * Eearlys(k) / Etot(k);
        const double Gref = K10log(Edir(k));
        G(k) = K10log(Etot(k)) - Gref;
        LF(k) = Eearlylateralm(k) / Eearlym(k);
        LG(k) = K10log(Elatelateralm(k) + restl(k)) - Gref;
        ST1(k) = K10log(Eearlyst(k) / Edirst(k));
    }

    M<double> Fround = FC;   // 62.5 Hz is listed as 63
    for (int k = 1; k <= nb; ++k)
        Fround(k) = std::round(FC(k));
    std::vector<M<double>> values = {M<double>(srdist), Fround, DR, E10, T30};
    if (rtuser)
        values.push_back(Tu);
    for (const M<double>* v : {&Tc, &C80, &D50, &G})
        values.push_back(*v);
    if (lateral) {
        values.push_back(LF);
        values.push_back(LG);
    }
    if (iacc)
        values.push_back(IACC);
    if (stage)
        values.push_back(ST1);
    if (sti.active()) {
        addLabel("STI");
        values.push_back(M<double>(sti.index()));
    }

    M<M<double>> pars(2, labels.numel());
    for (int k = 1; k <= labels.numel(); ++k) {
        pars(1, k) = labels(k);
        pars(2, k) = std::move(values[static_cast<size_t>(k - 1)]);
    }

    const M<double> file = outfile.isempty() ? mlib::TM("rap.txt") : outfile;
    return par2txt(pars, fs, irname, file);
}

}  // namespace skardel
