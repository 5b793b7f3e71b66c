/*
 * Checks the input shapes, then the decay level range, then the eleven times, each converted to
 * samples with fsunit. It stops at the first failed check and puts its code in errmsg. tlims is
 * reset first and filled in stages, so an early return leaves the later fields empty.
 */
#include "rat/parlimits.h"

#include <cmath>

#include "mlib/MatrixError.h"

using mlib::M;

namespace {

// An empty flag counts as unset.
bool flagSet(const M<double>& f) { return f.numel() > 0 && f(1) != 0; }

}  // namespace

M<double> parlimits(const M<double>& limits, const M<double>& rtlimits, const M<double>& fsunit,
                    const M<double>& ir_length, const mainjit_type& sflags, mainjit_type& tlims, M<double>& errmsg)
{
    MLIB_FUNCTION("parlimits");
    if (limits.numel() < 13)
        mlib::error("parlimits: limits needs 13 values");
    if (rtlimits.rows() != 2 || rtlimits.cols() != 3)
        mlib::error("parlimits: rtlimits must be 2 x 3");
    if (fsunit.numel() != 1 || ir_length.numel() != 1)
        mlib::error("parlimits: fsunit and ir_length must be scalars");

    tlims = mainjit_type("tlims");
    errmsg = M<double>(-1.0);
    M<double> rt = rtlimits;

    // The upper level must be at most 0 dB and strictly above the lower one; -5 and -25 pass,
    // while -25 and -5 give code 6.
    if (limits(1) > 0 || limits(2) > 0 || limits(2) >= limits(1)) {
        errmsg = M<double>(6.0);
        return rt;
    }
    rt(1, 3) = limits(1);
    rt(2, 3) = limits(2);

    double t[14];   // t[3] .. t[13]: the times in samples
    for (int k = 3; k <= 13; ++k)
        t[k] = std::round(fsunit(1) * limits(k));
    // Only the lateral start (index 7) may be 0 samples, but it may not be negative; every time
    // must also fit in ir_length.
    bool bad = t[7] < 0;
    for (int k = 3; k <= 13; ++k) {
        if (k != 7 && t[k] < 1)
            bad = true;
        if (t[k] > ir_length(1))
            bad = true;
    }
    if (bad) {
        errmsg = M<double>(5.0);
        return rt;
    }

    tlims.etmi = t[3];
    tlims.etmi2 = t[4];
    tlims.etsi = t[5];
    tlims.ltlgi = t[6];
    tlims.stlfi = t[7];
    tlims.etlfi = t[8];
    // The lateral window check comes only after the lateral fields are stored, so error 7 still
    // returns them.
    if (t[7] >= t[8] && flagSet(sflags.laterale)) {
        errmsg = M<double>(7.0);
        return rt;
    }
    tlims.etiacci = t[9];
    tlims.ltiacci = t[10];
    tlims.dtsti = t[11];
    tlims.etsti = t[12];
    tlims.ltsti = t[13];
    // Error 8 leaves every time field already stored.
    if (t[12] >= t[13] && flagSet(sflags.stage))
        errmsg = M<double>(8.0);
    return rt;
}
