#include "engine/MLSSequence.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "mlib/MatrixError.h"
#include "platform/PromptService.h"

namespace {

// Feedback taps per order 10..24, type A then type B; the last tap is always the order.
struct TapRow {
    int count;
    int taps[4];
};
const TapRow kTaps[15][2] = {
    {{2, {3, 10}}, {2, {7, 10}}},
    {{2, {2, 11}}, {2, {9, 11}}},
    {{4, {3, 4, 7, 12}}, {4, {6, 8, 11, 12}}},
    {{4, {1, 3, 4, 13}}, {4, {9, 10, 12, 13}}},
    {{4, {1, 11, 12, 14}}, {4, {4, 8, 13, 14}}},
    {{2, {1, 15}}, {2, {14, 15}}},
    {{4, {2, 3, 5, 16}}, {4, {4, 13, 15, 16}}},
    {{2, {3, 17}}, {2, {14, 17}}},
    {{2, {7, 18}}, {2, {11, 18}}},
    {{4, {1, 5, 6, 19}}, {4, {14, 17, 18, 19}}},
    {{2, {3, 20}}, {2, {17, 20}}},
    {{2, {2, 21}}, {2, {19, 21}}},
    {{2, {1, 22}}, {2, {21, 22}}},
    {{2, {5, 23}}, {2, {18, 23}}},
    {{4, {1, 3, 4, 24}}, {4, {17, 22, 23, 24}}},
};

constexpr int kMinOrder = 10;
constexpr int kMaxOrder = 24;
// Orders the generator and the transform accept from callers with their own taps.
constexpr int kMinAnyOrder = 2;
constexpr int kMaxAnyOrder = 30;

// How far ahead the permutations prefetch (a power of two).
constexpr size_t kAhead = 64;

// Independent register chains the permutations of a maximal register step side by side.
constexpr size_t kLanes = 8;
// Steps per lane whose rows are prefetched before they are used.
constexpr size_t kChunk = 8;

// A linear map on bit vectors of up to 32 bits (GF(2)), as the images of the unit vectors.
struct BitMap {
    int n = 0;
    uint32_t col[32] = {};

    uint32_t operator()(uint32_t v) const
    {
        uint32_t r = 0;
        for (; v; v &= v - 1)
            r ^= col[__builtin_ctz(v)];
        return r;
    }
    BitMap transposed() const
    {
        BitMap t;
        t.n = n;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                t.col[i] |= ((col[j] >> i) & 1u) << j;
        return t;
    }
};

// f after g.
BitMap compose(const BitMap& f, const BitMap& g)
{
    BitMap h;
    h.n = g.n;
    for (int j = 0; j < g.n; ++j)
        h.col[j] = f(g.col[j]);
    return h;
}

BitMap power(BitMap a, size_t e)
{
    BitMap r;
    r.n = a.n;
    for (int j = 0; j < a.n; ++j)
        r.col[j] = uint32_t{1} << j;
    for (; e; e >>= 1) {
        if (e & 1)
            r = compose(a, r);
        a = compose(a, a);
    }
    return r;
}

// A large working block. A large one is mapped directly (fresh pages are zero, so no pass is
// spent clearing it) and asks for huge pages, so that its scattered accesses need few address
// translations; a small one comes zero-filled from the heap.
template <typename T>
class TransformBuffer {
public:
    explicit TransformBuffer(size_t count)
    {
        constexpr size_t kHugePage = size_t{2} << 20;
        const size_t bytes = count * sizeof(T);
        if (bytes >= kHugePage) {
            bytes_ = (bytes + kHugePage - 1) / kHugePage * kHugePage;
            void* p = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p == MAP_FAILED) {
                bytes_ = 0;
                return;
            }
            madvise(p, bytes_, MADV_HUGEPAGE);
            data_ = static_cast<T*>(p);
        } else {
            data_ = static_cast<T*>(std::calloc(count, sizeof(T)));
        }
    }
    ~TransformBuffer()
    {
        if (bytes_)
            munmap(data_, bytes_);
        else
            std::free(data_);
    }
    TransformBuffer(const TransformBuffer&) = delete;
    TransformBuffer& operator=(const TransformBuffer&) = delete;
    T* get() const { return data_; }

private:
    T* data_ = nullptr;
    size_t bytes_ = 0;   // mapped size, 0 for a heap block
};

