/*
 * Builds the whole text of the result table in one string, then resolves the file name and writes
 * that string through an AtomicFile that is committed at the end. The table follows the racpar
 * layout: row 1 holds the labels, row 2 the values, row 3 the decimals and row 4 the modulation
 * frequencies. Column 2 supplies the frequency line, columns 3 onward the parameters, and column 1
 * the closing distance line.
 */
#include "rat/par2txt.h"

#include <cmath>
#include <string>

#include "mlib/MatrixError.h"
#include "mlib/Text.h"
#include "platform/AtomicFile.h"
#include "platform/StoredPath.h"

using mlib::M;

namespace {

bool printable(double v)
{
    // Only finite values are formatted; NaN and infinities become a bare tab so the following
    // columns stay aligned.
    return !std::isnan(v) && !std::isinf(v);
}

}  // namespace

M<double> par2txt(const M<M<double>>& pars, const M<double>& irname, const M<double>& filename)
{
    MLIB_FUNCTION("par2txt");

    // The whole text first: nothing reaches the disk unless the table could be formatted.
    std::string out;
    out += mlib::Mstr(irname);
    out += "\n";

    // Column 2 supplies the frequency line; each band frequency is rounded to a whole number
    // before it meets "%i".
    const M<double>& fc = pars(2, 2);
    out += mlib::Mstr(pars(1, 2));
    for (int k = 1; k <= fc.numel(); ++k)
        out += mlib::formatText("\t%i", std::round(fc(k)));
    out += "\n";

    for (int j = 3; j <= pars.cols(); ++j) {
        const std::string label = mlib::Mstr(pars(1, j));
        const bool mtf = label == "MTF";
        out += label;
        if (mtf)
            out += "\n";
        const M<double>& values = pars(2, j);
        // The decimal count is element 1 of row 3; for example, 2 builds "\t%.2f", so 1.234 is
        // written as "\t1.23".
        const std::string format = "\t%." + mlib::Mstr(mlib::int2str(M<double>(pars(3, j)(1)))) + "f";
        for (int l = 1; l <= values.rows(); ++l) {
            if (mtf)
                out += mlib::formatText("%.2fHz", pars(4, j)(l));
            for (int k = 1; k <= values.cols(); ++k) {
                const double v = values(l, k);
                out += printable(v) ? mlib::formatText(format, v) : std::string("\t");
            }
            out += "\n";
        }
    }

    // Column 1 (the distance) comes last; an empty or non-finite distance leaves only the tab.
    out += mlib::Mstr(pars(1, 1));
    const M<double>& dist = pars(2, 1);
    if (!dist.isempty() && printable(dist(1)))
        out += mlib::formatText("\t%.2f", dist(1));
    else
        out += "\t";
    out += "\n";

    // The whole path, macro expanded; never cut short.
    const std::string name = mlib::Mstr(filename);
    const std::string path = StoredPath::Resolve(name);
    AtomicFile file(path);
    // Both failures raise through mlib::error with the resolved path, so the message shows the
    // expanded name rather than the "$(Setups)" form.
    if (!file.ok())
        mlib::error("par2txt: cannot open \"" + path + "\" for writing");
    file.stream().write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file.Commit())
        mlib::error("par2txt: cannot write \"" + path + "\"");
    return M<double>();
}
