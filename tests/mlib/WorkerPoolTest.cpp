// The worker pool: every item is run once, by a worker or by the caller it is handed back to; a
// failing item, a stop or the lack of workers hands items back; no thread outlives the pool, and
// parked threads serve job after job until they are released.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <vector>

#include "ThreadCount.h"
#include "mlib/WorkerPool.h"

using mlib::WorkerPool;

namespace {

// Runs `count` items the way callers do (take in order, run what is handed back) and returns how
// often each item ran and on which worker (0: the caller).
struct Outcome {
    std::vector<int> runs;
    std::vector<int> worker;
    std::vector<bool> taken;
};

Outcome runAll(int count, int threads, int failFrom = -1, int stopAfter = -1,
              WorkerPool::Threads from = WorkerPool::Threads::Own)
{
    Outcome o;
    std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
    o.worker.assign(static_cast<size_t>(count), -1);
    {
        WorkerPool pool(count, threads, [&](int item, int worker) {
            ++runs[static_cast<size_t>(item)];
            if (failFrom >= 0 && item >= failFrom)
                throw std::runtime_error("band failed");
            o.worker[static_cast<size_t>(item)] = worker;
        }, from);
        EXPECT_LE(pool.threads(), std::max(0, std::min(threads, count - 1)));
        for (int i = 0; i < count; ++i) {
            const bool taken = pool.take(i);
            o.taken.push_back(taken);
            if (!taken) {
                ++runs[static_cast<size_t>(i)];
                o.worker[static_cast<size_t>(i)] = 0;
            }
            if (i == stopAfter)
                pool.stop();
        }
    }
    for (const auto& r : runs)
        o.runs.push_back(r.load());
    return o;
}

}  // namespace

TEST(WorkerPool, EveryItemRunsOnceAndNoThreadOutlivesThePool)
{
    const int before = threadCount();
    for (int threads : {0, 1, 3, 8, 40}) {
        SCOPED_TRACE(threads);
        const Outcome o = runAll(25, threads);
        EXPECT_EQ(o.runs, std::vector<int>(25, 1));
        for (int i = 0; i < 25; ++i) {
            // An item the caller got back was run by the caller, one taken by a worker 1..threads.
            if (threads == 0) {
                EXPECT_FALSE(o.taken[static_cast<size_t>(i)]);
            }
            if (o.taken[static_cast<size_t>(i)]) {
                EXPECT_TRUE(o.worker[static_cast<size_t>(i)] >= 1 && o.worker[static_cast<size_t>(i)] <= threads);
            }
        }
        EXPECT_EQ(threadCount(), before);
    }
}

TEST(WorkerPool, FailingItemsAndStopHandItemsBackToTheCaller)
{
    const int before = threadCount();
    // From item 10 on every worker's run fails: the caller runs those items itself, once more
    // where a worker had tried (each of the four workers fails once, then the pool stops).
    Outcome o = runAll(30, 4, 10);
    int retried = 0;
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        if (i < 10) {
            EXPECT_EQ(o.runs[static_cast<size_t>(i)], 1);
        } else {
            EXPECT_FALSE(o.taken[static_cast<size_t>(i)]);
            EXPECT_TRUE(o.runs[static_cast<size_t>(i)] == 1 || o.runs[static_cast<size_t>(i)] == 2);
            retried += o.runs[static_cast<size_t>(i)] - 1;
        }
    }
    EXPECT_LE(retried, 4);

    // After a stop every item is still run exactly once.
    o = runAll(30, 4, -1, 2);
    EXPECT_EQ(o.runs, std::vector<int>(30, 1));
    EXPECT_EQ(threadCount(), before);

    // Leaving the loop early (a cancel) joins the workers at once.
    {
        WorkerPool pool(1000, 4, [](int, int) {});
        pool.take(0);
    }
    EXPECT_EQ(threadCount(), before);
}

