#pragma once
// How many threads this process has now: tests compare it before and after a call to show that
// no worker outlives it.
#include <dirent.h>

inline int threadCount()
{
    int n = 0;
    if (DIR* d = opendir("/proc/self/task")) {
        while (const dirent* e = readdir(d))
            n += e->d_name[0] != '.';
        closedir(d);
    }
    return n;
}
