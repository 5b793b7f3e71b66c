#pragma once
// The environment the tests start the program in, as a script would: a bare one with only PATH,
// plus the toolkit's folders of the test's own home (tests/PerProcessHome.cpp), so that the
// program leaves nothing in the user's folders or in /tmp either, and the sanitizers' options
// of the test's own run: the program is checked under the same rules as the test, its
// suppressions included (a toolkit library's own leak is not the program's).
#include <QProcessEnvironment>
#include <cstdlib>

inline QProcessEnvironment programEnvironment()
{
    QProcessEnvironment e;
    e.insert("PATH", "/usr/bin:/bin");
    for (const char* k : {"HOME", "TMPDIR", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "ASAN_OPTIONS", "LSAN_OPTIONS",
                          "UBSAN_OPTIONS"})
        if (const char* v = std::getenv(k))
            e.insert(k, v);
    return e;
}
