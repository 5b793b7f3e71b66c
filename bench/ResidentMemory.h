#pragma once
// The process's resident memory as the kernel counts it, for the benchmarks' peak_MB counters.
#include <fstream>
#include <string>

// A field of /proc/self/status in kB (VmRSS: now, VmHWM: the high-water mark); -1 when absent.
inline long statusKb(const char* key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string k = std::string(key) + ":";
    while (std::getline(in, line))
        if (line.rfind(k, 0) == 0)
            return std::stol(line.substr(k.size()));
    return -1;
}

// The high-water mark of resident memory in MiB; 0 when the kernel does not tell.
inline double peakMiB()
{
    const long kb = statusKb("VmHWM");
    return kb < 0 ? 0.0 : kb / 1024.0;
}

// Lowers the high-water mark to what is resident now; false where the kernel does not allow it.
inline bool resetPeak()
{
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    return static_cast<bool>(out.flush());
}
