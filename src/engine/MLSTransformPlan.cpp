#include "engine/MLSTransformPlan.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <new>

#include <emmintrin.h>

#include "engine/MLSButterflies.h"
#include "engine/MLSTransformBuffer.h"
#include "mlib/WorkerPool.h"

namespace {

// Values per row block: 256 KB, so that a block and its copy sit in the second-level cache.
constexpr int kBlockBits = 16;
constexpr int kMaxOrder = 24;   // at most 256 blocks: a block number fits a byte

// Values per cache line. The samples bound for many blocks gather in one line per block kept
// together in the first-level cache: single stores to B places of a large buffer, at about the
// same offset of their blocks, would fall into the same few cache sets, each store a miss.
constexpr size_t kLine = 16;

// Rows per piece that takes its low stages inside the first-level cache (32 KB).
constexpr int kPieceBits = 13;

// Write streams the first-level cache keeps apart by itself.
constexpr size_t kFewStreams = 16;

// From this order on the buffer is much larger than the second-level cache, and whole lines
// are written around the caches: the next pass reads them only after all the others.
constexpr int kStreamOrder = 22;
// From this order on, when the passes are shared by several cores, too: a line one core writes
// is read next by another, so keeping it in the writer's cache buys nothing, and writing it
// around the caches saves reading it in first (order 20 on 8 cores: 1.0 ms against 1.5 ms).
// One thread alone keeps a buffer this size in its caches from pass to pass.
constexpr int kSharedStreamOrder = 20;

// How far ahead each output stream prefetches: one line. With B streams, more would push lines
// out of the first-level cache before their turn.
constexpr size_t kAheadOut = kLine;

// From this order on (a 1 MB buffer) the passes run on the cores: below it, handing the passes
// between threads costs about as much as the transform.
constexpr int kPoolOrder = 18;
// At most this many threads; with more, the memory is the limit anyway.
constexpr int kMaxThreads = 16;
// Stretches of the period for the input and output passes: twice the threads of a usual
// machine, so that a core slowed by other work holds up the others for a short stretch only.
constexpr int kStretches = 16;

template <typename T>
std::unique_ptr<MLSTransformBuffer<T>> zeroedTable(size_t count)
{
    auto table = std::make_unique<MLSTransformBuffer<T>>(count);
    if (!table->get())
        throw std::bad_alloc();
    return table;
}

int threadsFor(int order)
{
    return order >= kPoolOrder ? std::min(mlib::WorkerPool::cores(), kMaxThreads) : 1;
}

inline void writeLine(float* to, const float* from, bool stream)
{
    if (stream) {
        for (size_t q = 0; q < kLine; q += 4)
            _mm_stream_ps(to + q, _mm_load_ps(from + q));
    } else {
        std::memcpy(to, from, kLine * sizeof(float));
    }
}

// Each sample to the next free slot of its block, through one line per block: fill[h] is the
// next free place in block h's line (64-byte aligned), dest[h] the place of that line in the
// buffer. Whole lines go out as they fill; the rest is left for the caller.
template <bool kStream>
void scatterByLines(const float* data, const uint8_t* blockOf, size_t count, float** fill, float** dest)
{
    for (size_t k = 0; k < count; ++k) {
        const size_t h = blockOf[k];
        float* p = fill[h];
        *p++ = data[k];
        if ((reinterpret_cast<uintptr_t>(p) & (kLine * sizeof(float) - 1)) == 0) {
            p -= kLine;
            writeLine(dest[h], p, kStream);
            dest[h] += kLine;
        }
        fill[h] = p;
    }
}

// Until pass `done` has counted `needed` items. The items of a pass take tens of microseconds:
// a short spin first, as a thread put to sleep and woken again costs about as much.
void waitForPass(const std::atomic<int>& done, int needed)
{
    constexpr int kSpins = 4096;
    for (int spin = 0; spin < kSpins; ++spin) {
        if (done.load(std::memory_order_acquire) >= needed)
            return;
        _mm_pause();
    }
    for (int seen = done.load(std::memory_order_acquire); seen < needed;
         seen = done.load(std::memory_order_acquire))
        done.wait(seen, std::memory_order_acquire);
}

// Passes one after another, the items of each at once on up to `threads` threads:
// task(pass, item, worker), worker 0..threads-1 (0 the caller). A single set of threads serves
// all the passes, the caller among them: each takes the next item from one counter, in
// ascending order, so that an item only waits for the ones of the previous pass already under
// way on other threads, and a thread woken late finds the work done by the others.
template <typename Task>
void runPasses(int threads, std::initializer_list<int> counts, const Task& task)
{
    const std::vector<int> count(counts);
    const int passes = static_cast<int>(count.size());
    int total = 0;
    for (int c : count)
        total += c;
    if (threads <= 1 || total < 2) {
        for (int p = 0; p < passes; ++p)
            for (int i = 0; i < count[static_cast<size_t>(p)]; ++i)
                task(p, i, 0);
        return;
    }
    const std::unique_ptr<std::atomic<int>[]> done(new std::atomic<int>[static_cast<size_t>(passes)]);
    for (int p = 0; p < passes; ++p)
        done[static_cast<size_t>(p)].store(0);
    std::atomic<int> next{0};
    const auto work = [&](int worker) {
        for (int flat = next.fetch_add(1, std::memory_order_relaxed); flat < total;
             flat = next.fetch_add(1, std::memory_order_relaxed)) {
            int p = 0;
            while (flat >= count[static_cast<size_t>(p)])
                flat -= count[static_cast<size_t>(p++)];
            if (p > 0)
                waitForPass(done[static_cast<size_t>(p - 1)], count[static_cast<size_t>(p - 1)]);
            task(p, flat, worker);
            std::atomic<int>& mine = done[static_cast<size_t>(p)];
            if (mine.fetch_add(1, std::memory_order_acq_rel) + 1 == count[static_cast<size_t>(p)])
                mine.notify_all();
        }
    };
    // One pool item per worker thread, each the whole loop; the caller runs the loop too, then
    // waits for the workers (an item no worker has started yet is left with nothing to do).
    mlib::WorkerPool pool(threads, threads - 1, [&](int, int worker) { work(worker); },
                          mlib::WorkerPool::Threads::Parked);
    work(0);
    for (int i = 0; i < threads; ++i)
        if (!pool.take(i))
            work(0);
}

// A block of this thread kept for its next transform: a fresh mapping's pages are cleared by
// the kernel at first touch, which costs about as much as a whole pass, and a run transforms its
// channels one after another. The content is not cleared. Null when memory cannot be had.
float* keptBuffer(size_t count)
{
    thread_local std::unique_ptr<MLSTransformBuffer<float>> kept;
    thread_local size_t keptCount = 0;
    if (!kept || keptCount != count) {
        kept.reset();
        keptCount = 0;
        auto fresh = std::make_unique<MLSTransformBuffer<float>>(count);
        if (!fresh->get())
            return nullptr;
        kept = std::move(fresh);
        keptCount = count;
    }
    return kept->get();
}

}  // namespace

