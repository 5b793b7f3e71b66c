#include "engine/MLSSequence.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/MLSButterflies.h"
#include "engine/MLSTransformBuffer.h"
#include "engine/MLSTransformPlan.h"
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

// How far ahead the direct permutations prefetch (a power of two).
constexpr size_t kAhead = 64;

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

bool isTableTapSet(const int* taps, int count, int order)
{
    if (order < kMinOrder || order > kMaxOrder)
        return false;
    for (const TapRow& row : kTaps[order - kMinOrder])
        if (row.count == count && std::equal(taps, taps + count, row.taps))
            return true;
    return false;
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
    // The low stages run block by block in the first-level cache, the high ones as whole passes
    // of up to three stages each, so the data cross memory about order / 3 times.
    constexpr int kBlockOrder = 12;
    const int blockOrder = order < kBlockOrder ? order : kBlockOrder;
    const size_t n = size_t{1} << order;
    const size_t block = size_t{1} << blockOrder;
    for (size_t base = 0; base < n; base += block)
        WalshHadamardStages(w + base, block, 0, blockOrder);
    WalshHadamardStages(w, n, blockOrder, order);
}

bool MLS_fht(CWnd* /*owner*/, float* data, int order, const int* taps, int tapCount)
{
    MLIB_FUNCTION("MLS_fht");
    if (!data || !taps || order < kMinAnyOrder || order > kMaxAnyOrder || !tapsFit(taps, tapCount, order)) {
        MessageBoxWithCaption("Wrong sequence order length", kFhtCaption, MB_OK | MB_ICONERROR);
        return false;
    }
    // The table's registers are maximal (every nonzero row hit once per period), which the
    // cache-friendly plan relies on; other taps may repeat states and take the direct way.
    if (isTableTapSet(taps, tapCount, order)) {
        uint32_t tapMask = 0;
        for (int i = 0; i < tapCount; ++i)
            tapMask |= uint32_t{1} << (taps[i] - 1);
        const std::shared_ptr<const MLSTransformPlan> plan = MLSTransformPlan::Get(order, tapMask);
        if (!plan || !plan->Run(data)) {
            MessageBoxWithCaption("Could not allocate memory for data", kFhtCaption, MB_OK | MB_ICONERROR);
            return false;
        }
        return true;
    }
    const size_t L = size_t{1} << order;
    const MLSTransformBuffer<float> buffer(L);
    if (!buffer.get()) {
        MessageBoxWithCaption("Could not allocate memory for data", kFhtCaption, MB_OK | MB_ICONERROR);
        return false;
    }
    const Permutations perm(taps, tapCount, order);
    perm.Scatter(data, buffer.get());
    FastWalshHadamard(buffer.get(), order);
    perm.Gather(data, buffer.get());
    return true;
}
