/*
 * Turns the parameter selection vector into one on/off flag per parameter group. For each group in
 * sgrps it looks up the settings numbered by that group's entries and gives 1 as soon as one of
 * them is selected.
 */
#include "rat/incflags.h"

#include <cmath>

#include "mlib/MatrixError.h"

using mlib::M;

namespace {

// 1 when any element of settings numbered in group is non-zero (NaN counts as not selected).
M<double> anySelected(const M<double>& settings, const M<double>& group)
{
    for (int k = 1; k <= group.numel(); ++k) {
        // Group entries are truncated to int and used as 1-based indices into settings.
        const double v = settings(static_cast<int>(group(k)));
        // Returns at the first selected entry; an empty group gives 0.
        if (v != 0 && !std::isnan(v))
            return M<double>(1.0);
    }
    return M<double>(0.0);
}

}  // namespace

mainjit_type incflags(const M<double>& settings, const mainjit_type& sgrps)
{
    MLIB_FUNCTION("incflags");
    // A fresh record: only the nine flags below are set, and every other field keeps its
    // default-constructed value.
    mainjit_type sflags("sflags");
    sflags.decays = anySelected(settings, sgrps.decaysettings);
    sflags.energies = anySelected(settings, sgrps.energysettings);
    sflags.strength = anySelected(settings, sgrps.strengthsettings);
    sflags.lateral = anySelected(settings, sgrps.lateralsettings);
    sflags.laterale = anySelected(settings, sgrps.lateralesettings);
    sflags.iacc = anySelected(settings, sgrps.iaccsettings);
    sflags.stage = anySelected(settings, sgrps.stagesettings);
    sflags.sti = anySelected(settings, sgrps.stisettings);
    sflags.rasti = anySelected(settings, sgrps.rastisettings);
    return sflags;
}