const char* const kShiftRegCaption = "Error in MLS_ShiftRegCond";
const char* const kFhtCaption = "Error in MLS_fht()";

bool tapsFit(const int* taps, int count, int order)
{
    if (count < 1 || count > CMeasurementEngine::kTapTableSize || taps[count - 1] != order)
        return false;
    for (int i = 0; i < count; ++i)
        if (taps[i] < 1 || taps[i] > order)
            return false;
    return true;
}

// The buffer of this thread's last large transform, kept for the next one: a fresh mapping's
// pages are cleared by the kernel at first touch, which costs about as much as a permutation,
// and a run transforms its channels one after another. Its content is not cleared (the
// permutations of a maximal register write every row). Null when memory cannot be had.
float* reusedBuffer(size_t count)
{
    thread_local std::unique_ptr<TransformBuffer<float>> kept;
    thread_local size_t keptCount = 0;
    if (!kept || keptCount != count) {
        kept.reset();
        keptCount = 0;
        auto fresh = std::make_unique<TransformBuffer<float>>(count);
        if (!fresh->get())
            return nullptr;
        kept = std::move(fresh);
        keptCount = count;
    }
    return kept->get();
}

bool isTableTapSet(const int* taps, int count, int order)
{
    if (order < kMinOrder || order > kMaxOrder)
        return false;
    for (const TapRow& row : kTaps[order - kMinOrder])
        if (row.count == count && std::equal(taps, taps + count, row.taps))
            return true;
    return false;
}

// ---- Walsh-Hadamard butterflies: one pass does k stages (radix 2^k) of half-width h over n
// values. The j loops run over contiguous values so that the compiler can vectorise them.
void radix2(float* w, size_t n, size_t h)
{
    for (size_t x = 0; x < n; x += 2 * h) {
        float* __restrict p0 = w + x;
        float* __restrict p1 = p0 + h;
        for (size_t j = 0; j < h; ++j) {
            const float a = p0[j], b = p1[j];
            p0[j] = a + b;
            p1[j] = a - b;
        }
    }
}

void radix4(float* w, size_t n, size_t h)
{
    for (size_t x = 0; x < n; x += 4 * h) {
        float* __restrict p0 = w + x;
        float* __restrict p1 = p0 + h;
        float* __restrict p2 = p1 + h;
        float* __restrict p3 = p2 + h;
        for (size_t j = 0; j < h; ++j) {
            const float a0 = p0[j] + p1[j], a1 = p0[j] - p1[j];
            const float a2 = p2[j] + p3[j], a3 = p2[j] - p3[j];
            p0[j] = a0 + a2;
            p1[j] = a1 + a3;
            p2[j] = a0 - a2;
            p3[j] = a1 - a3;
        }
    }
}

void radix8(float* w, size_t n, size_t h)
{
    for (size_t x = 0; x < n; x += 8 * h) {
        float* __restrict p0 = w + x;
        float* __restrict p1 = p0 + h;
        float* __restrict p2 = p1 + h;
        float* __restrict p3 = p2 + h;
        float* __restrict p4 = p3 + h;
        float* __restrict p5 = p4 + h;
        float* __restrict p6 = p5 + h;
        float* __restrict p7 = p6 + h;
        for (size_t j = 0; j < h; ++j) {
            const float a0 = p0[j] + p1[j], a1 = p0[j] - p1[j];
            const float a2 = p2[j] + p3[j], a3 = p2[j] - p3[j];
            const float a4 = p4[j] + p5[j], a5 = p4[j] - p5[j];
            const float a6 = p6[j] + p7[j], a7 = p6[j] - p7[j];
            const float b0 = a0 + a2, b2 = a0 - a2, b1 = a1 + a3, b3 = a1 - a3;
            const float b4 = a4 + a6, b6 = a4 - a6, b5 = a5 + a7, b7 = a5 - a7;
            p0[j] = b0 + b4;
            p1[j] = b1 + b5;
            p2[j] = b2 + b6;
            p3[j] = b3 + b7;
            p4[j] = b0 - b4;
            p5[j] = b1 - b5;
            p6[j] = b2 - b6;
            p7[j] = b3 - b7;
        }
    }
}