// The threads a job asks for: the items, a set limit and the memory budget each cap them, never
// above the cores; a tiny item or a huge job must not overflow the count.
TEST(WorkerPool, ThreadsForAJobStayWithinItemsLimitAndMemory)
{
    constexpr double MB = 1048576.0;
    struct Case {
        const char* name;
        int items;
        double itemBytes, ownBytes;
        int limit;
        int expected;   // before the cap at the cores
    } cases[] = {
        {"256 MB hold two more items", 64, 128 * MB, 0, 0, 3},
        {"the job's own size is the larger budget", 64, 100 * MB, 1000 * MB, 0, 11},
        {"an item above the budget leaves the caller alone", 64, 1e12, 0, 0, 1},
        {"a set limit wins over memory", 64, 1e12, 0, 3, 3},
        {"the items cap a set limit", 2, 1, 0, 8, 2},
        {"an empty item overflows nothing", 64, 0, 1e15, 0, 64},
        {"no items", 0, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WorkerPool::threadsFor(c.items, c.itemBytes, c.ownBytes, c.limit),
                  std::min(c.expected, WorkerPool::cores()));
    }
}

// A task on a worker counts as running while it runs, a task of the caller and a failed one do
// not, and nothing is counted once the pool is gone; the idle cores stay between 1 and the cores.
TEST(WorkerPool, RunningTasksAndIdleCores)
{
    EXPECT_EQ(WorkerPool::running(), 0);
    std::atomic<bool> inside{false}, release{false};
    std::atomic<int> seenByCaller{-1};
    {
        WorkerPool pool(3, 1, [&](int item, int worker) {
            if (item == 0 && worker == 1) {
                inside = true;
                while (!release)
                    std::this_thread::yield();
            }
            if (item == 2)
                throw std::runtime_error("failed");
        });
        ASSERT_EQ(pool.threads(), 1);
        while (!inside)
            std::this_thread::yield();
        seenByCaller = WorkerPool::running();
        release = true;
        EXPECT_TRUE(pool.take(0));
        pool.take(1);
        pool.take(2);
    }
    EXPECT_EQ(seenByCaller.load(), 1);
    EXPECT_EQ(WorkerPool::running(), 0);
    const int idle = WorkerPool::idleCores();
    EXPECT_GE(idle, 1);
    EXPECT_LE(idle, WorkerPool::cores());
}

namespace {

// Every item ran once, and those a worker took ran on a worker 1..threads.
void expectEveryItemOnce(const Outcome& o, int count, int threads)
{
    EXPECT_EQ(o.runs, std::vector<int>(static_cast<size_t>(count), 1));
    for (int i = 0; i < count; ++i)
        if (o.taken[static_cast<size_t>(i)]) {
            EXPECT_TRUE(o.worker[static_cast<size_t>(i)] >= 1 && o.worker[static_cast<size_t>(i)] <= threads) << i;
        }
}

}  // namespace