MLSTransformPlan::MLSTransformPlan(int order, uint32_t tapMask)
    : order_(order), tapMask_(tapMask), L_(size_t{1} << order)
{
    stretches_ = order >= kPoolOrder ? kStretches : 1;
    stretch_ = (L_ - 1 + static_cast<size_t>(stretches_) - 1) / static_cast<size_t>(stretches_);
    blockBits_ = std::min(order, kBlockBits);
    highBits_ = order - blockBits_;
    columnBits_ = blockBits_ - highBits_;
    const size_t blocks = size_t{1} << highBits_;
    const uint32_t all = static_cast<uint32_t>(L_ - 1);
    const uint32_t low = (uint32_t{1} << blockBits_) - 1;
    const uint32_t column = (uint32_t{1} << columnBits_) - 1;
    std::vector<size_t> cursor(blocks, 0);

    // Input sample k goes to row c(k), the register state whose bit j is s(k - j), starting from
    // all ones before sample 0. For every row of a block, the table keeps the slot the samples
    // fill for it, in their order (row 0 has none). The rows are first written slot by slot, a
    // stream per block, and turned into slots per row one block at a time in the cache: written
    // straight away, each would land at random in the whole table.
    inputBlock_ = zeroedTable<uint8_t>(L_);
    scatterTable_ = zeroedTable<uint16_t>(L_);
    uint8_t* const inputBlock = inputBlock_->get();
    uint16_t* const scatterTable = scatterTable_->get();
    inputCursor_.assign((static_cast<size_t>(stretches_) + 1) * blocks, 0);
    {
        const Table<uint16_t> rowOfSlotTable = zeroedTable<uint16_t>(L_);
        uint16_t* const rowOfSlot = rowOfSlotTable->get();
        uint32_t c = all;
        for (size_t first = 0; first + 1 < L_; first += stretch_) {
            std::copy(cursor.begin(), cursor.end(),
                      inputCursor_.begin() + static_cast<std::ptrdiff_t>(first / stretch_ * blocks));
            const size_t end = std::min(first + stretch_, L_ - 1);
            for (size_t k = first; k < end; ++k) {
                c = ((c << 1) | static_cast<uint32_t>(__builtin_parity(c & tapMask))) & all;
                const size_t h = c >> blockBits_;
                inputBlock[k] = static_cast<uint8_t>(h);
                rowOfSlot[(h << blockBits_) + cursor[h]++] = static_cast<uint16_t>(c & low);
            }
        }
        for (size_t h = 0; h < blocks; ++h) {
            const uint16_t* const rows = rowOfSlot + (h << blockBits_);
            uint16_t* const slots = scatterTable + (h << blockBits_);
            for (size_t slot = 0; slot < cursor[h]; ++slot)
                slots[rows[slot]] = static_cast<uint16_t>(slot);
        }
    }
    std::copy(cursor.begin(), cursor.end(),
              inputCursor_.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(stretches_) * blocks));

    // Output sample L - 2 - s is row r(s): r(0) is the tap mask, and r(s + 1) = G r(s) with G the
    // transposed register map (a Galois register). The samples go forward, so the rows step by
    // the inverse of G: the bit G shifted out comes back from the top bit (the order is a tap).
    // A group's slots are its rows in that order; the table gives each slot's place in the
    // cached group: (row's block) * columns + (row's column in the group).
    outputGroup_ = zeroedTable<uint8_t>(L_);
    gatherTable_ = zeroedTable<uint16_t>(L_);
    uint8_t* const outputGroup = outputGroup_->get();
    uint16_t* const gatherTable = gatherTable_->get();
    outputCursor_.assign(static_cast<size_t>(stretches_) * blocks, 0);
    std::fill(cursor.begin(), cursor.end(), 0);
    const auto back = [&](uint32_t y) {
        const uint32_t bit = (y >> (order - 1)) & 1u;
        return ((y ^ (static_cast<uint32_t>(-bit) & tapMask)) << 1 | bit) & all;
    };
    uint32_t r = back(tapMask);   // r(L - 2), as r has the period L - 1
    for (size_t first = 0; first + 1 < L_; first += stretch_) {
        std::copy(cursor.begin(), cursor.end(),
                  outputCursor_.begin() + static_cast<std::ptrdiff_t>(first / stretch_ * blocks));
        const size_t end = std::min(first + stretch_, L_ - 1);
        for (size_t t = first; t < end; ++t, r = back(r)) {
            const size_t g = (r & low) >> columnBits_;
            outputGroup[t] = static_cast<uint8_t>(g);
            gatherTable[(g << blockBits_) + cursor[g]++] =
                static_cast<uint16_t>(((r >> blockBits_) << columnBits_) | (r & column));
        }
    }
}

