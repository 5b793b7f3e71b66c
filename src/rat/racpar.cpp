/*
 * Runs in two phases over one RacparState. setup fills the state from the inputs: tables,
 * selection, flags, limits in samples, DC offset, start sample, filters, and window checks. It
 * returns -1 or an error code. Only after -1 do racparBands and racparAssemble work on that state.
 * The order of setup's steps matters: later steps read fsunit, tlims, first and the flags set
 * earlier. Every exit still hands back pars and warnmsg.
 */
#include "rat/racpar.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "dsp/ImpulseStart.h"
#include "mlib/Elementwise.h"
#include "mlib/MatrixError.h"
#include "mlib/Text.h"
#include "rat/ComputeFilt.h"
#include "rat/RacparState.h"
#include "rat/incflags.h"
#include "rat/initmtf.h"
#include "rat/initmtfr.h"
#include "rat/mainjit_type.h"
#include "rat/parlimits.h"
#include "rat/racparBands.h"
#include "rat/racparTable.h"
#include "rat/settingsgrps.h"

using mlib::M;
using mlib::NaN;

namespace {

// fsunit = fs * TUNIT gives samples per ms; for example, 48000 Hz gives 48.
constexpr double TUNIT = 0.001;   // limits are in ms
// zeropi = round(fs * 0.1); for example, 4800 samples at 48 kHz.
constexpr double ZEROP = 0.1;     // s of zeros after every filtered window
constexpr double DFM_MIN = 1;     // Hz, coarsest modulation grid
// Niacctau = round(fs * 0.001); for example, 48 samples at 48 kHz.
constexpr double TAUIACC = 0.001; // s, largest interaural lag

// The 25 parameter columns in selection order. setup rewrites labels 4, 7, 8 and 9 from the
// limits, and 23 and 24 when mtfrflag is set.
const char* const kLabels[25] = {"EDT[s]", "T30[s]", "corr", "Tu[s]", "corr", "Tc[ms]", "C[dB]",
                                 "C[dB]", "D[%]", "G[dB]", "LG[dB]", "LF", "LFC", "IACCA", "IACCE",
                                 "IACCL", "ST1[dB]", "STI", "STIrMal", "STIrFem", "RASTI", "%ALcons",
                                 "MTI", "MTF", "MTF"};
// Copied into par_extra row 1, with kRange going into row 2.
const double kDecimals[25] = {2, 2, 3, 2, 3, 0, 1, 1, 0, 1, 1, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 1, 2, 3, 3};
const double kRange[25] = {15, 35, 35, 35, 35, 30, 30, 30, 30, 30, 30, 15, 15,
                           30, 15, 30, 15, 30, 30, 30, 30, 30, 30, 30, 30};
const char* const kBasicLabels[4] = {"r[m]", "F[Hz]", "snr[dB]", "edr[dB]"};

// Predefined parameter sets: speech, reverberation times, ISO 3382, stage.
const double kSettingsSets[4][25] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}};
// Limits used with a predefined set instead of the caller's: levels -5 and -25 dB, then the eleven
// times in ms.
const double kLimitsDef[13] = {-5, -25, 50, 80, 50, 80, 5, 80, 80, 80, 10, 20, 100};

// Whole-number index taken from a double option (the runtime refuses fractional indices).
long wholeIndex(double v, const char* what)
{
    // The negated test also rejects NaN; the upper bound keeps the cast within the 32-bit range.
    if (!(v >= 1) || v != std::floor(v) || v > 2147483647.0)
        mlib::error(std::string("racpar: ") + what + " is not a valid sample index");
    return static_cast<long>(v);
}

std::string int2strText(double v)
{
    return mlib::Mstr(mlib::int2str(M<double>(v)));
}

void raiseWarning(RacparState& s, double code)
{
    // Index numel+1 places each code after those already recorded, following the leading 0 that
    // setup writes.
    s.warnmsg.r(s.warnmsg.numel() + 1) = code;
}

// settings(idx) = 0 for every element number in idx.
void clearSettings(RacparState& s, const M<double>& idx)
{
    // Indices are element numbers of settings (1 to 25), taken from the group lists and truncated
    // by the cast.
    for (int k = 1; k <= idx.numel(); ++k)
        s.settings(static_cast<int>(idx(k))) = 0;
}

bool anySelected(const RacparState& s, const M<double>& idx)
{
    for (int k = 1; k <= idx.numel(); ++k)
        if (s.settings(static_cast<int>(idx(k))) != 0)
            return true;
    return false;
}

