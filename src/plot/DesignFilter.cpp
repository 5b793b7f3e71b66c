/*
 * Dispatches on the filter type to a designer and returns that designer's error code, which
 * FilterDesignReason and FilterDesignErrorMessage turn into text. Types 1 to 3 go to FilterBSLPHP,
 * and types 0 and 5 go to FilterBP. Type 4 takes the ComputeFilt bank, keeps its rows chosen by
 * the centre-frequency settings, and keeps the whole bank for bandwidth code 2.
 */
#include "plot/DesignFilter.h"

#include <cmath>
#include <vector>

#include "core/OctaveFraction.h"
#include "dsp/BandFilter.h"
#include "platform/AfxNumbers.h"
#include "rat/ComputeFilt.h"

using mlib::M;

namespace {

// The octave fraction of a stored text; a text the parser cannot read designs nothing sensible,
// so it counts as 0 and the band filters report it.
double Fraction(const CString& text)
{
    try {
        return ParseOctaveFraction(text);
    } catch (int) {
        return 0.0;
    }
}

// The order is the number at the start of its text ("6 (standard)").
double Order(const CString& text) { return std::trunc(AfxAtof(text)); }

// Copies the listed 1-based rows, in list order, with all columns: keep {2, 5} gives a two-row
// matrix of rows 2 and 5.
M<double> Rows(const M<double>& m, const std::vector<int>& keep)
{
    M<double> out(static_cast<int>(keep.size()), m.cols());
    for (size_t r = 0; r < keep.size(); ++r)
        for (int c = 1; c <= m.cols(); ++c)
            out(static_cast<int>(r) + 1, c) = m(keep[r], c);
    return out;
}

}  // namespace

int DesignFilter(const FilterSettings& f, double fs, int bandwidth, M<double>& a, M<double>& b, M<double>& fc)
{
    const M<double> none;
    M<double> err(0.0), hOut;
    switch (f.type) {
    case 1:
    case 2:
    case 3: {
        // Band-stop reads the centre, order and type fields of the band filters; low-pass and
        // high-pass read the cut-off and their own order and type fields. The type number itself
        // is passed on, so FilterBSLPHP chooses among the three.
        const bool bandStop = f.type == 1;
        b = FilterBSLPHP(none, M<double>(fs), M<double>(AfxAtof(bandStop ? f.bpBsCenterFreq : f.cutOff)),
                         M<double>(Fraction(f.octave)), M<double>(Order(bandStop ? f.bpBsOrder : f.lpHpOrder)),
                         M<double>(static_cast<double>(f.type)),
                         M<double>(static_cast<double>(bandStop ? f.bpBsType : f.lpHpType)), M<double>(0.0), a, hOut,
                         err);
        return static_cast<int>(err(1));
    }
    case 0: {
        double centre = AfxAtof(f.bpBsCenterFreq);
        // A stored 63 is designed as 62.5; every other centre passes as read.
        if (centre == 63)
            centre = 62.5;
        M<double> centres = f.multipleBands ? M<double>::fromRow({centre, AfxAtof(f.bpBsCenterFreqEnd)})
                                            : M<double>(centre);
        fc = FilterBP(none, M<double>(fs), centres, M<double>(Fraction(f.octave)), M<double>(Order(f.bpBsOrder)),
                      M<double>(static_cast<double>(f.bpBsType)), M<double>(0.0), b, a, hOut, err);
        return static_cast<int>(err(1));
    }
    case 5: {
        const double lower = AfxAtof(f.bpBsCenterFreq), upper = AfxAtof(f.bpBsCenterFreqEnd);
        // An empty or negative range has no band of positive width: the band filter would be
        // asked for 0 or fewer octaves.
        if (!(lower > 0 && upper > lower))
            return 10;
        // The band is given by its geometric centre and its width in octaves: 100 to 400 Hz gives
        // a centre of 200 Hz and log2(4) = 2 octaves.
        const double centre = std::sqrt(lower * upper);
        fc = FilterBP(none, M<double>(fs), M<double>(centre), M<double>(std::log2(upper / lower)),
                      M<double>(Order(f.bpBsOrder)), M<double>(static_cast<double>(f.bpBsType)), M<double>(0.0), b,
                      a, hOut, err);
        // On success, fc becomes the single geometric centre, whatever FilterBP returned.
        if (err(1) == 0)
            fc = M<double>(centre);
        return static_cast<int>(err(1));
    }
    case 4: {
        M<double> A, FC;
        const M<double> B = ComputeFilt(M<double>(fs), M<double>(static_cast<double>(bandwidth)), A, FC);
        // Bandwidth code 2 returns the bank as it stands, with fc 0, and ignores the
        // centre-frequency fields.
        if (bandwidth == 2) {
            fc = M<double>(0.0);
            b = B;
            a = A;
            return 0;
        }
        std::vector<int> keep;
        const int n = FC.numel();
        const double from = std::round(AfxAtof(f.bpBsCenterFreq));
        // Several bands keep every bank band whose rounded centre lies in [from, to], with both
        // ends included.
        if (f.multipleBands) {
            const double to = std::round(AfxAtof(f.bpBsCenterFreqEnd));
            for (int k = 1; k <= n; ++k)
                if (std::round(FC(k)) >= from && std::round(FC(k)) <= to)
                    keep.push_back(k);
        } else if (n > 0) {
            // For one band, k counts the centres at or below `from`. With ascending centres 125,
            // 250 and 500 and a `from` of 300, k is 2 and picks 250 Hz. A `from` below every
            // centre gives 0, which falls back to the first band.
            int k = 0;
            for (int i = 1; i <= n; ++i)
                if (std::round(FC(i)) <= from)
                    ++k;
            keep.push_back(k < 1 ? 1 : k);
        }
        // No band in the range: the callers index the first row, so this is a failure.
        if (keep.empty())
            return 1;
        b = Rows(B, keep);
        a = Rows(A, keep);
        fc = M<double>(1, static_cast<int>(keep.size()));
        for (size_t i = 0; i < keep.size(); ++i)
            fc(static_cast<int>(i) + 1) = FC(keep[i]);
        return 0;
    }
    default:
        return kFilterDesignUnknownType;
    }
}

CString FilterDesignReason(int code)
{
    switch (code) {
    case 1: return "Center frequency is too high (or octave fraction bandwidth is to low)";
    case 2: return "The filter is unstable with the current settings. Try to reduce the filter order";
    case 4: return "The filter is not stable, try reducing the filter order or the cutoff frequency.";
    case 10: return "Upper frequency is too high (or too low). Try to reduce the upper frequency";
    default: return CString();
    }
}

CString FilterDesignErrorMessage(int code)
{
    // A code without a reason leaves an empty line between "Filtering error." and the note about
    // the dialog.
    return CString("Filtering error.\n") + FilterDesignReason(code) +
           "\nThe 'Filter settings' dialog box will now be opened.";
}
