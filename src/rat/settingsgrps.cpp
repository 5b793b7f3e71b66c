/*
 * Builds the record of parameter groups, each field listing the selection positions its group
 * covers as a range, a single number or a concatenation of ranges.
 */
#include "rat/settingsgrps.h"

#include "mlib/MatrixError.h"
#include "mlib/Shape.h"

using mlib::BR;
using mlib::colon;

mainjit_type settingsgrps()
{
    MLIB_FUNCTION("settingsgrps");
    mainjit_type sgrps("sgrps");
    sgrps.decaysettings = colon(1, 5);
    sgrps.energysettings = colon(6, 9);
    sgrps.strengthsettings = colon(10, 11);
    // Element 11 belongs to both the strength and the lateral groups.
    sgrps.lateralsettings = colon(11, 13);
    sgrps.lateralesettings = colon(12, 13);
    sgrps.iaccsettings = colon(14, 16);
    sgrps.iaccasettings = 14;
    sgrps.iaccesettings = 15;
    sgrps.iacclsettings = 16;
    sgrps.stagesettings = 17;
    sgrps.stisettings = colon(18, 25);
    sgrps.rastisettings = BR(21, 25);
    sgrps.ndecaysettings = BR(1, colon(6, 9), colon(11, 25));
    sgrps.niaccsettings = BR(colon(1, 13), colon(17, 25));
    return sgrps;
}