bool flag(const M<double>& f)
{
    // An empty flag counts as unset.
    return !f.isempty() && f(1) != 0;
}

long sampleCount(const M<double>& v)
{
    // Truncation loses nothing, because parlimits has already rounded the times.
    return static_cast<long>(v(1));
}

// A window first..last of the response (1-based) must lie inside it.
bool windowFits(const RacparState& s, double last)
{
    // For example, with ir_length 1000 and first 900, a window of 80 ends at 980 and fits; a
    // window of 120 ends at 1020, which gives code 2.
    return !(last > static_cast<double>(s.ir_length));
}

// Start of column `col` of the response with the DC offset removed (the detection squares the
// samples, so it must see what the filters see).
double detectStart(const RacparState& s, const M<double>& r, int col, const RoomAcStartDetection& start)
{
    // Copies only the leading ir_length samples, so the start search sees the cut response.
    M<double> x(static_cast<int>(s.ir_length), 1);
    // Data is column-major: the column begins (col-1) * r.rows() into r. It uses r.rows() rather
    // than ir_length because the cut made no copy.
    const double* src = r.re() + static_cast<size_t>(col - 1) * r.rows();
    for (long k = 0; k < s.ir_length; ++k)
        x.re()[k] = src[k] - s.DCcomp;
    const M<double> first = findstart(x, start.levelDb, start.aboveLevel, start.automatic);
    // An empty result becomes NaN, which the callers turn into error 3 (column 1) or 4 (column 2).
    return first.isempty() ? NaN : first(1);
}

