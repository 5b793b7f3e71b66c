#include "mlib/WorkerPool.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

namespace mlib {

namespace {

constexpr signed char kPending = 0, kClaimed = 1, kDone = 2;

// A hint to the core that it is spinning (less power, the sibling thread gets the pipeline).
inline void pause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

std::atomic<int> g_running{0};
// Parked threads spinning for their next job: runnable to the system, yet idle to us.
std::atomic<int> g_spinning{0};

// The process's parked threads: each waits for a job, runs it, and waits again. The set itself is
// never freed, so that a pool may hand its threads back however late in the process's end; its
// waiting threads are joined when the process or the library ends (see g_reaper).
class Parked {
public:
    // The set, made at the first call. A child process made by fork() has none of the parent's
    // threads: it starts a set of its own, which keeps the parent's (of no more use there)
    // reachable, so that a leak check at the child's end does not take it for lost memory.
    static Parked& get()
    {
        static std::once_flag once;
        std::call_once(once, [] {
            instance_.store(new Parked);
            pthread_atfork(nullptr, nullptr, [] {
                Parked* fresh = new Parked;
                fresh->parent_ = instance_.load();
                instance_.store(fresh);
            });
        });
        return *instance_.load();
    }
    // The set if one was made.
    static Parked* find() { return instance_.load(); }

    // Runs job on a waiting thread, or on a new one when none waits, counting it in *out (under
    // the set's lock) until the thread waits again. False when no thread can be had.
    bool lend(std::function<void()> job, int* out)
    {
        std::lock_guard<std::mutex> g(lock_);
        Slot* s = nullptr;
        if (!waiting_.empty()) {
            s = waiting_.back();
            waiting_.pop_back();
        } else {
            if (slots_.size() >= kMost)
                return false;
            try {
                slots_.push_back(std::make_unique<Slot>());
                s = slots_.back().get();
                s->thread = std::thread([this, s] { loop(s); });
            } catch (...) {
                if (!slots_.empty() && slots_.back().get() == s)
                    slots_.pop_back();
                return false;
            }
        }
        s->job = std::move(job);
        s->out = out;
        ++*out;
        // A thread still watching for a job sees this and needs no call: the call costs nothing
        // then. (Under the lock: once it is free, the thread may finish the job, come back, and
        // be ended by releaseParked().)
        s->ready.store(true, std::memory_order_release);
        s->wake.notify_one();
        return true;
    }

    // Until every thread counted in *out waits again.
    void wait(const int* out)
    {
        std::unique_lock<std::mutex> g(lock_);
        back_.wait(g, [out] { return *out == 0; });
    }

    int count()
    {
        std::lock_guard<std::mutex> g(lock_);
        return static_cast<int>(slots_.size());
    }

    // Joins the waiting threads; those lent out stay with their pools.
    void release()
    {
        std::vector<std::unique_ptr<Slot>> gone;
        {
            std::lock_guard<std::mutex> g(lock_);
            for (Slot* s : waiting_) {
                s->quit = true;
                s->ready.store(true, std::memory_order_release);
                s->wake.notify_one();
                const auto it = std::find_if(slots_.begin(), slots_.end(),
                                             [s](const std::unique_ptr<Slot>& p) { return p.get() == s; });
                gone.push_back(std::move(*it));
                slots_.erase(it);
            }
            waiting_.clear();
        }
        for (const std::unique_ptr<Slot>& s : gone)
            s->thread.join();
    }

private:
    // More would only come from many jobs at once, each then slower on the shared cores.
    static constexpr size_t kMost = 64;

    struct Slot {
        std::thread thread;
        std::function<void()> job;
        int* out = nullptr;
        bool quit = false;
        std::atomic<bool> ready{false};   // a job or quit is there: ends the spin before the sleep
        std::condition_variable wake;
    };

    // A thread put to sleep costs tens of microseconds to wake (more on a virtual machine), as
    // much as a short job takes: a thread back from one first watches for the next a while, as
    // a job that splits a run's channels, or a transform's passes, asks again at once.
    static void spinFor(const Slot* s)
    {
        using Clock = std::chrono::steady_clock;
        constexpr auto kSpin = std::chrono::microseconds(500);
        const Clock::time_point until = Clock::now() + kSpin;
        g_spinning.fetch_add(1, std::memory_order_relaxed);
        do {
            for (int i = 0; i < 64 && !s->ready.load(std::memory_order_acquire); ++i)
                pause();
        } while (!s->ready.load(std::memory_order_acquire) && Clock::now() < until);
        g_spinning.fetch_sub(1, std::memory_order_relaxed);
    }

    void loop(Slot* s)
    {
        std::unique_lock<std::mutex> g(lock_);
        for (;;) {
            if (!s->ready.load(std::memory_order_relaxed)) {
                g.unlock();
                spinFor(s);
                g.lock();
            }
            s->wake.wait(g, [s] { return s->quit || s->job; });
            if (!s->job)
                return;
            s->ready.store(false, std::memory_order_relaxed);
            std::function<void()> job = std::move(s->job);
            s->job = nullptr;
            g.unlock();
            job();
            job = nullptr;
            g.lock();
            // Waiting again before the pool hears it is back, so that the pool's next job finds
            // the thread.
            --*s->out;
            s->out = nullptr;
            waiting_.push_back(s);
            back_.notify_all();
        }
    }

    static std::atomic<Parked*> instance_;

    Parked* parent_ = nullptr;
    std::mutex lock_;
    std::condition_variable back_;
    std::vector<std::unique_ptr<Slot>> slots_;
    std::vector<Slot*> waiting_;
};

std::atomic<Parked*> Parked::instance_{nullptr};

// Joins the waiting threads when the process ends or the library holding this code is unloaded.
struct Reaper {
    ~Reaper()
    {
        if (Parked* p = Parked::find())
            p->release();
    }
} g_reaper;

}  // namespace

WorkerPool::WorkerPool(int count, int threads, Task task, Threads from)
    : task_(std::move(task)), state_(static_cast<size_t>(count > 0 ? count : 0), kPending)
{
    if (count < 1)
        return;
    const int n = threads < count - 1 ? threads : count - 1;   // the caller takes one item at least
    if (n < 1)
        return;
    if (from == Threads::Parked) {
        // The workers start at once: the items and their states are in place, and a worker that
        // blocked on the pool's lock here would have to be woken once more.
        parked_ = true;
        Parked& parked = Parked::get();
        for (int w = 1; w <= n && parked.lend([this, w] { work(w); }, &lent_); ++w)
            ++workers_;
        return;
    }
    std::lock_guard<std::mutex> g(lock_);   // the workers wait until every thread is started
    threads_.reserve(static_cast<size_t>(n));
    for (int w = 1; w <= n; ++w) {
        try {
            threads_.emplace_back([this, w] { work(w); });
        } catch (...) {
            break;   // fewer threads; the caller computes what they leave
        }
    }
    workers_ = static_cast<int>(threads_.size());
}

WorkerPool::~WorkerPool()
{
    stop();
    for (std::thread& t : threads_)
        t.join();
    if (parked_)
        Parked::get().wait(&lent_);
}

int WorkerPool::parkedThreads()
{
    Parked* p = Parked::find();
    return p ? p->count() : 0;
}

void WorkerPool::releaseParked()
{
    if (Parked* p = Parked::find())
        p->release();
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
    const int busy = runnable - 1 - g_spinning.load(std::memory_order_relaxed);
    return std::max(1, std::min(all, all - busy));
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
