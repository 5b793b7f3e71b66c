#include "engine/MLSTransformPlan.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

#include <emmintrin.h>

#include "engine/MLSButterflies.h"
#include "engine/MLSTransformBuffer.h"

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

// How far ahead each output stream prefetches: one line. With B streams, more would push lines
// out of the first-level cache before their turn.
constexpr size_t kAheadOut = kLine;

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
    // fill for it, in their order (row 0 has none).
    inputBlock_.resize(L_ - 1);
    scatterTable_.assign(L_, 0);
    uint32_t c = all;
    for (size_t k = 0; k + 1 < L_; ++k) {
        c = ((c << 1) | static_cast<uint32_t>(__builtin_parity(c & tapMask))) & all;
        const size_t h = c >> blockBits_;
        inputBlock_[k] = static_cast<uint8_t>(h);
        scatterTable_[(h << blockBits_) + (c & low)] = static_cast<uint16_t>(cursor[h]++);
    }

    // Output sample L - 2 - s is row r(s): r(0) is the tap mask, and r(s + 1) = G r(s) with G the
    // transposed register map (a Galois register). The samples go forward, so the rows step by
    // the inverse of G: the bit G shifted out comes back from the top bit (the order is a tap).
    // A group's slots are its rows in that order; the table gives each slot's place in the
    // cached group: (row's block) * columns + (row's column in the group).
    outputGroup_.resize(L_ - 1);
    gatherTable_.assign(L_, 0);
    std::fill(cursor.begin(), cursor.end(), 0);
    const auto back = [&](uint32_t y) {
        const uint32_t bit = (y >> (order - 1)) & 1u;
        return ((y ^ (static_cast<uint32_t>(-bit) & tapMask)) << 1 | bit) & all;
    };
    uint32_t r = back(tapMask);   // r(L - 2), as r has the period L - 1
    for (size_t t = 0; t + 1 < L_; ++t, r = back(r)) {
        const size_t g = (r & low) >> columnBits_;
        outputGroup_[t] = static_cast<uint8_t>(g);
        gatherTable_[(g << blockBits_) + cursor[g]++] =
            static_cast<uint16_t>(((r >> blockBits_) << columnBits_) | (r & column));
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

bool MLSTransformPlan::Run(float* data) const
{
    const size_t block = size_t{1} << blockBits_;
    const size_t blocks = size_t{1} << highBits_;
    const size_t columns = size_t{1} << columnBits_;
    float* const W = keptBuffer(L_ + block);
    if (!W)
        return false;
    float* const cache = W + L_;
    const bool stream = order_ >= kStreamOrder;
    constexpr size_t kMaxBlocks = size_t{1} << (kMaxOrder - kBlockBits);
    alignas(64) float lines[kMaxBlocks][kLine];

    // 1. Each sample to the next free slot of its row's block; with many blocks a line at a
    // time.
    const uint8_t* const blockOf = inputBlock_.data();
    const size_t count = L_ - 1;
    float* dest[kMaxBlocks];
    for (size_t h = 0; h < blocks; ++h)
        dest[h] = W + (h << blockBits_);
    if (blocks <= kFewStreams) {
        for (size_t k = 0; k < count; ++k)
            *dest[blockOf[k]]++ = data[k];
    } else {
        float* fill[kMaxBlocks];
        for (size_t h = 0; h < blocks; ++h)
            fill[h] = lines[h];
        if (stream)
            scatterByLines<true>(data, blockOf, count, fill, dest);
        else
            scatterByLines<false>(data, blockOf, count, fill, dest);
        for (size_t h = 0; h < blocks; ++h)
            std::memcpy(dest[h], lines[h], static_cast<size_t>(fill[h] - lines[h]) * sizeof(float));
        if (stream)
            _mm_sfence();
    }
    // 2. Block by block: each piece of rows that fits the first-level cache gathers its samples
    // from the block's slots into the cache and takes the low stages at once, then the block
    // takes its remaining low stages. While one block is gathered, the next one's slots are
    // fetched into the second-level cache. Row 0 (no register state) is zero.
    const int pieceBits = std::min(blockBits_, kPieceBits);
    const size_t piece = size_t{1} << pieceBits;
    for (size_t h = 0; h < blocks; ++h) {
        float* const rows = W + (h << blockBits_);
        const uint16_t* const slotOf = scatterTable_.data() + (h << blockBits_);
        const float* const nextRows = h + 1 < blocks ? rows + block : rows;
        for (size_t first = 0; first < block; first += piece) {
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

    // 3. The high stages, column group by column group, written back in output order.
    for (size_t g = 0; g < blocks; ++g) {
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
        const uint16_t* const from = gatherTable_.data() + (g << blockBits_);
        for (size_t h = 0; h < blocks; ++h) {
            float* const out = W + (h << blockBits_) + (g << columnBits_);
            const uint16_t* const f = from + h * columns;
            // The next group's columns of this block follow these: fetch them into the
            // second-level cache now, as short runs far apart are not fetched ahead by themselves.
            if (stream && g + 1 < blocks)
                for (size_t q = 0; q < columns; q += kLine)
                    __builtin_prefetch(out + columns + q, 0, 2);
            for (size_t j = 0; j < columns; ++j)
                out[j] = cache[f[j]];
        }
    }

    // 4. Each output sample is the next value of its group: B read streams that step through
    // a group's columns of one block, then jump to the next block.
    const float scale = 1.0f / static_cast<float>(L_ - 1);
    const float* head[kMaxBlocks];
    for (size_t g = 0; g < blocks; ++g)
        head[g] = W + (g << columnBits_);
    const uint8_t* const groupOf = outputGroup_.data();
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
    size_t t = 0;
    if (stream) {
        // Whole output lines go around the caches: the caller reads them later, if at all.
        for (; t < count && (reinterpret_cast<uintptr_t>(data + t) & 63) != 0; ++t)
            data[t] = next(t);
        alignas(64) float line[kLine];
        for (; t + kLine <= count; t += kLine) {
            for (size_t q = 0; q < kLine; ++q)
                line[q] = next(t + q);
            writeLine(data + t, line, true);
        }
        _mm_sfence();
    }
    for (; t < count; ++t)
        data[t] = next(t);
    return true;
}
