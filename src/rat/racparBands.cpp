#include "rat/racparBands.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <cmath>
#include <string>
#include <vector>

#include "mlib/Text.h"
#include "mlib/WorkerPool.h"
#include "rat/ResponseBandFilter.h"
#include "rat/calciacc.h"
#include "rat/decay.h"
#include "rat/dectime.h"
#include "rat/findsnr.h"

using mlib::M;
using mlib::NaN;

namespace {

constexpr double NWIN = 0.1;   // fraction of a band taken as its noise window

double maxSkippingNaN(double a, double b)
{
    if (std::isnan(a))
        return b;
    if (std::isnan(b))
        return a;
    return std::max(a, b);
}

double lastValue(const M<double>& d)
{
    return d.numel() > 0 ? d(d.numel()) : NaN;
}

// The largest decay limits a band found (NaN where none); merged over the bands afterwards so
// that bands may run on several threads.
struct BandMaxima {
    double limit = NaN;
    double limitl = NaN;
    double limit2 = NaN;
};

struct Band {
    RacparState& s;
    int band;
    ResponseBandFilter filt;
    const double* col1;
    const double* col2;
    long first;
    EnvelopeMagnitudes* spectrum;   // this thread's modulation transform
    BandMaxima& maxima;

    // Energy of the band-filtered window first..last of a column (with its zero padding).
    double energy(const double* col, double from, double to) const
    {
        return filt.energy(col, static_cast<long>(from), static_cast<long>(to), s.DCcomp, s.zeropi);
    }