// Stages first..last-1 (half-widths 2^first ... 2^(last-1)) over n values, three at a time.
void stages(float* w, size_t n, int first, int last)
{
    int s = first;
    while (s < last) {
        const size_t h = size_t{1} << s;
        const int left = last - s;
        if (left >= 3) {
            radix8(w, n, h);
            s += 3;
        } else if (left == 2) {
            radix4(w, n, h);
            s += 2;
        } else {
            radix2(w, n, h);
            s += 1;
        }
    }
}

// The transform's two permutations, from the register alone (no index tables).
//
// Input: sample k of the period goes to the row c(k) of the buffer, the register state whose bit
// j is s(k - j); c is never 0, so row 0 stays 0.
//
// Output: sample t of the response is row r(s) of the transformed buffer, s = L - 2 - t, where
// the rows obey r(s) = XOR over the taps of r(s - tap), starting from r(-1 - j) = 2^j
// (j < order): the same recurrence as the sequence, on row numbers.
//
// Both permutations touch rows all over the buffer; each runs a copy of its register ahead to
// prefetch the rows, so that many cache misses are in flight at once.
class Permutations {
public:
    Permutations(const int* taps, int count, int order)
        : taps_(taps, taps + count), order_(order), L_(size_t{1} << order), M_(static_cast<uint32_t>(L_ - 1))
    {
        for (int t : taps_)
            tapMask_ |= uint32_t{1} << (t - 1);
    }

    // W[c(k)] = data[k]; W must be zero.
    void Scatter(const float* data, float* W) const
    {
        const size_t count = L_ - 1;
        const size_t lead = std::min<size_t>(kAhead, count);
        uint32_t c = M_, ahead = M_;
        for (size_t k = 0; k < lead; ++k) {
            ahead = next(ahead);
            __builtin_prefetch(W + ahead, 1, 0);
        }
        for (size_t k = 0; k < count; ++k) {
            if (k + lead < count) {
                ahead = next(ahead);
                __builtin_prefetch(W + ahead, 1, 0);
            }
            c = next(c);
            W[c] = data[k];
        }
    }

    // data[t] = W[r(L - 2 - t)] / M.
    void Gather(float* data, const float* W) const
    {
        const float scale = 1.0f / static_cast<float>(M_);
        Rows rows(*this);
        uint32_t ring[kAhead] = {};
        for (size_t t = L_ - 1; t-- > 0;) {
            const uint32_t idx = rows.Next();
            __builtin_prefetch(W + idx, 0, 0);
            const size_t slot = t & (kAhead - 1);
            if (t + kAhead < L_ - 1)
                data[t + kAhead] = W[ring[slot]] * scale;
            ring[slot] = idx;
        }
        for (size_t t = 0; t < kAhead && t < L_ - 1; ++t)
            data[t] = W[ring[t & (kAhead - 1)]] * scale;
    }

    // The same two permutations for a maximal register (every nonzero row hit once, so the
    // order of the writes does not matter). The register steps form one long chain of dependent
    // operations that the memory accesses wait on; the period is cut into kLanes pieces whose
    // start states come from the register's jump-ahead map, and the pieces step side by side.
    void ScatterLanes(const float* data, float* W) const
    {
        const size_t count = L_ - 1;
        const size_t D = (count + kLanes - 1) / kLanes;
        const BitMap jump = power(companion(), D);
        uint32_t c[kLanes];
        c[0] = M_;   // c(-1)
        for (size_t l = 1; l < kLanes; ++l)
            c[l] = jump(c[l - 1]);
        const size_t full = count - (kLanes - 1) * D;   // steps every lane has
        // Rows of a chunk are found and prefetched first, so that many misses are in flight.
        uint32_t rows[kChunk][kLanes];
        size_t i = 0;
        for (; i + kChunk <= full; i += kChunk) {
            for (size_t q = 0; q < kChunk; ++q)
                for (size_t l = 0; l < kLanes; ++l) {
                    c[l] = next(c[l]);
                    rows[q][l] = c[l];
                    __builtin_prefetch(W + c[l], 1, 3);
                }
            for (size_t q = 0; q < kChunk; ++q)
                for (size_t l = 0; l < kLanes; ++l)
                    W[rows[q][l]] = data[l * D + i + q];
        }
        for (; i < D; ++i)
            for (size_t l = 0; l < kLanes; ++l) {
                if (i >= full && l + 1 == kLanes)
                    break;
                c[l] = next(c[l]);
                W[c[l]] = data[l * D + i];
            }
        W[0] = 0.0f;   // no register state is 0
    }

