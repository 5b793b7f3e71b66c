/*
 * Builds an octave-type band-pass bank. It picks a list of nominal centres and a band fraction,
 * drops bands whose top edge reaches half the sampling rate, and designs sixth-order sections with
 * desoctfb. Bands with NaN rows are redesigned at fourth order, and rows still NaN are removed, so
 * FC, b and a stay aligned row for row.
 */
#include "rat/ComputeFilt.h"

#include <cmath>
#include <vector>

#include "dsp/FilterBank.h"
#include "mlib/MatrixError.h"

using mlib::M;

namespace {

constexpr int FB_ORDER = 6;

// The nominal lists keep the values the results are labelled with (62.5, 1260 and 3160 Hz).
const std::vector<double> FCOCT = {62.5, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
const std::vector<double> FC2OCT = {176.8, 707.1, 2828.4};
const std::vector<double> FCTHIRD = {40,   50,   62.5, 80,   100,  125,  160,  200,  250,
                                     315,  400,  500,  630,  800,  1000, 1260, 1600, 2000,
                                     2500, 3160, 4000, 5000, 6300, 8000, 10000};

// Rows of b whose first coefficient is NaN: the bands desoctfb found unstable.
std::vector<int> unstableRows(const M<double>& b)
{
    std::vector<int> rows;
    for (int k = 1; k <= b.rows(); ++k)
        if (std::isnan(b(k, 1)))
            rows.push_back(k);
    return rows;
}

}  // namespace

M<double> ComputeFilt(const M<double>& fs, const M<double>& bandwidth, M<double>& a, M<double>& FC)
{
    MLIB_FUNCTION("ComputeFilt");
    if (fs.numel() != 1 || bandwidth.numel() != 1)
        mlib::error("ComputeFilt: fs and bandwidth must be scalars");
    const double fsv = fs(1);
    const double bw = bandwidth(1);

    std::vector<double> fc;
    double frac;
    // Codes 0, 3 and 1 give fractions 1, 1/3 and 2. Any other code gives one band at 0 Hz with an
    // infinite fraction.
    if (bw == 0) {
        fc = FCOCT;
        frac = 1;
    } else if (bw == 3) {
        fc = FCTHIRD;
        frac = 1.0 / 3;
    } else if (bw == 1) {
        fc = FC2OCT;
        frac = 2;
    } else {
        fc = {0.0};
        frac = mlib::Inf;
    }

    // With an infinite fraction the limit would be 0, and 0 >= 0 would drop the lone 0 Hz band, so
    // the cut runs only when some centre is nonzero.
    bool anyBand = false;
    for (double f : fc)
        anyBand = anyBand || f != 0;
    if (anyBand) {
        // Leave out every band whose upper edge reaches half the sampling rate.
        const double top = (fsv / 2) / std::pow(2.0, frac / 2);
        // A band's top edge is f·2^(frac/2). At 44100 Hz with octaves the limit is about 15592 Hz,
        // so 16000 is dropped; at 48000 Hz it is about 16971 Hz, so 16000 stays.
        std::vector<double> kept;
        for (double f : fc)
            if (!(f >= top))
                kept.push_back(f);
        fc = std::move(kept);
    }

    FC = M<double>(1, static_cast<int>(fc.size()));
    for (size_t k = 0; k < fc.size(); ++k)
        FC(static_cast<int>(k) + 1) = fc[k];

    M<double> b = desoctfb(fsv, FC, frac, FB_ORDER, a);

    // Unstable bands get a second chance at the order below.
    const std::vector<int> unstable = unstableRows(b);
    if (!unstable.empty()) {
        M<double> fcU(1, static_cast<int>(unstable.size()));
        for (size_t k = 0; k < unstable.size(); ++k)
            fcU(static_cast<int>(k) + 1) = FC(unstable[k]);
        M<double> aa;
        const M<double> bb = desoctfb(fsv, fcU, frac, FB_ORDER - 2, aa);
        // Entry k of the retry maps back to row unstable[k]. Columns past the lower design's width
        // are zeroed, so each row keeps seven columns.
        for (size_t k = 0; k < unstable.size(); ++k) {
            const int row = unstable[k];
            for (int c = 1; c <= FB_ORDER + 1; ++c) {
                const bool inLower = c <= bb.cols();
                b(row, c) = inLower ? bb(static_cast<int>(k) + 1, c) : 0.0;
                a(row, c) = inLower ? aa(static_cast<int>(k) + 1, c) : 0.0;
            }
        }
    }

    // Bands still unstable are left out.
    const std::vector<int> lost = unstableRows(b);
    if (!lost.empty()) {
        M<double> rows(1, static_cast<int>(lost.size()));
        for (size_t k = 0; k < lost.size(); ++k)
            rows(static_cast<int>(k) + 1) = lost[k];
        // Removes those rows from b and a and the same positions from FC, so the band count must
        // come from FC.
        b.erase(rows, mlib::c_p);
        a.erase(rows, mlib::c_p);
        FC.erase(rows);
    }
    return b;
}