// The set-up: returns -1 when the band loop may start, otherwise the error code.
double setup(RacparState& s, const M<double>& r, const M<double>& fs, const M<double>& miketype,
             const M<double>& options, const M<double>& settingsIn, const M<double>& limitsIn,
             const M<double>& direnergyoptions, const M<double>& mtfoptions, const RoomAcStartDetection& start)
{
    // 1. Tables.
    s.pars = M<M<double>>(4, 25);
    for (int k = 1; k <= 25; ++k)
        s.pars(1, k) = mlib::TM(kLabels[k - 1]);
    s.basicpars = M<M<double>>(4, 4);
    for (int k = 1; k <= 4; ++k)
        s.basicpars(1, k) = mlib::TM(kBasicLabels[k - 1]);
    s.par_extra = M<double>(2, 25);
    for (int k = 1; k <= 25; ++k) {
        s.par_extra(1, k) = kDecimals[k - 1];
        s.par_extra(2, k) = kRange[k - 1];
    }
    // warnmsg starts as a single 0, which every later warning code follows.
    s.warnmsg = M<double>(0.0);

    if (r.iscomplex())
        mlib::error("racpar: the impulse response must be real");
    s.fs = fs.scalar();
    const double mike = miketype.scalar();
    s.miketype = mike;

    // 2, 3. Microphones.
    s.lateraltype = mike == 2;
    s.binauraltype = mike == 4;
    // Mike types 2 to 4 need a second column; with one column, error 1 is returned before any
    // option is read.
    if (r.cols() < 2 && mike > 1)
        return 1;

    // 4. Options.
    s.bandwidth = options(1);
    s.deccomp = options(2);
    s.noisemargin = options(3);
    // The options are 0-based and +1 makes them 1-based; NaN stays NaN, meaning detect the start
    // or use the whole response.
    s.first = options(4) + 1;
    s.last = options(5) + 1;
    s.settingsset = options(6);
    s.calibflag = options(7);
    s.mtfrflag = mtfoptions(16);

    // 5. The cut at the last sample: r(1:last, :) without copying.
    s.ir_length = r.rows();
    // For example, with 1000 rows, options(5) = 499 gives last 500 and ir_length 500. A last
    // beyond the rows raises an index error, and one below 1 gives 0.
    if (!std::isnan(s.last)) {
        const double n = std::floor(s.last);
        if (n > static_cast<double>(r.rows()))
            mlib::throwIndexError(static_cast<long long>(n), r.rows());
        s.ir_length = n < 1 ? 0 : static_cast<long>(n);
    }

    // 6. Groups.
    const mainjit_type sgrps = settingsgrps();
    s.sgrps = {sgrps.decaysettings,   sgrps.energysettings, sgrps.strengthsettings, sgrps.lateralsettings,
               sgrps.lateralesettings, sgrps.iaccsettings,  sgrps.iaccasettings,    sgrps.iaccesettings,
               sgrps.iacclsettings,   sgrps.stagesettings,  sgrps.stisettings,      sgrps.rastisettings,
               sgrps.ndecaysettings,  sgrps.niaccsettings};

    // 7. Predefined sets; a set never asks for what the microphones cannot deliver.
    M<double> limits;
    if (s.settingsset != 0) {
        // Any value other than a whole 1 to 4 raises the index error that settingsSets(row, :)
        // would raise.
        if (!(s.settingsset >= 1 && s.settingsset <= 4 && s.settingsset == std::floor(s.settingsset)))
            mlib::throwIndexError(static_cast<long long>(s.settingsset), 4);
        const int row = static_cast<int>(s.settingsset);
        s.settings = M<double>(1, 25);
        for (int k = 1; k <= 25; ++k)
            s.settings(k) = kSettingsSets[row - 1][k - 1];
        limits = M<double>::fromRow(std::vector<double>(kLimitsDef, kLimitsDef + 13));
        // For example, set 3 with mike type 0 loses its lateral and IACC columns here.
        for (int k = 1; k <= s.sgrps.lateralsettings.numel(); ++k) {
            const int e = static_cast<int>(s.sgrps.lateralsettings(k));
            s.settings(e) = (s.settings(e) != 0 && s.lateraltype) ? 1 : 0;
        }
        for (int k = 1; k <= s.sgrps.iaccsettings.numel(); ++k) {
            const int e = static_cast<int>(s.sgrps.iaccsettings(k));
            s.settings(e) = (s.settings(e) != 0 && s.binauraltype) ? 1 : 0;
        }
    } else {
        if (settingsIn.numel() != 25)
            mlib::error("racpar: the parameter selection must have 25 elements");
        s.settings = M<double>(1, 25);
        for (int k = 1; k <= 25; ++k)
            s.settings(k) = settingsIn(k) != 0 ? 1 : 0;   // any nonzero element selects
        limits = limitsIn;
    }

    // 8. Bandwidth restrictions.
    s.broadband = s.bandwidth == 2;
    s.rtthird = s.bandwidth == 3;
    // Third octaves drop the ndecay group and binaural pairs drop the niacc group, before the
    // flags are derived.
    if (s.rtthird)
        clearSettings(s, s.sgrps.ndecaysettings);
    if (s.binauraltype)
        clearSettings(s, s.sgrps.niaccsettings);

    // 9. Flags.
    const mainjit_type sflags = incflags(s.settings, sgrps);
    s.sflags.decays = flag(sflags.decays);
    s.sflags.energies = flag(sflags.energies);
    s.sflags.strength = flag(sflags.strength);
    s.sflags.lateral = flag(sflags.lateral);
    s.sflags.laterale = flag(sflags.laterale);
    s.sflags.iacc = flag(sflags.iacc);
    s.sflags.stage = flag(sflags.stage);
    s.sflags.sti = flag(sflags.sti);
    s.sflags.rasti = flag(sflags.rasti);
    s.fsunit = s.fs * TUNIT;

    // 10. Limits in samples.
    mainjit_type tlims("tlims");
    M<double> code;
    // Rows [0 -5 -5] and [-10 -Inf -25]; parlimits replaces column 3 with the user decay levels.
    const M<double> RTLIMITS = mlib::BR(0, -5, -5, mlib::semi, -10, -mlib::Inf, -25);
    s.rtlimits = parlimits(limits, RTLIMITS, M<double>(s.fsunit), M<double>(static_cast<double>(s.ir_length)),
                           sflags, tlims, code);
    // An empty code counts as 5; any code other than -1 ends setup.
    if (code.isempty() || code(1) != -1)
        return code.isempty() ? 5 : code(1);
    // A rate that is not a number passes every limit check above (comparisons with NaN are
    // false) and would fill the table with NaN: refused as a rate at or below zero is.
    if (!std::isfinite(s.fs))
        return 5;
    s.tlims = {sampleCount(tlims.etmi),    sampleCount(tlims.etmi2), sampleCount(tlims.etsi),
               sampleCount(tlims.ltlgi),   sampleCount(tlims.stlfi), sampleCount(tlims.etlfi),
               sampleCount(tlims.etiacci), sampleCount(tlims.ltiacci), sampleCount(tlims.dtsti),
               sampleCount(tlims.etsti),   sampleCount(tlims.ltsti)};

    // 11. Depth of the user decay fit, and the labels that carry the limits.
    s.par_extra(2, 4) = -s.rtlimits(2, 3);
    // The ranges of columns 4 and 5 are the depth of the lower level; -25 dB gives 25.
    s.par_extra(2, 5) = -s.rtlimits(2, 3);
    // For example, levels -5 and -25 give the label "T20[s]".
    s.pars(1, 4) = mlib::TM("T" + int2strText(std::round(s.rtlimits(1, 3) - s.rtlimits(2, 3))) + "[s]");
    // Samples go back to ms for the label; for example, 2400 / 48 gives "C50[dB]".
    s.pars(1, 7) = mlib::TM("C" + int2strText(std::round(s.tlims.etmi / s.fsunit)) + "[dB]");
    s.pars(1, 8) = mlib::TM("C" + int2strText(std::round(s.tlims.etmi2 / s.fsunit)) + "[dB]");
    s.pars(1, 9) = mlib::TM("D" + int2strText(std::round(s.tlims.etsi / s.fsunit)) + "[%]");
    if (s.mtfrflag != 0) {
        s.pars(1, 23) = mlib::TM("MTIr");
        s.pars(1, 24) = mlib::TM("MTFr");
    }

    // 12. Speed of sound.
    s.temp = direnergyoptions(3);
    // For example, 20 deg C gives 343.4 m/s and 25 deg C gives 346.4 m/s.
    s.C = 343.4 + 0.6 * (s.temp - 20);

    // 13. DC offset: the mean of the second half of the primary response, taken off every
    // sample of every column as the samples are read.
    {
        const long L = s.ir_length;
        // For example, L = 5 averages samples 3 to 5 (three values), and L = 6 averages samples 3
        // to 6.
        const long from = (L + 1) / 2;   // ceil(L/2): the first whole index of L/2 : L
        double sum = 0;
        const double* x = r.re();
        for (long k = from; k <= L; ++k)
            sum += x[k - 1];
        // A cut to zero samples leaves DCcomp as NaN.
        s.DCcomp = L >= 1 ? sum / static_cast<double>(L - from + 1) : NaN;
    }

    // 14. Start of the response.
    if (std::isnan(s.first)) {
        s.first = detectStart(s, r, 1, start);
        if (std::isnan(s.first))
            return 3;
    } else {
        // first is already 1-based from step 4; it must be a whole number of at least 1.
        s.first = static_cast<double>(wholeIndex(s.first, "the first sample"));
    }

    // 15. Source-receiver distance from the travel time of the direct sound.
    s.srdist = (s.first - 1) * s.C / s.fs;

    // 16. Band filters.
    s.b = ComputeFilt(fs, M<double>(s.bandwidth), s.a, s.FC);
    // FC is made a row so that FC(k) and numel give the bands in order.
    s.FC.reshapeInPlace(1, s.FC.numel());
    s.nr_of_bands = s.FC.numel();
    s.zeropi = std::lround(s.fs * ZEROP);

    // 17, 18. Per-band results.
    s.init = M<double>(1, s.nr_of_bands, NaN);
    const M<double> init2(2, s.nr_of_bands, NaN);
    s.rest = s.restt = s.Etot = s.snr = s.DR = s.init;
    // Two-channel types except the closely spaced pair (3) keep two rows of snr and DR, one per
    // channel.
    if (mike != 3 && mike > 1)
        s.snr = s.DR = init2;
    if (s.sflags.decays)
        s.E10 = s.T30 = s.corr30 = s.Tu = s.corru = s.init;

    // 19. Third octaves are filtered backwards in time, then turned round.
    if (s.rtthird) {
        // Backward filtering needs room for the trailing zeros, and the third-octave path keeps
        // snr and DR at one row.
        s.bir_length = s.ir_length + s.zeropi;
        s.snr = s.DR = s.init;
    }

    const double first = s.first;
    const double L = static_cast<double>(s.ir_length);

    // 20. Energy windows.
    if (s.sflags.energies) {
        s.Tc = s.Eearlys = s.init;
        s.Eearlym = s.Elatem = init2;
        // Any clarity or definition window ending past the cut response gives error 2.
        if (first + s.tlims.etmi > L || first + s.tlims.etmi2 > L || first + s.tlims.etsi > L)
            return 2;
    }

    // 21. Strength reference.
    if (s.sflags.strength) {
        const double reference = direnergyoptions(1);
        s.strengthReference = reference;
        s.dirwindowing = reference == 1;
        if (s.dirwindowing) {
            s.Edir = s.init;
            // Window length in samples; for example, 48 samples per ms times 5 ms gives 240.
            const long dirswi = std::lround(s.fsunit * direnergyoptions(2));
            if (!windowFits(s, first + static_cast<double>(dirswi)))
                return 2;
            // The falling half of a Hamming window, the direct sound scaled to 10 m.
            const double* x = r.re();
            const long f = static_cast<long>(first);
            s.rdir.clear();
            for (long k = 0; k <= dirswi; ++k) {
                // w falls from 1 at k = 0 (the cos of pi is -1) to 0.08 at k = dirswi (the cos of
                // 2 pi is 1).
                const double w = 0.54 - 0.46 * std::cos(mlib::pi * static_cast<double>(dirswi + k) /
                                                        static_cast<double>(dirswi));
                // The factor srdist / 10 doubles the direct sound of a receiver at 20 m.
                s.rdir.push_back(s.srdist / 10 * (x[f - 1 + k] - s.DCcomp) * w);
            }
        } else if (reference == 2) {
            const int n = direnergyoptions.numel() - 3;
            // Reference levels are used only with octave bands and at least one level per band;
            // otherwise strength is dropped and warning 3 is recorded.
            if (s.nr_of_bands <= n && s.bandwidth == 0) {
                s.Gref = M<double>(1, s.nr_of_bands);
                for (int k = 1; k <= s.nr_of_bands; ++k)
                    s.Gref(k) = direnergyoptions(3 + k);
            } else {
                s.sflags.strength = false;
                clearSettings(s, s.sgrps.strengthsettings);
                raiseWarning(s, 3);
            }
        }
    }

    // 22. Lateral windows.
    if (s.sflags.lateral && s.lateraltype) {
        s.Eearlylateralm = s.Eearlylateralcm = s.Elatelateralm = s.restl = s.init;
        // Eearlymforlateral is allocated only when the lateral window end differs from the first
        // clarity end, or when no energy parameter is selected.
        s.earlymforlateral = (s.tlims.etmi != s.tlims.etlfi) || !s.sflags.energies;
        if (!windowFits(s, first + static_cast<double>(s.tlims.stlfi)) ||
            !windowFits(s, first + static_cast<double>(s.tlims.etlfi)))
            return 2;
        if (s.earlymforlateral)
            s.Eearlymforlateral = s.init;
    } else if (s.sflags.lateral) {
        s.sflags.lateral = false;
        clearSettings(s, s.sgrps.lateralsettings);
        // Lateral parameters without the figure-of-eight type are deselected, with warning 1.
        raiseWarning(s, 1);
    }

    // 23. Interaural windows; the secondary response has a start of its own.
    if (s.sflags.iacc && s.binauraltype) {
        s.IACCa = s.IACCe = s.IACCl = s.rest2 = s.init;
        // The second column gets its own start, because the two ears can differ.
        s.first2 = detectStart(s, r, 2, start);
        if (std::isnan(s.first2))
            return 4;
        s.Niacctau = std::lround(TAUIACC * s.fs);
        // Only the early IACC end is checked against both starts, and only when an early IACC
        // parameter is selected.
        if (anySelected(s, s.sgrps.iaccesettings) &&
            (!windowFits(s, first + static_cast<double>(s.tlims.etiacci)) ||
             !windowFits(s, s.first2 + static_cast<double>(s.tlims.etiacci))))
            return 2;
    } else if (s.sflags.iacc) {
        s.sflags.iacc = false;
        clearSettings(s, s.sgrps.iaccsettings);
        s.first2 = NaN;
        // IACC without a binaural pair is deselected, with warning 2.
        raiseWarning(s, 2);
    }

    // 24. Stage-support windows.
    if (s.sflags.stage) {
        s.Edirst = s.Eearlyst = s.init;
        // All three stage times are measured from first, and each must end inside the cut
        // response.
        if (!windowFits(s, first + static_cast<double>(s.tlims.dtsti)) ||
            !windowFits(s, first + static_cast<double>(s.tlims.etsti)) ||
            !windowFits(s, first + static_cast<double>(s.tlims.ltsti)))
            return 2;
    }

    // 25. Speech grids: octave bands from 125 Hz or below to 8 kHz or above.
    if (s.sflags.sti && s.bandwidth == 0 && s.nr_of_bands >= 1 && s.FC(1) <= 125 &&
        s.FC(s.nr_of_bands) >= 8000) {
        // The seven STI octave bands and fourteen modulation frequencies.
        const M<double> FCSTI = M<double>::fromRow({125, 250, 500, 1000, 2000, 4000, 8000});
        const M<double> FM =
            M<double>::fromRow({0.63, 0.8, 1, 1.25, 1.6, 2, 2.5, 3.15, 4, 5, 6.3, 8, 10, 12.5});
        M<double> N_fft, DFM, f;
        // The FFT length, grid spacing and frequency vector come back through the output
        // arguments; the first two are stored as scalars.
        s.fcSTIi = initmtf(s.FC, FCSTI, M<double>(static_cast<double>(s.ir_length)), fs, M<double>(DFM_MIN), FM,
                           N_fft, DFM, f, s.FMin, s.dFMs, s.MTF);
        s.N_fft = static_cast<long>(N_fft.scalar());
        s.DFM = DFM.scalar();
        if (s.sflags.rasti) {
            const M<double> FCRASTI = M<double>::fromRow({500, 2000});
            const M<double> FMR2 = M<double>::fromRow({0.7, 1.4, 2.8, 5.6, 11.2});
            // RASTI reuses f and DFM from initmtf, so it must follow it, and uses 500 Hz and 2 kHz
            // with five modulation frequencies.
            s.fcRASTIi = initmtfr(s.FC, FCRASTI, f, FMR2, DFM, s.FMR2in, s.dFMr, s.MTFR);
        }
        s.mtfnoisecorrflag = mtfoptions(1) == 2;
        s.mtfoptions = mtfoptions;
        // The buffer is sized by N_fft, which must already be set above.
        s.spectrum = std::make_unique<EnvelopeMagnitudes>(s.N_fft);
    } else if (s.sflags.sti) {
        // STI needs octave bands spanning 125 Hz to 8 kHz; otherwise STI and RASTI are dropped and
        // warning 4 is recorded.
        s.sflags.sti = false;
        s.sflags.rasti = false;
        clearSettings(s, s.sgrps.stisettings);
        raiseWarning(s, 4);
    }

    // 26. Channels the band loop filters.
    s.channel_index = {1};
    // Column 2 is filtered only when lateral or IACC parameters survived the checks above.
    if (mike > 1 && (s.sflags.lateral || s.sflags.iacc))
        s.channel_index.push_back(2);
    return -1;
}

