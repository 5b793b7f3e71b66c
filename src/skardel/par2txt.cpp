#include "skardel/par2txt.h"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "mlib/MatrixError.h"
#include "mlib/Text.h"

namespace skardel {

using mlib::M;

namespace {

void appendValue(std::string& out, double v)
{
    if (std::isfinite(v))
        out += mlib::formatText("\t%.2f", v);
    else
        out += '\t';
}

// Writes text to path through a temporary file in the same folder, renamed over path once
// complete; the temporary file is removed on any failure.
bool writeWhole(const std::string& path, const std::string& text)
{
    // A name of our own rather than mkstemp's, so that open() applies the caller's umask to
    // the usual 0666 rights of a results file.
    static std::atomic<unsigned> counter{0};
    std::string tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = path + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    size_t done = 0;
    bool ok = true;
    while (ok && done < text.size()) {
        const ssize_t w = ::write(fd, text.data() + done, text.size() - done);
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0)
            ok = false;
        else
            done += static_cast<size_t>(w);
    }
    if (::close(fd) != 0)
        ok = false;
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0)
        ok = false;
    if (!ok)
        ::unlink(tmp.c_str());
    return ok;
}

}  // namespace

M<double> par2txt(const M<M<double>>& pars, const M<double>& /*fs*/, const M<double>& irname,
                  const M<double>& filename)
{
    MLIB_FUNCTION("RoomAC_DLL/Skardel/par2txt");
    if (pars.rows() != 2 || pars.cols() < 2)
        mlib::error("par2txt: the table needs two rows and at least two columns");

    std::string out = mlib::Mstr(irname);
    out += '\n';
    out += mlib::Mstr(pars(1, 2));
    const M<double>& fc = pars(2, 2);
    for (int k = 1; k <= fc.numel(); ++k)
        out += mlib::formatText("\t%i", std::round(fc(k)));
    out += '\n';

    for (int j = 3; j <= pars.cols(); ++j) {
        out += mlib::Mstr(pars(1, j));
        const M<double>& v = pars(2, j);
        for (int l = 1; l <= v.rows(); ++l) {
            for (int k = 1; k <= v.cols(); ++k)
                appendValue(out, v(l, k));
            out += '\n';
        }
    }

    out += mlib::Mstr(pars(1, 1));
    const M<double>& r = pars(2, 1);
    appendValue(out, r.isempty() ? mlib::NaN : r(1));
    out += '\n';

    return M<double>(writeWhole(mlib::Mstr(filename), out) ? 0.0 : -1.0);
}

}  // namespace skardel