    // The output rows follow r(s + 1) = T r(s) with T the transpose of the register's map (a
    // Galois register), r(0) the tap mask.
    void GatherLanes(float* data, const float* W) const
    {
        const float scale = 1.0f / static_cast<float>(M_);
        const size_t count = L_ - 1;
        const size_t D = (count + kLanes - 1) / kLanes;
        const BitMap jump = power(companion().transposed(), D);
        uint32_t r[kLanes];
        r[0] = tapMask_;
        for (size_t l = 1; l < kLanes; ++l)
            r[l] = jump(r[l - 1]);
        const size_t full = count - (kLanes - 1) * D;
        float* const out = data + (count - 1);   // data[L - 2 - s]
        uint32_t rows[kChunk][kLanes];
        size_t i = 0;
        for (; i + kChunk <= full; i += kChunk) {
            for (size_t q = 0; q < kChunk; ++q)
                for (size_t l = 0; l < kLanes; ++l) {
                    rows[q][l] = r[l];
                    __builtin_prefetch(W + r[l], 0, 3);
                    r[l] = galois(r[l]);
                }
            for (size_t q = 0; q < kChunk; ++q)
                for (size_t l = 0; l < kLanes; ++l)
                    *(out - (l * D + i + q)) = W[rows[q][l]] * scale;
        }
        for (; i < D; ++i)
            for (size_t l = 0; l < kLanes; ++l) {
                if (i >= full && l + 1 == kLanes)
                    break;
                *(out - (l * D + i)) = W[r[l]] * scale;
                r[l] = galois(r[l]);
            }
    }

private:
    // The output rows r(0), r(1), ... with the last 64 kept (taps are at most 30 back).
    class Rows {
    public:
        explicit Rows(const Permutations& p) : taps_(p.taps_)
        {
            for (int j = 0; j < p.order_; ++j)
                history_[static_cast<size_t>(-1 - j) & 63] = uint32_t{1} << j;
        }
        uint32_t Next()
        {
            uint32_t r = 0;
            for (int t : taps_)
                r ^= history_[(s_ - static_cast<size_t>(t)) & 63];
            history_[s_ & 63] = r;
            ++s_;
            return r;
        }

    private:
        const std::vector<int>& taps_;
        uint32_t history_[64] = {};
        size_t s_ = 0;
    };

    // The register's step c -> next(c) as a linear map.
    BitMap companion() const
    {
        BitMap a;
        a.n = order_;
        for (int j = 0; j < order_; ++j)
            a.col[j] = ((uint32_t{1} << (j + 1)) & M_) | ((tapMask_ >> j) & 1u);
        return a;
    }

    uint32_t galois(uint32_t r) const { return (r >> 1) ^ (static_cast<uint32_t>(-(r & 1u)) & tapMask_); }

    uint32_t next(uint32_t c) const
    {
        return ((c << 1) | static_cast<uint32_t>(__builtin_parity(c & tapMask_))) & M_;
    }

    std::vector<int> taps_;
    int order_;
    size_t L_;
    uint32_t M_;
    uint32_t tapMask_ = 0;
};

}  // namespace

bool GetMlsTapSet(int order, int type, CMeasurementEngine::TapSet& set)
{
    if (order < kMinOrder || order > kMaxOrder || (type != 0 && type != 1))
        return false;
    const TapRow& row = kTaps[order - kMinOrder][type];
    set.taps.fill(0);
    for (int i = 0; i < row.count; ++i)
        set.taps[static_cast<size_t>(i)] = row.taps[i];
    set.count = row.count;
    return true;
}

bool MLS_ShiftRegCond(CWnd* /*owner*/, int order, bool forSync)
{
    MLIB_FUNCTION("MLS_ShiftRegCond");
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    if (order < kMinOrder || order > kMaxOrder) {
        MessageBoxWithCaption("Wrong sequence order length", kShiftRegCaption, MB_OK | MB_ICONERROR);
        return false;
    }
    if (engine.mlsType != 0 && engine.mlsType != 1) {
        MessageBoxWithCaption("Wrong type of MLS sequence", kShiftRegCaption, MB_OK | MB_ICONERROR);
        return false;
    }
    GetMlsTapSet(order, engine.mlsType, forSync ? engine.syncTaps : engine.mainTaps);
    return true;
}

