// Maximum-length sequences and their fast Hadamard transform, checked against the analytic
// properties of m-sequences (period, balance, two-valued autocorrelation) and against the
// circular cross-correlation computed independently by FFT.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "engine/MLSSequence.h"
#include "engine/MLSTransformPlan.h"
#include "mlib/Fourier.h"
#include "mlib/M.h"
#include "mlib/MatrixError.h"
#include "mlib/WorkerPool.h"

namespace {
namespace TAVELO_UNITY_ID {

class MLSSequence : public EngineFixture {
protected:
    // One period with one bits as `one` and zero bits as `zero`, with the main taps of the order.
    std::vector<int> period(int order, int type, int one, int zero)
    {
        engine().mlsType = type;
        EXPECT_TRUE(MLS_ShiftRegCond(nullptr, order, false));
        std::vector<int> s(static_cast<size_t>((1 << order) - 1));
        EXPECT_TRUE(MLS_GenerateSequence(s.data(), order, engine().mainTaps.count, one, zero, false));
        return s;
    }

    bool fht(std::vector<float>& data, int order)
    {
        return MLS_fht(nullptr, data.data(), order, engine().mainTaps.taps.data(), engine().mainTaps.count);
    }
};

// The circular cross-correlation r(tau) = sum_k d(k) m(k - tau) of two real periods, by FFT.
std::vector<double> crossCorrelation(const std::vector<double>& d, const std::vector<double>& m)
{
    using namespace mlib;
    const M<double> D = fft(M<double>::fromCol(d));
    const M<double> S = fft(M<double>::fromCol(m));
    M<double> P(D.rows(), 1);
    P.makeComplex();
    for (int k = 1; k <= D.numel(); ++k)
        P.setc(k, D.c(k) * std::conj(S.c(k)));
    const M<double> r = ifftReal(P);
    return std::vector<double>(r.re(), r.re() + r.numel());
}

TEST_F(MLSSequence, PeriodBalanceAndTwoValuedAutocorrelation)
{
    for (int order = 10; order <= 16; ++order) {
        for (int type : {0, 1}) {
            SCOPED_TRACE("order " + std::to_string(order) + " type " + std::to_string(type));
            const std::vector<int> s = period(order, type, 1, 0);
            const int L = (1 << order) - 1;
            ASSERT_EQ(static_cast<int>(s.size()), L);
            int ones = 0;
            for (int v : s)
                ones += v;
            EXPECT_EQ(ones, 1 << (order - 1));

            // An m-sequence's +-1 autocorrelation is L at lag 0 and -1 at every other lag, which
            // also rules out any period shorter than L.
            std::vector<double> m(s.size());
            for (size_t k = 0; k < s.size(); ++k)
                m[k] = 1.0 - 2.0 * s[k];
            const std::vector<double> r = crossCorrelation(m, m);
            EXPECT_NEAR(r[0], L, 1e-6);
            double worst = 0.0;
            for (size_t k = 1; k < r.size(); ++k)
                worst = std::max(worst, std::fabs(r[k] + 1.0));
            EXPECT_LT(worst, 1e-6);
        }
    }
}

TEST_F(MLSSequence, TypesGiveDifferentSequencesAndTheSameResponse)
{
    const std::vector<int> a = period(12, 0, -1, 1);
    const std::vector<int> b = period(12, 1, -1, 1);
    EXPECT_NE(a, b);
    for (int type : {0, 1}) {
        const std::vector<int> s = period(12, type, -1, 1);
        std::vector<float> d(s.begin(), s.end());
        ASSERT_TRUE(fht(d, 12));
        EXPECT_NEAR(d[0], 1.0, 1e-5);
        EXPECT_NEAR(d[1], -1.0 / 4095, 1e-6);
    }
}

TEST_F(MLSSequence, TransformOfTheSequenceItselfIsAnImpulseAtZero)
{
    const int P = 23170;
    for (int order = 10; order <= 16; ++order) {
        for (int type : {0, 1}) {
            SCOPED_TRACE("order " + std::to_string(order) + " type " + std::to_string(type));
            // As the excitation is generated: the negative peak for a one bit, the positive for a zero.
            const std::vector<int> s = period(order, type, -P, P);
            std::vector<float> d(s.begin(), s.end());
            ASSERT_TRUE(fht(d, order));
            const double L = (1 << order) - 1;
            EXPECT_NEAR(d[0], P, P * 1e-6);
            double worst = 0.0;
            for (size_t k = 1; k < d.size(); ++k)
                worst = std::max(worst, std::fabs(d[k] + P / L));
            EXPECT_LT(worst, P * 1e-6);
        }
    }
}

TEST_F(MLSSequence, TwoTapSystemComesBackAtItsDelays)
{
    const std::vector<int> s = period(10, 0, -1, 1);
    const int L = 1023;
    // y(k) = m(k - 3) + 0.5 m(k - 7), one period of the steady-state response.
    std::vector<float> y(static_cast<size_t>(L));
    for (int k = 0; k < L; ++k)
        y[static_cast<size_t>(k)] =
            static_cast<float>(s[static_cast<size_t>((k - 3 + L) % L)] + 0.5 * s[static_cast<size_t>((k - 7 + L) % L)]);
    ASSERT_TRUE(fht(y, 10));
    EXPECT_NEAR(y[3], 1.0 - 0.5 / L, 1e-6);
    EXPECT_NEAR(y[7], 0.5 - 1.0 / L, 1e-6);
    for (int k : {0, 1, 2, 4, 6, 8, 500, 1022})
        EXPECT_NEAR(y[static_cast<size_t>(k)], -1.5 / L, 1e-6) << k;
}

TEST_F(MLSSequence, TransformEqualsFftCrossCorrelation)
{
    std::mt19937 rng(7);
    std::normal_distribution<double> g;
    for (int order : {10, 13, 17}) {
        for (int type : {0, 1}) {
            SCOPED_TRACE("order " + std::to_string(order) + " type " + std::to_string(type));
            const std::vector<int> s = period(order, type, -1, 1);
            const size_t L = s.size();
            std::vector<double> data(L), m(s.begin(), s.end());
            for (double& v : data)
                v = g(rng);
            const std::vector<double> r = crossCorrelation(data, m);

            std::vector<float> d(data.begin(), data.end());
            ASSERT_TRUE(fht(d, order));
            double worst = 0.0;
            for (size_t k = 0; k < L; ++k)
                worst = std::max(worst, std::fabs(d[k] - r[k] / static_cast<double>(L)));
            // Single precision over order stages of sums of about sqrt(L)-sized values.
            EXPECT_LT(worst, 2e-5);
        }
    }
}

TEST_F(MLSSequence, DelayedImpulseAtOrderTwenty)
{
    const int order = 20;
    const std::vector<int> s = period(order, 1, -1, 1);
    const int L = static_cast<int>(s.size());
    const int delay = 123457;
    std::vector<float> y(s.size());
    for (int k = 0; k < L; ++k)
        y[static_cast<size_t>(k)] = static_cast<float>(s[static_cast<size_t>((k - delay + L) % L)]);
    ASSERT_TRUE(fht(y, order));
    EXPECT_NEAR(y[static_cast<size_t>(delay)], 1.0, 1e-4);
    EXPECT_NEAR(y[0], -1.0 / L, 1e-6);
    EXPECT_NEAR(y[static_cast<size_t>(L - 1)], -1.0 / L, 1e-6);
}

TEST_F(MLSSequence, OrderAndTypeChecks)
{
    engine().mlsType = 0;
    ASSERT_TRUE(MLS_ShiftRegCond(nullptr, 10, false));
    const CMeasurementEngine::TapSet before = engine().mainTaps;
    for (int order : {9, 25}) {
        prompts.clear();
        EXPECT_FALSE(MLS_ShiftRegCond(nullptr, order, false));
        ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
        EXPECT_EQ(prompts.asked()[0].text, "Wrong sequence order length");
        EXPECT_EQ(prompts.asked()[0].caption, "Error in MLS_ShiftRegCond");
    }
    engine().mlsType = 2;
    prompts.clear();
    EXPECT_FALSE(MLS_ShiftRegCond(nullptr, 12, true));
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, "Wrong type of MLS sequence");
    EXPECT_EQ(prompts.asked()[0].caption, "Error in MLS_ShiftRegCond");
    EXPECT_EQ(engine().mainTaps.taps, before.taps);
    EXPECT_EQ(engine().syncTaps.count, 0);
}

TEST_F(MLSSequence, TapTablesAndSyncSet)
{
    struct Row {
        int order, type;
        std::vector<int> taps;
    };
    const Row rows[] = {{10, 0, {3, 10}},          {12, 1, {6, 8, 11, 12}}, {14, 0, {1, 11, 12, 14}},
                        {19, 1, {14, 17, 18, 19}}, {23, 0, {5, 23}},        {24, 1, {17, 22, 23, 24}}};
    for (const Row& row : rows) {
        engine().mlsType = row.type;
        ASSERT_TRUE(MLS_ShiftRegCond(nullptr, row.order, row.order == 14));
        const CMeasurementEngine::TapSet& set = row.order == 14 ? engine().syncTaps : engine().mainTaps;
        ASSERT_EQ(set.count, static_cast<int>(row.taps.size())) << row.order;
        for (size_t i = 0; i < CMeasurementEngine::kTapTableSize; ++i)
            EXPECT_EQ(set.taps[i], i < row.taps.size() ? row.taps[i] : 0) << row.order;
    }
}

// The transform reports through a message box while its name is on the error stack.
TEST_F(MLSSequence, TransformRefusesTapsThatDoNotFitTheOrder)
{
    struct Recorder : QueuedPrompts {
        std::string function;
        int messageBox(const MessageBoxRequest& r) override
        {
            function = mlib::errstack::top();
            return QueuedPrompts::messageBox(r);
        }
    } recorder;
    std::vector<float> d(1023, 1.0f);
    const int taps[] = {3, 9};   // the last tap must be the order
    EXPECT_FALSE(MLS_fht(nullptr, d.data(), 10, taps, 2));
    ASSERT_EQ(recorder.asked().size(), 1u) << recorder.askedTexts();
    EXPECT_EQ(recorder.asked()[0].caption, "Error in MLS_fht()");
    EXPECT_EQ(recorder.function, "MLS_fht");
    EXPECT_EQ(d[5], 1.0f);
}

TEST_F(MLSSequence, ExcitationUsesTheSmallestOrderThatHoldsThePeriod)
{
    engine().sequenceLength = 1023;
    engine().excitation.assign(1023, 0);
    EXPECT_EQ(GenerateMLSExcitation(nullptr, 100, -100), 0);
    int ones = 0;
    for (int v : engine().excitation)
        ones += v == -100;
    EXPECT_EQ(ones, 512);
    EXPECT_EQ(engine().mainTaps.count, 2);

    engine().sequenceLength = 0;   // no order fits: the tap selection fails
    EXPECT_EQ(GenerateMLSExcitation(nullptr, 100, -100), 1);
}

// Every feedback row of the tables is maximal: a register of the order returns to its start
// state after exactly 2^order - 1 steps (a register written here, independent of the generator).
TEST_F(MLSSequence, EveryTableRowHasTheFullPeriod)
{
    for (int order = 10; order <= 24; ++order) {
        for (int type : {0, 1}) {
            CMeasurementEngine::TapSet set;
            ASSERT_TRUE(GetMlsTapSet(order, type, set));
            uint32_t mask = 0;
            for (int i = 0; i < set.count; ++i)
                mask |= 1u << (set.taps[static_cast<size_t>(i)] - 1);
            const uint32_t all = (1u << order) - 1;
            uint32_t state = all;
            long long steps = 0;
            do {
                state = ((state << 1) | static_cast<uint32_t>(__builtin_parity(state & mask))) & all;
                ++steps;
            } while (state != all && steps <= all);
            EXPECT_EQ(steps, static_cast<long long>(all)) << "order " << order << " type " << type;
        }
    }
}

// The transform written out step by step from its definition, with no regard for speed: the
// register walk of the input, the Walsh-Hadamard butterflies in double precision, and the output
// permutation kept as a table of register positions that step down one per sample.
std::vector<double> referenceTransform(const std::vector<double>& data, int order, const std::vector<int>& taps)
{
    const size_t L = size_t{1} << order;
    const uint32_t M = static_cast<uint32_t>(L - 1);
    std::vector<double> w(L, 0.0);
    uint32_t c = M;
    for (size_t k = 0; k + 1 < L; ++k) {
        uint32_t e = 0;
        for (int t : taps)
            e ^= (c >> (t - 1)) & 1u;
        c = ((c << 1) | e) & M;
        w[c] = data[k];
    }
    for (size_t h = 1; h < L; h *= 2)
        for (size_t x = 0; x < L; x += 2 * h)
            for (size_t j = 0; j < h; ++j) {
                const double a = w[x + j], b = w[x + j + h];
                w[x + j] = a + b;
                w[x + j + h] = a - b;
            }
    std::vector<uint32_t> regs(static_cast<size_t>(order));
    for (int i = 0; i < order; ++i)
        regs[static_cast<size_t>(i)] = 1u << i;
    std::vector<int> p;
    for (int t : taps)
        p.push_back(t - 1);
    std::vector<double> out(L - 1);
    for (size_t t = L - 1; t-- > 0;) {
        uint32_t idx = 0;
        for (int q : p)
            idx ^= regs[static_cast<size_t>(q)];
        regs[static_cast<size_t>(p.back())] = idx;
        for (int& q : p)
            q = q == 0 ? order - 1 : q - 1;
        out[t] = w[idx] / M;
    }
    return out;
}

// Also for taps that are no maximal register (repeated states), which callers may pass.
TEST_F(MLSSequence, TransformFollowsItsDefinitionForAnyTaps)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    const std::vector<std::vector<int>> tapSets = {{3, 10}, {2, 3, 5, 16}, {10}, {2, 4, 10}, {6, 8, 11, 12}};
    for (const auto& taps : tapSets) {
        const int order = taps.back();
        SCOPED_TRACE(order);
        std::vector<double> data((size_t{1} << order) - 1);
        for (double& v : data)
            v = u(rng);
        const std::vector<double> expected = referenceTransform(data, order, taps);
        std::vector<float> d(data.begin(), data.end());
        ASSERT_TRUE(MLS_fht(nullptr, d.data(), order, taps.data(), static_cast<int>(taps.size())));
        double worst = 0.0;
        for (size_t k = 0; k < d.size(); ++k)
            worst = std::max(worst, std::fabs(d[k] - expected[k]));
        EXPECT_LT(worst, 1e-5);
    }
}

