#include "mlib/WorkerPool.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <utility>

namespace mlib {

namespace {

constexpr signed char kPending = 0, kClaimed = 1, kDone = 2;

std::atomic<int> g_running{0};

}  // namespace

WorkerPool::WorkerPool(int count, int threads, Task task)
    : task_(std::move(task)), state_(static_cast<size_t>(count > 0 ? count : 0), kPending)
{
    if (count < 1)
        return;
    const int n = threads < count - 1 ? threads : count - 1;   // the caller takes one item at least
    if (n < 1)
        return;
    threads_.reserve(static_cast<size_t>(n));
    std::lock_guard<std::mutex> g(lock_);   // the workers wait until every thread is started
    for (int w = 1; w <= n; ++w) {
        try {
            threads_.emplace_back([this, w] { work(w); });
        } catch (...) {
            break;   // fewer threads; the caller computes what they leave
        }
    }
}

WorkerPool::~WorkerPool()
{
    stop();
    for (std::thread& t : threads_)
        t.join();
}

bool WorkerPool::take(int item)
{
    if (item < 0 || item >= static_cast<int>(state_.size()))
        return false;
    std::unique_lock<std::mutex> g(lock_);
    signed char& s = state_[static_cast<size_t>(item)];
    // An item no worker has started is the caller's at once: the calling thread works too,
    // rather than wait.
    changed_.wait(g, [&] { return s != kClaimed; });
    if (s == kDone)
        return true;
    s = kDone;   // the caller's from here
    return false;
}

void WorkerPool::stop()
{
    std::lock_guard<std::mutex> g(lock_);
    stop_ = true;
    changed_.notify_all();
}

int WorkerPool::cores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0)
            return n;
    }
    const unsigned h = std::thread::hardware_concurrency();
    return h > 0 ? static_cast<int>(h) : 1;
}

int WorkerPool::running()
{
    return g_running.load(std::memory_order_relaxed);
}

int WorkerPool::idleCores()
{
    const int all = cores();
    // The fourth field of the load average is "runnable/existing" scheduling entities, the
    // calling thread among the runnable ones.
    FILE* f = std::fopen("/proc/loadavg", "r");
    if (!f)
        return all;
    double a = 0.0, b = 0.0, c = 0.0;
    int runnable = 0, existing = 0;
    const int read = std::fscanf(f, "%lf %lf %lf %d/%d", &a, &b, &c, &runnable, &existing);
    std::fclose(f);
    if (read != 5 || runnable < 1)
        return all;
    return std::max(1, std::min(all, all - (runnable - 1)));
}

int WorkerPool::threadsFor(int items, double itemBytes, double ownBytes, int limit)
{
    const int n = std::min(cores(), items);
    if (limit > 0)
        return std::min(n, limit);
    // In double until it is known to be below n: a tiny item or a huge job overflows an int.
    const double byMemory = 1.0 + std::floor(std::max(256.0 * 1048576.0, ownBytes) / std::max(itemBytes, 1.0));
    return byMemory < n ? static_cast<int>(byMemory) : n;
}

void WorkerPool::work(int worker)
{
    std::unique_lock<std::mutex> g(lock_);
    for (;;) {
        const int count = static_cast<int>(state_.size());
        while (next_ < count && state_[static_cast<size_t>(next_)] != kPending)
            ++next_;
        if (stop_ || next_ >= count)
            break;
        const int item = next_++;
        state_[static_cast<size_t>(item)] = kClaimed;
        g.unlock();
        bool ok = true;
        g_running.fetch_add(1, std::memory_order_relaxed);
        try {
            task_(item, worker);
        } catch (...) {
            ok = false;   // the caller runs the item again and raises the error itself
        }
        g_running.fetch_sub(1, std::memory_order_relaxed);
        g.lock();
        state_[static_cast<size_t>(item)] = ok ? kDone : kPending;
        if (!ok)
            stop_ = true;
        changed_.notify_all();
    }
}

}  // namespace mlib
