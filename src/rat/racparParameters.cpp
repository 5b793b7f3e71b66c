#include "rat/racparParameters.h"

#include <cmath>

using mlib::M;
using mlib::NaN;

namespace {

const double K10L = 10 / std::log(10.0);   // natural logarithm of an energy ratio to dB

// Element by element over the bands: f(k) for k = 1 .. n, as a row.
template <class F>
M<double> perBand(int n, F&& f)
{
    M<double> v(1, n);
    for (int k = 1; k <= n; ++k)
        v(k) = f(k);
    return v;
}

double level(double energy)
{
    return K10L * std::log(energy);
}

int column(const M<double>& group)
{
    return static_cast<int>(group(1));
}

}  // namespace

void racparStartTrace(RacparState& s)
{
    s.trace_ = M<double>::fromRow({s.fs, s.first - 1, s.limitmax - 1, NaN, NaN});
}

void racparDecayEnergySpatial(RacparState& s)
{
    const int n = s.nr_of_bands;

    if (s.sflags.decays) {
        s.pars(2, 1) = s.E10;
        s.pars(2, 2) = s.T30;
        s.pars(2, 3) = s.corr30;
        s.pars(2, 4) = s.Tu;
        s.pars(2, 5) = s.corru;
    }

    if (s.sflags.energies) {
        // Centre time: the tail's moment (restt, timed from the start of the record) is added
        // to the envelope's (timed from the first sample) as the decay analysis gives them.
        s.pars(2, 6) = perBand(n, [&](int k) { return 1000 * (s.Tc(k) / s.fs + s.restt(k)) / s.Etot(k); });
        s.pars(2, 7) = perBand(n, [&](int k) { return level(s.Eearlym(1, k) / (s.Elatem(1, k) + s.rest(k))); });
        s.pars(2, 8) = perBand(n, [&](int k) { return level(s.Eearlym(2, k) / (s.Elatem(2, k) + s.rest(k))); });
        s.pars(2, 9) = perBand(n, [&](int k) { return 100 * s.Eearlys(k) / s.Etot(k); });
    }

    // The strength reference per band, in dB.
    M<double> Gref(1, n, 0.0);
    if (s.sflags.strength) {
        if (s.dirwindowing)
            Gref = perBand(n, [&](int k) { return level(s.Edir(k)); });
        else if (s.strengthReference == 2)
            Gref = s.Gref;
        s.pars(2, 10) = perBand(n, [&](int k) { return level(s.Etot(k)) - Gref(k); });
    }

    if (s.sflags.lateral) {
        if (s.sflags.strength)
            s.pars(2, 11) = perBand(n, [&](int k) { return level(s.Elatelateralm(k) + s.restl(k)) - Gref(k); });
        const M<double>& early = s.earlymforlateral ? s.Eearlymforlateral : s.Eearlym;   // row 1
        auto Eearly = [&](int k) { return s.earlymforlateral ? early(k) : early(1, k); };
        s.pars(2, 12) = perBand(n, [&](int k) { return s.Eearlylateralm(k) / Eearly(k); });
        s.pars(2, 13) = perBand(n, [&](int k) { return s.Eearlylateralcm(k) / Eearly(k); });
        s.trace_(4) = s.first - 1;
        s.trace_(5) = s.limitlmax - 1;
    }

    if (s.sflags.iacc) {
        s.pars(2, column(s.sgrps.iaccasettings)) = s.IACCa;
        s.pars(2, column(s.sgrps.iaccesettings)) = s.IACCe;
        s.pars(2, column(s.sgrps.iacclsettings)) = s.IACCl;
        s.trace_(4) = s.first2 - 1;
        s.trace_(5) = s.limit2max - 1;
    }

    if (s.sflags.stage)
        s.pars(2, column(s.sgrps.stagesettings)) =
            perBand(n, [&](int k) { return level(s.Eearlyst(k) / s.Edirst(k)); });
}
