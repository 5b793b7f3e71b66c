/*
 * Raises MatrixError tagged with the top name of a per-thread stack of function names, which
 * ErrorScope pushes and pops; an empty or null text raises nothing. The stack is an array used
 * from slot 1, so depth 0 means empty.
 */
#include "mlib/MatrixError.h"

#include "mlib/Runtime.h"

namespace mlib {

namespace {
constexpr int kStackSize = 256;
struct Stack {
    const char* names[kStackSize + 1] = {};
    int depth = 0;
};
thread_local Stack t_stack;
}  // namespace

MatrixError::MatrixError(const std::string& text, std::string function)
    : std::runtime_error(text), function_(std::move(function)) {}

void error(const std::string& text)
{
    if (text.empty())
        return;
    throw MatrixError(text, errstack::top());
}

void error(const char* text)
{
    if (text == nullptr || *text == '\0')
        return;
    error(std::string(text));
}

namespace errstack {

void push(const char* name)
{
    int d = t_stack.depth + 1;
    // Past 256 the depth restarts at 1, so the 257th push overwrites names[1] and never writes
    // past the array.
    if (d > kStackSize)
        d = 1;
    t_stack.depth = d;
    t_stack.names[d] = name;
    if (mt_default_error_flags() & kTraceFlag)
        debug("+", name ? name : "");
}

void pop()
{
    if (t_stack.depth > 0) {
        // Traced before the decrement, so the name printed is the one being popped.
        if (mt_default_error_flags() & kTraceFlag)
            debug("-", top());
        --t_stack.depth;
    }
}

int depth() { return t_stack.depth; }

const char* top()
{
    if (t_stack.depth <= 0)
        return "";
    const char* n = t_stack.names[t_stack.depth];
    return n ? n : "";
}

}  // namespace errstack
}  // namespace mlib
