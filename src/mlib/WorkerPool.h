#pragma once
// Independent items of one job (bands, channels) on a few threads, while the calling thread takes
// their results in order and keeps the job's progress, cancel and error reporting to itself.
//
// Workers take the items in ascending order and run task(item, worker), worker 1..threads() (0 is
// left for the calling thread, so that per-thread buffers can be one array indexed by it). The
// caller asks for each item with take(): it waits while a worker runs the item, and gets the item
// back to run itself when no worker has started it (the caller is one more worker then) or when
// the worker's task threw. A throwing task stops the pool, so the caller computes that item again
// in its own context and raises the error from there. However the caller's loop ends (a cancel,
// an error), the destructor returns only when every worker has left the pool's items: nothing
// is left running behind a call.
//
// The threads are the pool's own, started for it and joined by its destructor, unless the
// caller asks for parked ones: threads of the process that wait between jobs, so that a job of
// a millisecond does not pay for starting them each time. They are started when first asked
// for, lent to one pool at a time, and joined by releaseParked() or when the process (or the
// library holding this code) ends. Only the program's own jobs ask for them: a library whose
// hosts count on no thread outliving a call leaves them alone. A parked thread back from a job
// watches for the next one half a millisecond before it sleeps: waking a sleeping thread costs
// tens of microseconds, and jobs such as a run's transforms come one right after another.
#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace mlib {

class WorkerPool {
public:
    using Task = std::function<void(int item, int worker)>;
    enum class Threads { Own, Parked };

    // Items 0..count-1; up to `threads` threads besides the caller (none when threads < 1 or
    // count < 2; fewer when the system refuses one), started for the pool or lent by the parked
    // ones. The task must be safe to run on several threads at once.
    WorkerPool(int count, int threads, Task task, Threads from = Threads::Own);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Once per item. True when a worker finished the item (its results are visible to the caller
    // from here); false when the caller must run it: no worker starts it after this.
    bool take(int item);
    // No worker starts another item; those under way finish.
    void stop();
    // The threads working for the pool (started or lent).
    int threads() const { return workers_; }

    // The cores this process may run on (at least 1).
    static int cores();
    // Tasks running on the workers of all pools at this moment: a job that could split itself
    // over the cores stays on its thread while others already use them.
    static int running();
    // The cores no thread of any process runs on at this moment (at least 1, the caller's; a
    // parked thread watching for its next job counts as idle):
    // threads started beyond them wait for a core, and a job that waits for its slowest thread
    // at every step takes longer on them than on its own thread.
    static int idleCores();
    // Threads, the caller's included, for `items` items of which each in flight holds `itemBytes`:
    // at most the cores and the items, and `limit` when it is above 0; else the caller and as many
    // more as fit into 256 MB or `ownBytes` (the job's own data), whichever is more, so that long
    // jobs do not multiply their memory.
    static int threadsFor(int items, double itemBytes, double ownBytes, int limit);

    // Parked threads that exist now, lent or waiting.
    static int parkedThreads();
    // Joins the parked threads that no pool holds; the next pool that asks starts new ones.
    static void releaseParked();

private:
    void work(int worker);

    Task task_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<signed char> state_;   // per item: pending, claimed or done
    std::vector<std::thread> threads_;   // the pool's own
    int lent_ = 0;   // parked threads lent to the pool and not yet back (under the parked threads' lock)
    int workers_ = 0;
    bool parked_ = false;
    int next_ = 0;   // the first item a worker may still find pending
    bool stop_ = false;
};

// Runs body(part, first, last) over [0, count) cut into `parts` consecutive pieces, the caller
// taking one, on the pool's own threads (every worker joined before the call returns).
template <typename Body>
void forEachPart(size_t count, int parts, Body body)
{
    parts = std::max(parts, 1);
    const auto run = [&](int j) {
        body(j, count * static_cast<size_t>(j) / static_cast<size_t>(parts),
             count * static_cast<size_t>(j + 1) / static_cast<size_t>(parts));
    };
    if (parts == 1) {
        run(0);
        return;
    }
    WorkerPool pool(parts, parts - 1, [&](int item, int) { run(item); });
    for (int j = 0; j < parts; ++j)
        if (!pool.take(j))
            run(j);
}

}  // namespace mlib
