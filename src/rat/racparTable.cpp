#include "rat/racparTable.h"

#include <cmath>
#include <utility>

#include "rat/racparParameters.h"
#include "rat/racparSpeech.h"

using mlib::M;
using mlib::NaN;

namespace {

const double kBasicExtra[2][4] = {{1, 0, 1, 1}, {NaN, NaN, NaN, NaN}};

}  // namespace

void racparAssemble(RacparState& s)
{
    // 1. Trace of the evaluated samples.
    racparStartTrace(s);

    // 2. Basic columns.
    s.basicpars(2, 1) = M<double>(s.srdist);
    M<double> F(1, s.nr_of_bands);
    for (int k = 1; k <= s.nr_of_bands; ++k)
        F(k) = std::round(s.FC(k));   // halves away from zero: 62.5 Hz is 63
    s.basicpars(2, 2) = std::move(F);
    // The ratio is linear; one below 0 (more energy in the noise window than on average) has
    // no level and shows as NaN.
    M<double> snr(s.snr.rows(), s.snr.cols());
    for (int k = 1; k <= s.snr.numel(); ++k)
        snr(k) = s.snr(k) >= 0 ? 10 * std::log10(s.snr(k)) : NaN;
    s.basicpars(2, 3) = std::move(snr);
    M<double> edr(s.DR.rows(), s.DR.cols());
    for (int k = 1; k <= s.DR.numel(); ++k)
        edr(k) = -s.DR(k);
    s.basicpars(2, 4) = std::move(edr);
    for (int c = 1; c <= 4; ++c)
        s.basicpars(3, c) = M<double>::fromRow({kBasicExtra[0][c - 1], kBasicExtra[1][c - 1]});

    // 3. The decay range means something only with the compensated tail.
    const int basicCount = s.deccomp != 0 ? 3 : 4;

    // 4. The groups fill their columns.
    racparDecayEnergySpatial(s);
    racparSpeech(s);

    // 5 to 7. Attributes of the selected parameters; the basic columns first, then those.
    int selected = 0;
    for (int i = 1; i <= 25; ++i)
        if (s.settings(i) != 0)
            ++selected;
    M<M<double>> pars(4, basicCount + selected);
    for (int c = 1; c <= basicCount; ++c)
        for (int row = 1; row <= 4; ++row)
            pars(row, c) = std::move(s.basicpars(row, c));
    int c = basicCount;
    for (int i = 1; i <= 25; ++i) {
        if (s.settings(i) == 0)
            continue;
        ++c;
        s.pars(3, i) = M<double>::fromRow({s.par_extra(1, i), s.par_extra(2, i)});
        for (int row = 1; row <= 4; ++row)
            pars(row, c) = std::move(s.pars(row, i));
    }

    // 8. The trace rides in the first column.
    pars(4, 1) = s.trace_;
    s.pars = std::move(pars);

    // 10. Only real warning codes remain.
    bool any = false;
    for (int k = 1; k <= s.warnmsg.numel(); ++k)
        any = any || s.warnmsg(k) != 0;
    if (any)
        s.warnmsg = s.warnmsg.get(mlib::Idx::range(2, s.warnmsg.numel()));
}
