#include "skardel/dll_racpar.h"

#include <cmath>
#include <cstring>
#include <vector>

#include <malloc.h>

#include "mlib/Fourier.h"
#include "mlib/M.h"
#include "mlib/Runtime.h"
#include "skardel/racpar.h"

namespace {

// Ends the runtime and drops its FFT plans, so that a call leaves only the runtime's and
// FFTW's process-lifetime state behind. That state lives as long as the process: the library
// is linked to stay mapped after dlclose, so a host may unload and load it between calls.
// The arrays of a megabyte and more went back to the system when they were freed (they are
// mappings of their own); the smaller ones were freed on the call's own threads, into the
// allocator's per-thread arenas, which keep freed memory for their next user: it goes back to
// the system here, so that the host does not carry the call's peak.
void endRuntime() noexcept
{
    try {
        mlib::fftForgetPlans();
        mlib::exitM();
    } catch (...) {
    }
    ::malloc_trim(0);
}

}  // namespace

int dll_racpar(double* ir1, double* ir2, int n, double fs, int option, int deccomp, int temp, bool userrt,
               int rtlow, int rthigh, char* irname, char* outfile)
{
    if (n < 1 || ir1 == nullptr || (option != 1 && ir2 == nullptr) || irname == nullptr)
        return -1;
    if (!(fs > 0.0) || !std::isfinite(fs))
        return -1;

    // Nothing may leave the library as an exception: a caller in C or Python could not
    // catch it, and the runtime would never be ended.
    try {
        using mlib::M;
        mlib::initM(4010);
        // The responses as the computation's columns, each copied once. Column 2 is read only
        // for option 2; the other options carry it along unread, so it is not copied for them.
        auto columnOf = [n](const double* samples) {
            return M<double>::fromData(n, 1, std::vector<double>(samples, samples + n));
        };
        M<double> col1 = columnOf(ir1);
        M<double> col2 = option == 2 ? columnOf(ir2) : M<double>();
        const M<double> Mirname = mlib::TM(irname);
        const M<double> Moutfile = mlib::TM(outfile != nullptr ? outfile : "");
        // The flag is read as the byte a C caller passes: any non-zero value is true.
        unsigned char userrtByte = 0;
        std::memcpy(&userrtByte, &userrt, 1);
        M<double> Mrtlimits;
        if (userrtByte != 0)
            Mrtlimits = M<double>::fromCol({static_cast<double>(rtlow), static_cast<double>(rthigh)});

        const M<double> status =
            skardel::racparColumns(std::move(col1), std::move(col2), M<double>(fs), M<double>(option),
                                   M<double>(deccomp), M<double>(temp), Mrtlimits, Mirname, Moutfile, 2);
        endRuntime();
        return status.scalar() == 0.0 ? 0 : -1;
    } catch (...) {
        endRuntime();
        return -1;
    }
}