// The previous single-precision transform (direct permutations around plain butterflies), kept to prove that the faster permutations change no bit of the result.
std::vector<float> previousFht(std::vector<float> data, int order, const int* taps, int count)
{
    const size_t L = size_t{1} << order;
    const uint32_t M = static_cast<uint32_t>(L - 1);
    uint32_t tapMask = 0;
    for (int i = 0; i < count; ++i)
        tapMask |= 1u << (taps[i] - 1);
    std::vector<float> W(L, 0.0f);
    uint32_t c = M;
    for (size_t k = 0; k + 1 < L; ++k) {
        c = ((c << 1) | static_cast<uint32_t>(__builtin_parity(c & tapMask))) & M;
        W[c] = data[k];
    }
    // The previous butterflies: stages in ascending order, a + b below and a - b above.
    for (size_t h = 1; h < L; h *= 2)
        for (size_t x = 0; x < L; x += 2 * h)
            for (size_t j = x; j < x + h; ++j) {
                const float a = W[j], b = W[j + h];
                W[j] = a + b;
                W[j + h] = a - b;
            }
    std::vector<uint32_t> history(64, 0);
    for (int j = 0; j < order; ++j)
        history[static_cast<size_t>(-1 - j) & 63] = 1u << j;
    const float scale = 1.0f / static_cast<float>(M);
    for (size_t s = 0; s + 1 < L; ++s) {
        uint32_t r = 0;
        for (int i = 0; i < count; ++i)
            r ^= history[(s - static_cast<size_t>(taps[i])) & 63];
        history[s & 63] = r;
        data[L - 2 - s] = W[r] * scale;
    }
    return data;
}

