#pragma once
// Errors of the matrix runtime and the stack of function names that lets a message say
// which signal function failed ("Error in MLS_fht()").
#include <stdexcept>
#include <string>

namespace mlib {

class MatrixError : public std::runtime_error {
public:
    MatrixError(const std::string& text, std::string function);
    // Name of the innermost signal function running when the error was raised ("" outside any).
    const std::string& function() const { return function_; }

private:
    std::string function_;
};

// Raises MatrixError with the text; an empty text does nothing, as callers rely on.
void error(const std::string& text);
void error(const char* text);

// The error stack: each signal function pushes its name while it runs. The depth wraps at
// 256, as the original runtime's did, so deep recursion can never overflow it. It is per
// thread, since the FFT tuning thread runs matrix code too.
namespace errstack {
void push(const char* name);
void pop();
int depth();
const char* top();   // "" when empty
}

class ErrorScope {
public:
    explicit ErrorScope(const char* name) { errstack::push(name); }
    ~ErrorScope() { errstack::pop(); }
    ErrorScope(const ErrorScope&) = delete;
    ErrorScope& operator=(const ErrorScope&) = delete;
};

#define MLIB_CAT2(a, b) a##b
#define MLIB_CAT(a, b) MLIB_CAT2(a, b)
// Names the running signal function on the error stack until the end of the enclosing scope.
#define MLIB_FUNCTION(name) ::mlib::ErrorScope MLIB_CAT(mlib_scope_, __LINE__)(name)

}  // namespace mlib