    // A two-column interaural window: Niacctau zero rows, column 1 from f1 and column 2 from f2,
    // n samples each, then zeropi zero rows, both filtered.
    M<double> iaccWindow(long f1, long f2, long n) const
    {
        if (n < 0)
            n = 0;
        const long pre = s.Niacctau;
        const long rows = pre + n + s.zeropi;
        M<double> w(static_cast<int>(rows), 2);
        filt.filterInto(col1, f1, f1 + n - 1, s.DCcomp, s.zeropi, w.re() + pre);
        filt.filterInto(col2, f2, f2 + n - 1, s.DCcomp, s.zeropi, w.re() + rows + pre);
        return w;
    }
};

// The envelopes of a band, kept by each thread from band to band: every band writes them whole,
// and fresh buffers of a response's length would be mapped and cleared by the system each time.
struct Envelopes {
    M<double> rf1, rf2;
};

// m as an n x 1 column, its old values left where it already is one.
void column(M<double>& m, long n)
{
    if (m.rows() != n || m.cols() != 1)
        m = M<double>(static_cast<int>(n), 1);
}

// The band-filtered response of column `col` (whole length), squared.
void filteredEnergy(const RacparState& s, const ResponseBandFilter& filt, const double* col, M<double>& rf)
{
    column(rf, s.ir_length);
    double* y = rf.re();
    filt.run(col, s.ir_length, 1, s.DCcomp, 0, [&y](double v) {
        *y++ = v * v;
    });
}

// Third octaves: column 1 turned round in time and padded, filtered, turned round again, so
// that the filter's ringing lies before the response; zeropi samples longer than the response.
void filteredEnergyBackwards(const RacparState& s, const ResponseBandFilter& filt, const double* col, M<double>& rf)
{
    column(rf, s.bir_length);
    double* y = rf.re() + s.bir_length;
    const double* lastSample = s.ir_length > 0 ? col + s.ir_length - 1 : col;
    filt.run(lastSample, s.ir_length, -1, s.DCcomp, s.zeropi, [&y](double v) {
        *--y = v * v;
    });
}

// Steps 7 to 13 for a band whose primary decay ends at `limit`.
void bandParameters(Band& bd, M<double>& rf1, M<double>& rf2, const M<double>& d, double limit, bool lfflag)
{
    RacparState& s = bd.s;
    const int band = bd.band;
    const double first = static_cast<double>(bd.first);

    // 7. Decay times.
    if (s.sflags.decays) {
        M<double> corr;
        const M<double> T = dectime(d, M<double>(s.fs), s.rtlimits.get(1, mlib::c_p), s.rtlimits.get(2, mlib::c_p), corr);
        s.E10(band) = T(1);
        s.T30(band) = T(2);
        s.corr30(band) = corr(2);
        s.Tu(band) = T(3);
        s.corru(band) = corr(3);
    }

    // 8. Early and late energies, each window filtered afresh from the response.
    if (s.sflags.energies) {
        s.Eearlys(band) = bd.energy(bd.col1, first, first + s.tlims.etsi);
        s.Eearlym(1, band) = bd.energy(bd.col1, first, first + s.tlims.etmi);
        s.Eearlym(2, band) = bd.energy(bd.col1, first, first + s.tlims.etmi2);
        double late1 = 0, late2 = 0;   // both late windows in one pass
        bd.filt.energyPair(bd.col1, static_cast<long>(first + s.tlims.etmi + 1), static_cast<long>(limit), bd.col1,
                           static_cast<long>(first + s.tlims.etmi2 + 1), static_cast<long>(limit), s.DCcomp, s.zeropi,
                           late1, late2);
        s.Elatem(1, band) = late1;
        s.Elatem(2, band) = late2;
        // First moment of the energy envelope, time in samples from the start.
        double tc = 0;
        const double* e = rf1.re();
        for (long k = bd.first; k <= static_cast<long>(limit); ++k)
            tc += static_cast<double>(k - bd.first) * e[k - 1];
        s.Tc(band) = tc;
    }

    // 9. Modulation transfer of a speech band: the spectrum of its energy envelope,
    // interpolated between the bins around each modulation frequency, over its value at 0 Hz.
    if (s.sflags.sti && s.fcSTIi.numel() > 0) {
        bool speechBand = false;
        for (int k = 1; k <= s.fcSTIi.numel(); ++k)
            speechBand = speechBand || s.fcSTIi(k) == band;
        if (speechBand) {
            EnvelopeMagnitudes& X = *bd.spectrum;
            if (s.mtfnoisecorrflag)
                X.transform(rf1.re(), rf1.numel());
            else
                X.transform(rf1.re() + bd.first - 1, static_cast<long>(limit) - bd.first + 1);
            const double m0 = X.magnitude(1);
            const int row = band - static_cast<int>(s.fcSTIi(1)) + 1;
            for (int i = 1; i <= s.FMin.numel(); ++i) {
                const long bin = static_cast<long>(s.FMin(i));
                const double m1 = X.magnitude(bin), m2 = X.magnitude(bin + 1);
                s.MTF(row, i) = ((m2 - m1) * s.dFMs(i) + m1) / m0;
            }
            if (s.sflags.rasti && s.fcRASTIi.numel() > 0 && band == s.fcRASTIi(1)) {
                for (int i = 1; i <= s.FMR2in.numel(); ++i) {
                    const long bin = static_cast<long>(s.FMR2in(i));
                    const double m1 = X.magnitude(bin), m2 = X.magnitude(bin + 1);
                    s.MTFR(i) = ((m2 - m1) * s.dFMr(i) + m1) / m0;
                }
            }
        }
    }

    // 10. Strength reference: the windowed direct sound at 10 m.
    if (s.sflags.strength && s.dirwindowing) {
        double e = 0;
        bd.filt.run(s.rdir.data(), static_cast<long>(s.rdir.size()), 1, 0.0, s.zeropi, [&e](double v) {
            e += v * v;
        });
        s.Edir(band) = e;
    }

    const M<double> fsM(s.fs), decopt(s.deccomp), firstM(first), lf(lfflag ? 1.0 : 0.0), margin(s.noisemargin);

    // 11. Lateral energies of the figure-of-eight channel.
    if (s.sflags.lateral) {
        M<double> limitl, restl;
        const M<double> dl = decay(rf2, fsM, decopt, firstM, lf, margin, limitl, restl);
        s.restl(band) = restl.isempty() ? NaN : restl(1);
        const double ll = limitl.isempty() ? NaN : limitl(1);
        if (!std::isnan(ll)) {
            bd.maxima.limitl = ll;
            s.DR(2, band) = lastValue(dl);
            const long a = bd.first + s.tlims.stlfi, e = bd.first + s.tlims.etlfi;
            const long n = (e >= a ? e - a + 1 : 0) + s.zeropi;
            std::vector<double> y1(static_cast<size_t>(n)), y2(static_cast<size_t>(n));
            bd.filt.filterInto(bd.col1, a, e, s.DCcomp, s.zeropi, y1.data());
            bd.filt.filterInto(bd.col2, a, e, s.DCcomp, s.zeropi, y2.data());
            double e8 = 0, ec = 0;
            for (long k = 0; k < n; ++k) {
                e8 += y2[k] * y2[k];
                ec += std::abs(y1[k] * y2[k]);
            }
            s.Eearlylateralm(band) = e8;
            s.Eearlylateralcm(band) = ec;
            if (s.earlymforlateral)
                s.Eearlymforlateral(band) = bd.energy(bd.col1, first, first + s.tlims.etlfi);
            s.Elatelateralm(band) = bd.energy(bd.col2, first + s.tlims.ltlgi + 1, ll);
        }
    }

    // 12. Interaural cross-correlation of the two ears.
    if (s.sflags.iacc) {
        M<double> limit2, rest2;
        const M<double> d2 = decay(rf2, fsM, decopt, firstM, lf, margin, limit2, rest2);
        s.rest2(band) = rest2.isempty() ? NaN : rest2(1);
        const double l2 = limit2.isempty() ? NaN : limit2(1);
        if (!std::isnan(l2)) {
            bd.maxima.limit2 = l2;
            s.DR(2, band) = lastValue(d2);
            // The envelopes are done with; the windows below may be as long as the response.
            rf1.clear();
            rf2.clear();
            const long iacclimit =
                static_cast<long>(std::min(limit - first, l2 - s.first2));   // common usable length
            const long f2 = static_cast<long>(s.first2);
            const M<double> tau(static_cast<double>(s.Niacctau));
            auto selected = [&s](const M<double>& group) {
                for (int k = 1; k <= group.numel(); ++k)
                    if (s.settings(static_cast<int>(group(k))) != 0)
                        return true;
                return false;
            };
            if (selected(s.sgrps.iaccesettings))
                s.IACCe(band) = calciacc(bd.iaccWindow(bd.first, f2, s.tlims.etiacci + 1), tau)(1);
            if (selected(s.sgrps.iacclsettings))
                s.IACCl(band) = calciacc(bd.iaccWindow(bd.first + s.tlims.ltiacci + 1, f2 + s.tlims.ltiacci + 1,
                                                       iacclimit - s.tlims.ltiacci),
                                         tau)(1);
            if (selected(s.sgrps.iaccasettings))
                s.IACCa(band) = calciacc(bd.iaccWindow(bd.first, f2, iacclimit + 1), tau)(1);
        }
    }

    // 13. Stage support: direct sound and early reflections.
    if (s.sflags.stage) {
        s.Edirst(band) = bd.energy(bd.col1, first, first + s.tlims.dtsti);
        s.Eearlyst(band) = bd.energy(bd.col1, first + s.tlims.etsti, first + s.tlims.ltsti);
    }
}

// One band, steps 1 to 13, into s's band columns (each band writes only its own).
void runBand(RacparState& s, const M<double>& r, int band, EnvelopeMagnitudes* spectrum, BandMaxima& maxima,
             Envelopes& env)
{
    const double* col1 = r.re();
    const double* col2 = r.cols() >= 2 ? r.re() + r.rows() : nullptr;
    const bool twoChannels = s.channel_index.size() >= 2;
    Band bd{s, band, ResponseBandFilter(s.b, s.a, band), col1, col2, static_cast<long>(s.first), spectrum, maxima};
    const double fc = s.FC(band);

    // 1 to 3. Filtering; from here the envelopes hold squared samples.
    M<double>& rf1 = env.rf1;
    M<double>& rf2 = env.rf2;
    bool lfflag;
    double total1 = 0, total2 = 0;
    bool totals = false;
    if (s.rtthird) {
        filteredEnergyBackwards(s, bd.filt, col1, rf1);
        lfflag = fc < 250;
    } else {
        if (twoChannels) {
            // Both channels in one pass: the two recursions overlap.
            column(rf1, s.ir_length);
            column(rf2, s.ir_length);
            double* y1 = rf1.re();
            double* y2 = rf2.re();
            // The envelopes' totals for the signal-to-noise ratios are summed on the way, in
            // findsnr's order.
            bd.filt.runPair(col1, col2, s.ir_length, s.DCcomp, 0, [&](double v1, double v2) {
                const double e1 = v1 * v1, e2 = v2 * v2;
                *y1++ = e1;
                *y2++ = e2;
                total1 += e1;
                total2 += e2;
            });
            totals = true;
        } else {
            filteredEnergy(s, bd.filt, col1, rf1);
        }
        lfflag = fc < 125 && !s.broadband;
    }

    // 4. Signal-to-noise ratio per filtered channel (one channel fills every row).
    const M<double> nwin(NWIN);
    const double snr1 = totals ? findsnrWithTotal(rf1.re(), rf1.rows(), total1, NWIN) : findsnr(rf1, nwin)(1);
    if (twoChannels) {
        s.snr(1, band) = snr1;
        s.snr(2, band) = totals ? findsnrWithTotal(rf2.re(), rf2.rows(), total2, NWIN) : findsnr(rf2, nwin)(1);
    } else {
        for (int row = 1; row <= s.snr.rows(); ++row)
            s.snr(row, band) = snr1;
    }

    // 5. Decay analysis of the primary channel.
    M<double> limitM, rest, restt, etot;
    M<double> d = decay(rf1, M<double>(s.fs), M<double>(s.deccomp), M<double>(s.first),
                        M<double>(lfflag ? 1.0 : 0.0), M<double>(s.noisemargin), limitM, rest, restt, etot);
    const double limit = limitM.isempty() ? NaN : limitM(1);
    s.rest(band) = rest.isempty() ? NaN : rest(1);
    s.restt(band) = restt.isempty() ? NaN : restt(1);
    s.Etot(band) = etot.isempty() ? NaN : etot(1);

    // 6. Without a usable decay the band's parameters stay NaN.
    if (!std::isnan(limit)) {
        maxima.limit = limit;
        s.DR(1, band) = lastValue(d);
        bandParameters(bd, rf1, rf2, d, limit, lfflag);
    }
}

std::atomic<int> g_maxWorkers{0};

}  // namespace

