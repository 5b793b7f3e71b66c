#pragma once
// The MLS transform for a maximal register (every nonzero state once per period), arranged so
// that no step touches memory at random beyond a block that fits the second-level cache.
//
// The buffer's 2^N rows are seen as B = 2^(N-b) row blocks of 2^b values (b = min(N, 16)).
//  1. The period streams in; each sample goes to the next free slot of its row's block (B write
//     streams).
//  2. Block by block, the rows gather their samples from a cached copy of the slots, and take
//     the low b butterfly stages in the cache before they go back.
//  3. The high N - b stages pair rows of different blocks: the buffer is taken in B column
//     groups (the same 2^(b-(N-b)) columns of every block), each copied into the cache, given
//     those stages, and written back in the order the output will ask for its values.
//  4. The output streams out, each sample the next value of its group (B read streams); for a
//     large buffer, a line at a time around the caches.
// Which block or group each sample belongs to, and where each slot's value goes, depends on the
// register alone: the plan keeps it in tables of 6 bytes per row, made once per register.
// Each pass splits into independent items (stretches of the period, blocks, groups) that run on
// the cores at once for a large buffer: the stretches start from cursors the plan keeps.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/MLSTransformBuffer.h"

class MLSTransformPlan {
public:
    // The register of order (10..24) whose taps give tapMask (bit t-1 for tap t); the plan
    // assumes it is maximal. Throws std::bad_alloc when its tables cannot be had.
    MLSTransformPlan(int order, uint32_t tapMask);

    // The plan of the last register asked for, kept for the next transform of the same register
    // (shared by all threads); null when memory cannot be had.
    static std::shared_ptr<const MLSTransformPlan> Get(int order, uint32_t tapMask);

    // Replaces the 2^order - 1 values of data by the transform, scaled by 1 / (2^order - 1).
    // The working buffer (2^order floats and a cache-sized block per thread) is kept per thread
    // for the next call. False (data unchanged) when memory cannot be had.
    bool Run(float* data) const;
    // The same on `threads` threads (1 or more): the same bits for any number.
    bool Run(float* data, int threads) const;

    // The threads Run uses now: one for a small buffer, or while other jobs already run on
    // worker threads (the channels of a run); else the idle cores, and two at least.
    int Threads() const;
    // Floats of the working buffer for that many threads.
    size_t WorkSize(int threads) const;

    // Run's four passes one by one, on up to `threads` threads over W (WorkSize(threads) floats):
    // the period to the row blocks, the low stages, the high stages, and the output.
    void ScatterInput(const float* data, float* W, int threads) const;
    void LowStages(float* W, int threads) const;
    void HighStages(float* W, int threads) const;
    void GatherOutput(const float* W, float* data, int threads) const;

private:
    // Whether the input and output passes on that many threads write whole lines around the
    // caches, and whether the input goes to the blocks a line at a time (always when it streams).
    bool streams(int threads) const;
    bool usesLines(bool stream) const;
    void scatterStretch(int s, const float* data, float* W, float* savedLines, bool stream) const;
    void lowBlock(size_t h, float* W, float* cache, const float* savedLines, bool fetchNext, bool stream) const;
    void highGroup(size_t g, float* W, float* cache, bool fetchNext) const;
    void gatherStretch(int s, const float* W, float* data, bool stream) const;

    int order_;
    uint32_t tapMask_;
    size_t L_;          // 2^order
    int blockBits_;     // b
    int highBits_;      // N - b
    int columnBits_;    // b - (N - b): a column group is 2^columnBits_ columns wide
    // The tables, in zeroed memory of huge pages where the system gives them: written once
    // through, they would otherwise cost a page fault every 4 KB.
    template <typename T>
    using Table = std::unique_ptr<MLSTransformBuffer<T>>;
    Table<uint8_t> inputBlock_;     // per input sample, the block of its row
    Table<uint16_t> scatterTable_;  // per block and row, the slot that holds its sample
    Table<uint8_t> outputGroup_;    // per output sample, the column group of its row
    Table<uint16_t> gatherTable_;   // per group and slot, the value's place in the cached group
    size_t stretch_;                      // samples per stretch of the period (the last is shorter)
    int stretches_;
    std::vector<uint32_t> inputCursor_;   // per stretch and block, the block's slots filled before it
    std::vector<uint32_t> outputCursor_;  // per stretch and group, the group's slots read before it
};