// Closes the caller's progress window on every way out once it is open.
class ProgressWindow {
public:
    // A null pointer is allowed: open then does nothing, and the destructor never calls Close.
    explicit ProgressWindow(RoomAcProgress* p) : p_(p) {}
    ~ProgressWindow()
    {
        if (open_)
            p_->Close();
    }
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;
    void open(int bands)
    {
        if (!p_)
            return;
        // One position per band, from 0 to bands-1.
        p_->Open("Computing bands", "Computing bands...", 0, bands - 1);
        open_ = true;
        p_->SetPos(0);
    }

private:
    RoomAcProgress* p_;
    bool open_ = false;
};

}  // namespace

M<M<double>> racpar(const M<double>& r, const M<double>& fs, const M<double>& miketype, const M<double>& options,
                    const M<double>& settings, const M<double>& limits, const M<double>& direnergyoptions,
                    const M<double>& mtfoptions, M<double>& errmsg, M<double>& warnmsg,
                    const RoomAcStartDetection& start, RoomAcProgress* progress)
{
    MLIB_FUNCTION("racpar");
    RacparState s;
    // Built before setup, so its destructor runs on every return and on any MatrixError after
    // open.
    ProgressWindow window(progress);

    const double code = setup(s, r, fs, miketype, options, settings, limits, direnergyoptions, mtfoptions, start);
    // After a setup error, pars holds the labels and whatever setup had already filled.
    if (code != -1) {
        errmsg = M<double>(code);
        warnmsg = std::move(s.warnmsg);
        return std::move(s.pars);
    }

    // 27. Progress.
    window.open(s.nr_of_bands);
    // A false return from the band loop gives -1, the aborted code.
    if (!racparBands(s, r, progress)) {
        errmsg = M<double>(-1.0);
        warnmsg = std::move(s.warnmsg);
        return std::move(s.pars);
    }

    racparAssemble(s);
    // Code 0 is given only after racparAssemble has run on the complete state.
    errmsg = M<double>(0.0);
    warnmsg = std::move(s.warnmsg);
    return std::move(s.pars);
}