std::shared_ptr<const MLSTransformPlan> MLSTransformPlan::Get(int order, uint32_t tapMask)
{
    static std::mutex lock;
    static std::shared_ptr<const MLSTransformPlan> last;
    if (order < 2 || order > kMaxOrder)
        return nullptr;
    const std::lock_guard<std::mutex> guard(lock);
    if (last && last->order_ == order && last->tapMask_ == tapMask)
        return last;
    last.reset();
    try {
        last = std::make_shared<const MLSTransformPlan>(order, tapMask);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return last;
}


int MLSTransformPlan::Threads() const
{
    // The idle cores, and two threads even when other programs hold every core: the parked
    // threads cost little to ask for, an item no thread has started is the caller's, and on a
    // loaded machine the caller alone gets only its share of one core. More threads than idle
    // cores, though, wait for the one a busy core holds up at every pass. (Order 20 on 8 cores at
    // a load of 15 to 18, medians of 9: 5.5-16 ms on the caller alone, 4.2-5.7 ms on two
    // threads, 5.6-7.4 on four, 6.7-10.6 on eight.)
    const int most = threadsFor(order_);
    if (most <= 1 || mlib::WorkerPool::running() > 0)
        return 1;
    return std::min(most, std::max(2, mlib::WorkerPool::idleCores()));
}

size_t MLSTransformPlan::WorkSize(int threads) const
{
    // The buffer, a cached block per thread, and the last line of every block and stretch of
    // the input (the lines where two stretches meet are written once both are done).
    const size_t blocks = size_t{1} << highBits_;
    return L_ + static_cast<size_t>(std::max(threads, 1)) * (size_t{1} << blockBits_) +
           static_cast<size_t>(stretches_) * blocks * kLine;
}

bool MLSTransformPlan::streams(int threads) const
{
    return order_ >= kStreamOrder || (threads > 1 && order_ >= kSharedStreamOrder);
}

bool MLSTransformPlan::usesLines(bool stream) const
{
    return stream || (size_t{1} << highBits_) > kFewStreams;
}

namespace {

// The places of the working buffer.
struct Work {
    float* W;       // the 2^order rows
    float* caches;  // a block per thread
    float* lines;   // per stretch and block, the stretch's last line of the block
};

}  // namespace

// 1. Each sample of a stretch to the next free slot of its row's block, from the slots the
// stretches before have filled; with many blocks a line at a time. A line shared with the
// stretch before is written whole, the earlier part with whatever this stretch's line held
// there: the stretch before writes its part again, once every stretch is done (see lowBlock).
void MLSTransformPlan::scatterStretch(int s, const float* data, float* W, float* savedLines, bool stream) const
{
    const size_t blocks = size_t{1} << highBits_;
    const size_t count = L_ - 1;
    const size_t first = static_cast<size_t>(s) * stretch_;
    if (first >= count)
        return;
    const size_t n = std::min(count - first, stretch_);
    const uint8_t* const blockOf = inputBlock_->get() + first;
    const uint32_t* const cursor = inputCursor_.data() + static_cast<size_t>(s) * blocks;
    const float* const in = data + first;
    constexpr size_t kMaxBlocks = size_t{1} << (kMaxOrder - kBlockBits);
    float* dest[kMaxBlocks];
    if (!usesLines(stream)) {
        for (size_t h = 0; h < blocks; ++h)
            dest[h] = W + (h << blockBits_) + cursor[h];
        for (size_t k = 0; k < n; ++k)
            *dest[blockOf[k]]++ = in[k];
        return;
    }
    alignas(64) float lines[kMaxBlocks][kLine];
    float* fill[kMaxBlocks];
    for (size_t h = 0; h < blocks; ++h) {
        const size_t at = cursor[h];
        fill[h] = lines[h] + (at & (kLine - 1));
        dest[h] = W + (h << blockBits_) + (at & ~(kLine - 1));
    }
    if (stream)
        scatterByLines<true>(in, blockOf, n, fill, dest);
    else
        scatterByLines<false>(in, blockOf, n, fill, dest);
    if (stream)
        _mm_sfence();
    std::memcpy(savedLines + static_cast<size_t>(s) * blocks * kLine, lines, blocks * kLine * sizeof(float));
}

// 2. One block: first the last lines its stretches left, then, each piece of rows that fits the
// first-level cache gathers its samples from the block's slots into the cache and takes the low
// stages at once, then the block takes its remaining low stages. When one thread does all
// blocks, the next one's slots are fetched into the second-level cache meanwhile. Row 0 (no
// register state) is zero.
void MLSTransformPlan::lowBlock(size_t h, float* W, float* cache, const float* savedLines, bool fetchNext,
                                bool stream) const
{
    const size_t block = size_t{1} << blockBits_;
    const size_t blocks = size_t{1} << highBits_;
    float* const rows = W + (h << blockBits_);
    if (usesLines(stream)) {
        for (size_t s = 0; s < static_cast<size_t>(stretches_); ++s) {
            const size_t from = inputCursor_[s * blocks + h];
            const size_t to = inputCursor_[(s + 1) * blocks + h];
            const size_t line = to & ~(kLine - 1);
            const float* const saved = savedLines + (s * blocks + h) * kLine;
            for (size_t q = std::max(from, line); q < to; ++q)
                rows[q] = saved[q - line];
        }
    }
    const uint16_t* const slotOf = scatterTable_->get() + (h << blockBits_);
    const float* const nextRows = fetchNext && h + 1 < blocks ? rows + block : nullptr;
    const int pieceBits = std::min(blockBits_, kPieceBits);
    const size_t piece = size_t{1} << pieceBits;
    for (size_t first = 0; first < block; first += piece) {
        if (nextRows)
            for (size_t q = first; q < first + piece; q += kLine)
                __builtin_prefetch(nextRows + q, 0, 2);
        if (h == 0 && first == 0) {
            for (size_t r = 1; r < piece; ++r)
                cache[r] = rows[slotOf[r]];
            cache[0] = 0.0f;
            WalshHadamardStages(cache, piece, 0, pieceBits);
        } else {
            GatherWithStages01(cache + first, rows, slotOf + first, piece);
            WalshHadamardStages(cache + first, piece, 2, pieceBits);
        }
    }
    // The last three stages take the block back out of the cache.
    if (blockBits_ - pieceBits == 3) {
        const size_t third = block / 8;
        WalshHadamard8(cache, third, rows, third, third);
    } else {
        WalshHadamardStages(cache, block, pieceBits, blockBits_);
        std::memcpy(rows, cache, block * sizeof(float));
    }
}

// 3. The high stages of one column group, written back in output order. When one thread does
// all groups, the next group's columns are fetched meanwhile.
void MLSTransformPlan::highGroup(size_t g, float* W, float* cache, bool fetchNext) const
{
    const size_t block = size_t{1} << blockBits_;
    const size_t blocks = size_t{1} << highBits_;
    const size_t columns = size_t{1} << columnBits_;
    const float* const group = W + (g << columnBits_);
    if (highBits_ >= 3) {
        // The first three stages bring the group into the cache.
        for (size_t h = 0; h < blocks; h += 8)
            WalshHadamard8(group + (h << blockBits_), block, cache + h * columns, columns, columns);
        WalshHadamardStages(cache, block, columnBits_ + 3, blockBits_);
    } else {
        for (size_t h = 0; h < blocks; ++h)
            std::memcpy(cache + h * columns, group + (h << blockBits_), columns * sizeof(float));
        WalshHadamardStages(cache, block, columnBits_, blockBits_);
    }
    const uint16_t* const from = gatherTable_->get() + (g << blockBits_);
    const bool fetch = fetchNext && order_ >= kStreamOrder && g + 1 < blocks;
    for (size_t h = 0; h < blocks; ++h) {
        float* const out = W + (h << blockBits_) + (g << columnBits_);
        const uint16_t* const f = from + h * columns;
        // The next group's columns of this block follow these: fetch them into the
        // second-level cache now, as short runs far apart are not fetched ahead by themselves.
        if (fetch)
            for (size_t q = 0; q < columns; q += kLine)
                __builtin_prefetch(out + columns + q, 0, 2);
        for (size_t j = 0; j < columns; ++j)
            out[j] = cache[f[j]];
    }
}

// 4. Each output sample of a stretch is the next value of its group: B read streams that step
// through a group's columns of one block, then jump to the next block. Each stretch starts every
// group where the stretches before have left it.
void MLSTransformPlan::gatherStretch(int s, const float* W, float* data, bool stream) const
{
    const size_t block = size_t{1} << blockBits_;
    const size_t blocks = size_t{1} << highBits_;
    const size_t columns = size_t{1} << columnBits_;
    const size_t count = L_ - 1;
    const size_t first = static_cast<size_t>(s) * stretch_;
    if (first >= count)
        return;
    const size_t end = first + std::min(count - first, stretch_);
    const float scale = 1.0f / static_cast<float>(L_ - 1);
    constexpr size_t kMaxBlocks = size_t{1} << (kMaxOrder - kBlockBits);
    const float* head[kMaxBlocks];
    const uint32_t* const cursor = outputCursor_.data() + static_cast<size_t>(s) * blocks;
    for (size_t g = 0; g < blocks; ++g)
        head[g] = W + (g << columnBits_) + (cursor[g] >> columnBits_) * block + (cursor[g] & (columns - 1));
    const uint8_t* const groupOf = outputGroup_->get();
    const auto next = [&](size_t t) {
        const size_t g = groupOf[t];
        const float* p = head[g];
        const float v = *p * scale;
        ++p;
        if ((static_cast<size_t>(p - W) & (columns - 1)) == 0)
            p += block - columns;
        __builtin_prefetch(p + kAheadOut);
        head[g] = p;
        return v;
    };
    size_t t = first;
    if (stream) {
        // Whole output lines go around the caches: the caller reads them later, if at all. The
        // lines shared with the neighbouring stretches are written value by value.
        for (; t < end && (reinterpret_cast<uintptr_t>(data + t) & 63) != 0; ++t)
            data[t] = next(t);
        // Four values at a time in a register: a line put together in memory and read back at
        // once would wait for the store forwarding to fail four times a line.
        for (; t + 4 <= end; t += 4) {
            const float a = next(t);
            const float b = next(t + 1);
            const float c = next(t + 2);
            const float d = next(t + 3);
            _mm_stream_ps(data + t, _mm_setr_ps(a, b, c, d));
        }
        _mm_sfence();
    }
    for (; t < end; ++t)
        data[t] = next(t);
}

namespace {

Work places(float* W, size_t L, size_t block, int threads)
{
    return {W, W + L, W + L + static_cast<size_t>(std::max(threads, 1)) * block};
}

}  // namespace

void MLSTransformPlan::ScatterInput(const float* data, float* W, int threads) const
{
    const Work w = places(W, L_, size_t{1} << blockBits_, threads);
    const bool stream = streams(threads);
    runPasses(threads, {stretches_}, [&](int, int s, int) { scatterStretch(s, data, w.W, w.lines, stream); });
}

void MLSTransformPlan::LowStages(float* W, int threads) const
{
    const size_t block = size_t{1} << blockBits_;
    const Work w = places(W, L_, block, threads);
    const bool stream = streams(threads);
    runPasses(threads, {1 << highBits_}, [&](int, int h, int worker) {
        lowBlock(static_cast<size_t>(h), w.W, w.caches + static_cast<size_t>(worker) * block, w.lines, threads <= 1,
                 stream);
    });
}

void MLSTransformPlan::HighStages(float* W, int threads) const
{
    const size_t block = size_t{1} << blockBits_;
    const Work w = places(W, L_, block, threads);
    runPasses(threads, {1 << highBits_}, [&](int, int g, int worker) {
        highGroup(static_cast<size_t>(g), w.W, w.caches + static_cast<size_t>(worker) * block, threads <= 1);
    });
}

void MLSTransformPlan::GatherOutput(const float* W, float* data, int threads) const
{
    const bool stream = streams(threads);
    runPasses(threads, {stretches_}, [&](int, int s, int) { gatherStretch(s, W, data, stream); });
}

bool MLSTransformPlan::Run(float* data) const
{
    return Run(data, Threads());
}

bool MLSTransformPlan::Run(float* data, int threadsAsked) const
{
    // The kept buffer has room for the most threads, so that it keeps its size (and its pages)
    // whether or not other jobs hold the cores this time.
    const int most = std::max(threadsFor(order_), threadsAsked);
    float* const buffer = keptBuffer(WorkSize(most));
    if (!buffer)
        return false;
    const int threads = std::max(1, threadsAsked);
    const size_t block = size_t{1} << blockBits_;
    const int blocks = 1 << highBits_;
    const Work w = places(buffer, L_, block, threads);
    const bool alone = threads <= 1;
    const bool stream = streams(threads);
    runPasses(threads, {stretches_, blocks, blocks, stretches_}, [&](int pass, int item, int worker) {
        float* const cache = w.caches + static_cast<size_t>(worker) * block;
        switch (pass) {
        case 0:
            scatterStretch(item, data, w.W, w.lines, stream);
            break;
        case 1:
            lowBlock(static_cast<size_t>(item), w.W, cache, w.lines, alone, stream);
            break;
        case 2:
            highGroup(static_cast<size_t>(item), w.W, cache, alone);
            break;
        default:
            gatherStretch(item, w.W, data, stream);
            break;
        }
    });
    return true;
}
