#pragma once
// Start, end and settings of the matrix runtime: initM/exitM, the default error flags, the
// debug trace, tic/toc and warnings.
//
// The runtime needs no set-up of its own: every function works before initM and after exitM.
// initM and exitM keep the calls of the system's code (which ends the runtime more than
// once) meaningful and harmless: both may be called any number of times.
#include <string>
#include <string_view>
#include <utility>

#include "mlib/M.h"
#include "mlib/Text.h"

namespace mlib {

// Marks the runtime started. `code` is the start-up code the system passes (4010); no
// behaviour depends on it.
void initM(int code = 4010);
// Marks the runtime ended and flushes stdout, stderr and the files opened with fopen.
void exitM();
// Whether initM has been called since the last exitM.
bool isRuntimeStarted();

// The default error flags: a bit set. mt_set_default_error_flags(on, off) sets the bits of
// `on`, then clears the bits of `off`. The flag 8 (kTraceFlag) switches on the trace of
// debug(). The flags start at 0.
inline constexpr int kTraceFlag = 8;
void mt_set_default_error_flags(int on, int off);
int mt_default_error_flags();

// With the flag 8 set, writes "<sign> <name>" to stderr (the entry "+" and exit "-" of a
// matrix function); does nothing otherwise.
void debug(std::string_view sign, std::string_view name);

// tic starts the one stopwatch (steady clock) and returns its start as an id (microseconds);
// toc gives the seconds since the last tic, or since the start `id` returned by a tic.
// toc before any tic is an error.
M<double> tic();
M<double> toc();
M<double> toc(const M<double>& id);

// warning(text) writes "warning: text" to stderr unless warnings are off. warning("off")
// and warning("on") switch all warnings for the whole process (an identifier given as a
// second argument, as in warning("off", "all"), is accepted and means all). With further
// arguments the text is a format, as for sprintf.
void warning(std::string_view text);
void warning(const M<double>& text);
template <class... A>
    requires(sizeof...(A) >= 1)
void warning(std::string_view format, A&&... args);
bool warningsEnabled();
// The text of the last warning shown (warnings given while they are off are not kept).
M<double> lastwarn();

namespace detail {
// stateForm: `format` is "on" or "off"; otherwise `text` is the warning's formatted text.
void warningWithArgs(std::string_view format, const std::string& text, bool stateForm);
}

template <class... A>
    requires(sizeof...(A) >= 1)
void warning(std::string_view format, A&&... args)
{
    if (format == "on" || format == "off") {
        detail::warningWithArgs(format, std::string(), true);
        return;
    }
    detail::warningWithArgs(format, formatText(format, std::forward<A>(args)...), false);
}

template <class... A>
    requires(sizeof...(A) >= 1)
void warning(const M<double>& format, A&&... args)
{
    const std::string f = detail::formatOf(format);
    warning(std::string_view(f), std::forward<A>(args)...);
}

}  // namespace mlib