void racparSetMaxWorkers(int workers)
{
    g_maxWorkers = std::max(0, workers);
}

bool racparBands(RacparState& s, const M<double>& r, RoomAcProgress* progress)
{
    // Each band in flight holds its filtered envelopes (one response length per channel) and
    // its modulation transform; the extra threads together hold at most 256 MB or twice the
    // response, whichever is more, so that long responses do not multiply their memory.
    const double perBand =
        8.0 * (static_cast<double>(s.channel_index.size() >= 2 ? 2 : 1) *
                   static_cast<double>(std::max<long>(s.rtthird ? s.bir_length : s.ir_length, 1)) +
               (s.spectrum ? static_cast<double>(s.spectrum->size()) : 0.0));
    const int workers = mlib::WorkerPool::threadsFor(s.nr_of_bands, perBand, 2.0 * 8.0 * static_cast<double>(r.numel()),
                                                     g_maxWorkers.load());   // with the caller
    // Workers take bands in order, each with its own modulation transform and envelopes; the
    // calling thread takes the results band by band in order (computing itself a band no worker
    // has started), reports progress and polls cancel as the one-thread loop does, and computes
    // again any band a worker failed, so that the error comes from its own context.
    std::vector<BandMaxima> maxima(static_cast<size_t>(std::max(s.nr_of_bands, 0)));
    std::vector<std::unique_ptr<EnvelopeMagnitudes>> spectra(static_cast<size_t>(std::max(workers, 1)));
    std::vector<Envelopes> envelopes(static_cast<size_t>(std::max(workers, 1)));   // 0: the calling thread
    std::unique_ptr<mlib::WorkerPool> pool;
    if (workers > 1)
        pool = std::make_unique<mlib::WorkerPool>(s.nr_of_bands, workers - 1, [&](int item, int worker) {
            std::unique_ptr<EnvelopeMagnitudes>& spectrum = spectra[static_cast<size_t>(worker)];
            if (s.spectrum && !spectrum)
                spectrum = std::make_unique<EnvelopeMagnitudes>(s.spectrum->size());
            runBand(s, r, item + 1, spectrum.get(), maxima[static_cast<size_t>(item)],
                    envelopes[static_cast<size_t>(worker)]);
        });

    for (int band = 1; band <= s.nr_of_bands; ++band) {
        BandMaxima& mx = maxima[static_cast<size_t>(band - 1)];
        if (!pool || !pool->take(band - 1)) {
            mx = BandMaxima();
            runBand(s, r, band, s.spectrum.get(), mx, envelopes[0]);
        }
        s.limitmax = maxSkippingNaN(s.limitmax, mx.limit);
        s.limitlmax = maxSkippingNaN(s.limitlmax, mx.limitl);
        s.limit2max = maxSkippingNaN(s.limit2max, mx.limit2);

        // 14. Abort: Esc or Cancel, seen once per band.
        if (progress && progress->Cancelled())
            return false;   // the pool stops and joins its workers on the way out

        // 15. Progress.
        if (progress) {
            progress->SetText(mlib::formatText("Computing band %3.0f Hz...\nPress ESC to abort the operation.",
                                               std::round(s.FC(band))));
            progress->SetPos(band);
        }
    }
    return true;
}
