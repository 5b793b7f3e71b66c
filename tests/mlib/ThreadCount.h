#pragma once
// How many threads this process has now: tests compare it before and after a call to show that
// no worker outlives it.
#include <dirent.h>

#include <chrono>
#include <thread>

inline int listedThreads()
{
    int n = 0;
    if (DIR* d = opendir("/proc/self/task")) {
        while (const dirent* e = readdir(d))
            n += e->d_name[0] != '.';
        closedir(d);
    }
    return n;
}

// A joined thread can stay listed for a moment while the kernel finishes its exit (join returns
// when the thread's id is cleared, a little before its task goes): the count once it holds still
// for a few milliseconds.
inline int threadCount()
{
    int n = listedThreads();
    for (int still = 0, tries = 0; still < 3 && tries < 500; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const int m = listedThreads();
        still = m == n ? still + 1 : 0;
        n = m;
    }
    return n;
}
