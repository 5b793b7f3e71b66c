#include "rat/racparSpeech.h"

#include <cmath>

#include "mlib/Ops.h"
#include "mlib/Text.h"
#include "rat/calcmti.h"
#include "rat/calcstir.h"

using mlib::M;
using mlib::NaN;

namespace {

const double FCSTI[7] = {125, 250, 500, 1000, 2000, 4000, 8000};
const double FM[14] = {0.63, 0.8, 1, 1.25, 1.6, 2, 2.5, 3.15, 4, 5, 6.3, 8, 10, 12.5};
const double FMR1[4] = {1, 2, 4, 8};
const double FMR2[5] = {0.7, 1.4, 2.8, 5.6, 11.2};
const double FCRASTI[2] = {500, 2000};

void raiseWarning(RacparState& s, double code)
{
    s.warnmsg.r(s.warnmsg.numel() + 1) = code;
}

M<double> column(const double* v, int n)
{
    M<double> c(n, 1);
    for (int k = 0; k < n; ++k)
        c.re()[k] = v[k];
    return c;
}

// Row of the speech matrices that belongs to analysis band `band`, or 0 for a band outside
// 125 Hz .. 8 kHz. The speech rows follow the bands from fcSTIi(1) on.
int speechRow(const RacparState& s, int band)
{
    for (int k = 1; k <= s.fcSTIi.numel(); ++k)
        if (s.fcSTIi(k) == band)
            return band - static_cast<int>(s.fcSTIi(1)) + 1;
    return 0;
}

}  // namespace

void racparSpeech(RacparState& s)
{
    if (!s.sflags.sti)
        return;
    const int n = s.nr_of_bands;

    // 1, 2. Quality code: a response shorter than 1 s gives questionable values.
    const bool longEnough = static_cast<double>(s.ir_length) / s.fs >= 1;
    const M<double> sticode = mlib::TM(longEnough ? "A" : "Q");
    if (!longEnough)
        raiseWarning(s, 6);
    for (int k = 1; k <= s.sgrps.stisettings.numel(); ++k)
        s.pars(4, static_cast<int>(s.sgrps.stisettings(k))) = sticode;

    // 3. Corrections and indices; the reverberation correction is always asked for.
    M<double> roptions(1, 2 + s.fcSTIi.numel());
    roptions(1) = 1;
    roptions(2) = s.calibflag;
    for (int k = 1; k <= s.fcSTIi.numel(); ++k)
        roptions(2 + k) = s.Etot(static_cast<int>(s.fcSTIi(k)));
    M<double> STI, MTF, MTF_noise, MTIrev, MTFrev, stiwarnmsg;
    M<double> MTI = calcstir(s.MTF, s.mtfoptions, roptions, STI, MTF, MTF_noise, MTIrev, MTFrev, stiwarnmsg);
    const bool stiwarn = !stiwarnmsg.isempty() && mlib::istrue(stiwarnmsg);

    // 4.
    s.pars(2, 18) = M<double>(STI(1));
    s.pars(2, 19) = M<double>(STI(2));
    s.pars(2, 20) = M<double>(STI(3));

    // 5. STIr needs known speech and noise levels.
    const double noiseMode = s.mtfoptions(1);
    const bool calibrated = s.calibflag != 0;
    if (!(noiseMode == 1 || (s.mtfnoisecorrflag && calibrated)) || stiwarn) {
        s.pars(4, 19) = mlib::TM("Q");
        s.pars(4, 20) = mlib::TM("Q");
    }

    // 6, 7.
    bool stir = false;
    for (int k = 1; k <= s.sgrps.stisettings.numel(); ++k)
        stir = stir || s.sgrps.stisettings(k) == 19 || s.sgrps.stisettings(k) == 20;
    if (stir && s.mtfnoisecorrflag && !calibrated)
        raiseWarning(s, 5);
    if (stiwarn)
        raiseWarning(s, 7);

    // 8. RASTI: the 500 Hz band at 1, 2, 4, 8 Hz and the 2 kHz band at 0.7 ... 11.2 Hz.
    if (s.sflags.rasti) {
        int row2k = 0, row500 = 0;
        for (int k = 0; k < 7; ++k) {
            if (FCSTI[k] == FCRASTI[1])
                row2k = k + 1;
            if (FCSTI[k] == FCRASTI[0])
                row500 = k + 1;
        }
        M<double> MTFR(1, 9);
        for (int mi = 0; mi < 4; ++mi) {
            int fmi = 0;
            for (int k = 0; k < 14; ++k)
                if (FM[k] == FMR1[mi])
                    fmi = k + 1;
            MTFR(mi + 1) = MTF(row500, fmi);
        }
        for (int k = 1; k <= 5; ++k)
            MTFR(4 + k) = MTF_noise(row2k) * s.MTFR(k);
        s.pars(2, 21) = calcmti(MTFR);

        // The nine modulation frequencies in ascending order: the 500 Hz values fall on rows
        // 2, 4, 6, 8 (1, 2, 4, 8 Hz), the 2 kHz values on rows 1, 3, 5, 7, 9.
        M<double> MTFRM(9, 2, NaN);
        for (int k = 1; k <= 4; ++k)
            MTFRM(2 * k, 1) = MTFR(k);
        for (int k = 1; k <= 5; ++k)
            MTFRM(2 * k - 1, 2) = MTFR(4 + k);
        // One column per analysis band, NaN outside the two RASTI bands, so that the matrix
        // stays aligned with the band row whether or not 16 kHz is among the bands.
        M<double> table(9, n, NaN);
        for (int band = 1; band <= n; ++band) {
            const int c = s.FC(band) == FCRASTI[0] ? 1 : s.FC(band) == FCRASTI[1] ? 2 : 0;
            if (c)
                for (int k = 1; k <= 9; ++k)
                    table(k, band) = MTFRM(k, c);
        }
        s.pars(2, 25) = std::move(table);
        const double FMR[9] = {0.7, 1, 1.4, 2, 2.8, 4, 5.6, 8, 11.2};
        s.pars(4, 25) = column(FMR, 9);
    }

    // 9. The reverberation-only index and matrix, when asked for, in the two columns below.
    if (s.mtfrflag != 0) {
        MTI = std::move(MTIrev);
        MTF = std::move(MTFrev);
    }

    // 10.
    s.pars(2, 22) = M<double>(170.5405 * std::exp(-5.419 * STI(1)));

    // 11, 12. One entry per analysis band: the speech bands' values, NaN beside them.
    M<double> mti(1, n, NaN);
    M<double> mtf(14, n, NaN);
    for (int band = 1; band <= n; ++band) {
        const int row = speechRow(s, band);
        if (!row)
            continue;
        mti(band) = MTI(row);
        for (int i = 1; i <= 14; ++i)
            mtf(i, band) = MTF(row, i);
    }
    s.pars(2, 23) = std::move(mti);
    s.pars(2, 24) = std::move(mtf);
    s.pars(4, 24) = column(FM, 14);
}
