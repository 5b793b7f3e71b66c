/*
 * Keeps the runtime's process-wide state in atomics: the started mark, the error flag bits, the
 * warnings switch and the stopwatch start, with the last warning text behind a mutex. initM and
 * exitM only flip the started mark, and exitM also flushes files and the standard streams;
 * isRuntimeStarted is its only reader. Every warning form goes through warningWithArgs, which
 * either sets the switch or records and prints the text.
 */
#include "mlib/Runtime.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "mlib/File.h"

namespace mlib {

namespace {

std::atomic<bool> started{false};
std::atomic<int> errorFlags{0};
std::atomic<bool> warningsOn{true};

// Start of the stopwatch in microseconds of the steady clock; -1 before the first tic.
std::atomic<long long> ticStart{-1};

std::mutex lastWarnMutex;
std::string lastWarning;

long long nowMicros()
{
    using namespace std::chrono;
    // The steady clock does not jump with wall-clock changes, so the difference of two reads is
    // never negative.
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void writeStderr(const std::string& s)
{
    std::fwrite(s.data(), 1, s.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

void initM(int code)
{
    (void)code;
    started = true;
}

void exitM()
{
    started = false;
    detail::flushAllFiles();
    std::fflush(stdout);
    std::fflush(stderr);
}

bool isRuntimeStarted() { return started; }

void mt_set_default_error_flags(int on, int off)
{
    int cur = errorFlags.load();
    // On failure compare_exchange_weak reloads cur, so the loop retries until no other thread
    // changed the flags in between. Example: flags 5, on 8, off 1 gives (5|8) & ~1 = 12.
    while (!errorFlags.compare_exchange_weak(cur, (cur | on) & ~off)) {
    }
}

int mt_default_error_flags() { return errorFlags; }

void debug(std::string_view sign, std::string_view name)
{
    if (!(errorFlags & kTraceFlag))
        return;
    std::string line(sign);
    line += ' ';
    line += name;
    line += '\n';
    writeStderr(line);
}

M<double> tic()
{
    const long long t = nowMicros();
    ticStart = t;
    return M<double>(static_cast<double>(t));
}

M<double> toc()
{
    const long long t0 = ticStart;
    if (t0 < 0)
        error("toc: called before tic");
    // Microseconds times 1e-6 give seconds, e.g. 2500000 becomes 2.5.
    return M<double>(static_cast<double>(nowMicros() - t0) * 1e-6);
}

M<double> toc(const M<double>& id)
{
    // Only a finite, non-negative real scalar is accepted, so the cast to long long below is
    // defined.
    if (!id.isscalar() || id.iscomplex() || !std::isfinite(id.scalar()) || id.scalar() < 0)
        error("toc: the id must be a value returned by tic");
    return M<double>(static_cast<double>(nowMicros() - static_cast<long long>(id.scalar())) * 1e-6);
}

namespace detail {

void warningWithArgs(std::string_view format, const std::string& text, bool stateForm)
{
    if (stateForm) {
        // Only "on" enables; "off" disables.
        warningsOn = format == "on";
        return;
    }
    if (!warningsOn)
        return;
    {
        std::lock_guard<std::mutex> lock(lastWarnMutex);
        // Stored under the lock because lastwarn may read it from another thread, and only for
        // warnings that are actually printed.
        lastWarning = text;
    }
    writeStderr("warning: " + text + "\n");
}

}  // namespace detail

void warning(std::string_view text)
{
    if (text == "on" || text == "off") {
        detail::warningWithArgs(text, std::string(), true);
        return;
    }
    detail::warningWithArgs(text, std::string(text), false);
}

void warning(const M<double>& text)
{
    const std::string s = detail::formatOf(text);
    warning(std::string_view(s));
}

bool warningsEnabled() { return warningsOn; }

M<double> lastwarn()
{
    std::lock_guard<std::mutex> lock(lastWarnMutex);
    return TM(lastWarning);
}

}  // namespace mlib