// Parked threads are started by the first job that asks, lent to one job at a time and back
// waiting when its pool is gone: job after job, failing or stopped, they are reused rather than
// multiplied, jobs from several threads at once each get threads of their own, and releasing
// them leaves the process with the threads it had.
TEST(WorkerPool, ParkedThreadsServeJobAfterJobUntilReleased)
{
    using Threads = WorkerPool::Threads;
    WorkerPool::releaseParked();
    const int before = threadCount();
    ASSERT_EQ(WorkerPool::parkedThreads(), 0);

    // The first job holds its workers until all three are lent: a worker that ran every item
    // before the third was asked for would be back waiting and be lent again, and the job would
    // start two threads (as it may on a busy machine, rightly).
    {
        std::atomic<bool> lent{false};
        std::vector<std::atomic<int>> runs(25);
        {
            WorkerPool pool(25, 3, [&](int item, int) {
                while (!lent.load())
                    std::this_thread::yield();
                ++runs[static_cast<size_t>(item)];
            }, Threads::Parked);
            EXPECT_EQ(pool.threads(), 3);
            lent = true;
            for (int i = 0; i < 25; ++i)
                if (!pool.take(i))
                    ++runs[static_cast<size_t>(i)];
        }
        for (const auto& r : runs)
            EXPECT_EQ(r.load(), 1);
    }
    EXPECT_EQ(WorkerPool::parkedThreads(), 3);
    EXPECT_EQ(threadCount(), before + 3);
    EXPECT_EQ(WorkerPool::running(), 0);

    for (int job = 0; job < 200; ++job) {
        SCOPED_TRACE(job);
        switch (job % 4) {
        case 0:
            expectEveryItemOnce(runAll(25, 3, -1, -1, Threads::Parked), 25, 3);
            break;
        case 1: {
            // A failing item hands it back to the caller, as with the pool's own threads.
            const Outcome o = runAll(12, 3, 6, -1, Threads::Parked);
            for (int i = 6; i < 12; ++i)
                EXPECT_FALSE(o.taken[static_cast<size_t>(i)]) << i;
            break;
        }
        case 2:
            expectEveryItemOnce(runAll(30, 3, -1, 1, Threads::Parked), 30, 3);
            break;
        default: {
            // Left early, as after a cancel.
            WorkerPool pool(1000, 3, [](int, int) {}, Threads::Parked);
            pool.take(0);
            break;
        }
        }
        ASSERT_EQ(WorkerPool::running(), 0);
    }
    // Each job found the threads of the one before it waiting.
    EXPECT_EQ(WorkerPool::parkedThreads(), 3);
    EXPECT_EQ(threadCount(), before + 3);

    // Four jobs at once, each asking for three threads, and each of their items running a job
    // of its own on the parked threads.
    std::vector<std::thread> callers;
    std::atomic<int> wrong{0};
    for (int c = 0; c < 4; ++c)
        callers.emplace_back([&] {
            for (int job = 0; job < 20; ++job) {
                std::atomic<int> inner{0};
                const Outcome o = [&] {
                    Outcome out;
                    std::vector<std::atomic<int>> runs(16);
                    const auto item = [&](int i) {
                        ++runs[static_cast<size_t>(i)];
                        WorkerPool nested(4, 1, [&](int, int) { ++inner; }, Threads::Parked);
                        for (int k = 0; k < 4; ++k)
                            if (!nested.take(k))
                                ++inner;
                    };
                    {
                        WorkerPool pool(16, 3, [&](int i, int) { item(i); }, Threads::Parked);
                        for (int i = 0; i < 16; ++i)
                            if (!pool.take(i))
                                item(i);
                    }
                    for (const auto& r : runs)
                        out.runs.push_back(r.load());
                    return out;
                }();
                if (o.runs != std::vector<int>(16, 1) || inner != 64)
                    ++wrong;
            }
        });
    for (std::thread& t : callers)
        t.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(WorkerPool::running(), 0);
    // At most, per caller: its pool's three threads, and one thread for the nested job of each
    // item running at once (the caller's own and its three threads').
    EXPECT_LE(WorkerPool::parkedThreads(), 4 * (3 + 4 * 1));

    WorkerPool::releaseParked();
    EXPECT_EQ(WorkerPool::parkedThreads(), 0);
    EXPECT_EQ(threadCount(), before);

    // After a release the next job starts threads again.
    expectEveryItemOnce(runAll(25, 3, -1, -1, Threads::Parked), 25, 3);
    WorkerPool::releaseParked();
    EXPECT_EQ(threadCount(), before);
}

// A child process made by fork() has none of its parent's parked threads: its jobs start their
// own rather than wait for threads that do not exist there, and it ends normally.
TEST(WorkerPool, ParkedJobsRunInAForkedChild)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "ThreadSanitizer stops a forked child of a threaded process that starts threads";
#endif
    const Outcome warm = runAll(25, 3, -1, -1, WorkerPool::Threads::Parked);
    ASSERT_EQ(warm.runs, std::vector<int>(25, 1));
    ASSERT_GE(WorkerPool::parkedThreads(), 1);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // A watchdog ends a child that hangs.
        alarm(20);
        std::atomic<int> ran{0};
        {
            WorkerPool pool(40, 3, [&](int, int) { ++ran; }, WorkerPool::Threads::Parked);
            for (int i = 0; i < 40; ++i)
                if (!pool.take(i))
                    ++ran;
        }
        // An ordinary exit: the threads the child started are joined on the way out, and a
        // leak check (under the sanitizers) finds the parent's set still reachable.
        std::exit(ran == 40 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child hung or crashed";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    WorkerPool::releaseParked();
}