// Every order of the table, both types; up to order 16 type A runs twice, so that a kept
// register plan and the kept working buffers (holding the previous call's values) are used as
// well.
TEST_F(MLSSequence, TransformIsBitForBitThePreviousOne)
{
    std::mt19937 rng(23);
    std::normal_distribution<float> g(0.0f, 1.0f);
    for (int order = 10; order <= 24; ++order)
        for (int type : order <= 16 ? std::vector<int>{0, 0, 1} : std::vector<int>{0, 1}) {
            SCOPED_TRACE(testing::Message() << "order " << order << " type " << type);
            CMeasurementEngine::TapSet taps;
            ASSERT_TRUE(GetMlsTapSet(order, type, taps));
            std::vector<float> data((size_t{1} << order) - 1);
            for (float& v : data)
                v = g(rng);
            const std::vector<float> expected = previousFht(data, order, taps.taps.data(), taps.count);
            ASSERT_TRUE(MLS_fht(nullptr, data.data(), order, taps.taps.data(), taps.count));
            ASSERT_EQ(0, std::memcmp(data.data(), expected.data(), data.size() * sizeof(float)));
        }
}

// The passes split the work into stretches, blocks and groups on any number of threads: the
// result is the same bits for one thread, a few, and more threads than the machine may have,
// with few and with many row blocks, the lines written in place and around the caches (order 20
// on one thread and on several), pass by pass or all four in one go; and so is the transform
// called from a worker thread of another job (which keeps it to its thread).
TEST_F(MLSSequence, PassesOnAnyNumberOfThreadsGiveTheSameBits)
{
    std::mt19937 rng(29);
    std::normal_distribution<float> g(0.0f, 1.0f);
    for (int order : {18, 20, 21, 22})
        for (int type : {0, 1}) {
            CMeasurementEngine::TapSet taps;
            ASSERT_TRUE(GetMlsTapSet(order, type, taps));
            uint32_t mask = 0;
            for (int i = 0; i < taps.count; ++i)
                mask |= 1u << (taps.taps[static_cast<size_t>(i)] - 1);
            std::vector<float> data((size_t{1} << order) - 1);
            for (float& v : data)
                v = g(rng);
            const std::vector<float> expected = previousFht(data, order, taps.taps.data(), taps.count);
            const std::shared_ptr<const MLSTransformPlan> plan = MLSTransformPlan::Get(order, mask);
            ASSERT_TRUE(plan);
            for (int threads : {1, 3, 16}) {
                SCOPED_TRACE(testing::Message() << "order " << order << " type " << type << " threads " << threads);
                std::vector<float> W(plan->WorkSize(threads), std::nanf(""));
                std::vector<float> d(data);
                plan->ScatterInput(d.data(), W.data(), threads);
                plan->LowStages(W.data(), threads);
                plan->HighStages(W.data(), threads);
                plan->GatherOutput(W.data(), d.data(), threads);
                ASSERT_EQ(0, std::memcmp(d.data(), expected.data(), d.size() * sizeof(float)));
                // The four passes at once, on the process's parked threads, twice: the second
                // time the threads and the kept buffer hold the first call's values.
                for (int call = 0; call < 2; ++call) {
                    d = data;
                    ASSERT_TRUE(plan->Run(d.data(), threads));
                    ASSERT_EQ(0, std::memcmp(d.data(), expected.data(), d.size() * sizeof(float))) << call;
                }
            }
            SCOPED_TRACE(testing::Message() << "order " << order << " type " << type << " on a worker");
            std::vector<float> d(data);
            bool ok = false;
            std::atomic<bool> started{false};
            {
                // The worker takes the first item while the calling thread waits for it.
                mlib::WorkerPool pool(2, 1, [&](int item, int) {
                    if (item == 0) {
                        started = true;
                        ok = MLS_fht(nullptr, d.data(), order, taps.taps.data(), taps.count);
                    }
                });
                ASSERT_EQ(pool.threads(), 1);
                while (!started)
                    std::this_thread::yield();
                EXPECT_TRUE(pool.take(0));
                pool.take(1);
            }
            ASSERT_TRUE(ok);
            ASSERT_EQ(0, std::memcmp(d.data(), expected.data(), d.size() * sizeof(float)));
        }
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