bool MLS_GenerateSequence(int* out, int order, int tapCount, int oneValue, int zeroValue, bool useSyncTaps)
{
    MLIB_FUNCTION("MLS_GenerateSequence");
    const CMeasurementEngine& engine = CMeasurementEngine::Instance();
    const CMeasurementEngine::TapSet& set = useSyncTaps ? engine.syncTaps : engine.mainTaps;
    if (!out || order < kMinAnyOrder || order > kMaxAnyOrder || tapCount > set.count ||
        !tapsFit(set.taps.data(), tapCount, order))
        return false;

    // Bit j of the register is s(k - j) after the shift; bit 0 becomes s(k).
    uint64_t tapMask = 0;
    for (int i = 0; i < tapCount; ++i)
        tapMask |= uint64_t{1} << set.taps[static_cast<size_t>(i)];
    const uint64_t keep = (uint64_t{1} << (order + 1)) - 1;
    uint64_t r = keep;   // s(-1) ... s(-N) all 1
    const size_t length = (size_t{1} << order) - 1;
    for (size_t k = 0; k < length; ++k) {
        r = (r << 1) & keep;
        const uint64_t bit = static_cast<uint64_t>(__builtin_parityll(r & tapMask));
        r |= bit;
        out[k] = bit ? oneValue : zeroValue;
    }
    return true;
}

int GenerateMLSExcitation(CWnd* owner, int zeroValue, int oneValue)
{
    MLIB_FUNCTION("GenerateMLSExcitation");
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    int order = 0;
    while (order < 31 && (int64_t{1} << order) < engine.sequenceLength)
        ++order;
    if (!MLS_ShiftRegCond(owner, order, false))
        return 1;
    const size_t length = (size_t{1} << order) - 1;
    const size_t room = engine.excitation.size();
    if (room >= length) {
        MLS_GenerateSequence(engine.excitation.data(), order, engine.mainTaps.count, oneValue, zeroValue, false);
        return 0;
    }
    // A period longer than the buffer: only what fits is played.
    std::vector<int> period(length);
    MLS_GenerateSequence(period.data(), order, engine.mainTaps.count, oneValue, zeroValue, false);
    std::memcpy(engine.excitation.data(), period.data(), room * sizeof(int));
    return 0;
}

void FastWalshHadamard(float* w, int order)
{
    if (order <= 0)
        return;
    const size_t n = size_t{1} << order;
    // The low stages run block by block in the first-level cache, the high ones as whole passes
    // of up to three stages each, so the data cross memory about order / 3 times.
    constexpr int kBlockOrder = 12;
    const int blockOrder = order < kBlockOrder ? order : kBlockOrder;
    const size_t block = size_t{1} << blockOrder;
    for (size_t base = 0; base < n; base += block)
        stages(w + base, block, 0, blockOrder);
    stages(w, n, blockOrder, order);
}

bool MLS_fht(CWnd* /*owner*/, float* data, int order, const int* taps, int tapCount)
{
    MLIB_FUNCTION("MLS_fht");
    if (!data || !taps || order < kMinAnyOrder || order > kMaxAnyOrder || !tapsFit(taps, tapCount, order)) {
        MessageBoxWithCaption("Wrong sequence order length", kFhtCaption, MB_OK | MB_ICONERROR);
        return false;
    }
    const size_t L = size_t{1} << order;
    // The side-by-side permutations rely on every nonzero row being hit once, which the table's
    // maximal registers guarantee; other taps may repeat states and take the direct ones.
    const bool maximal = isTableTapSet(taps, tapCount, order);
    float* const W = maximal ? reusedBuffer(L) : nullptr;
    const TransformBuffer<float> fresh(W ? 0 : L);
    float* const buffer = W ? W : fresh.get();
    if (!buffer) {
        MessageBoxWithCaption("Could not allocate memory for data", kFhtCaption, MB_OK | MB_ICONERROR);
        return false;
    }
    const Permutations perm(taps, tapCount, order);
    if (maximal)
        perm.ScatterLanes(data, buffer);
    else
        perm.Scatter(data, buffer);
    FastWalshHadamard(buffer, order);
    if (maximal)
        perm.GatherLanes(data, buffer);
    else
        perm.Gather(data, buffer);
    return true;
}
