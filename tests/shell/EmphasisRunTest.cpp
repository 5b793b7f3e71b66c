// A run with a pre-emphasis and no de-emphasis: the loop-back channel's response is then the
// emphasis filter itself, so its spectrum must follow the filter the sheet chose. Checked for the
// user-defined band-pass (whose edges lie 3.01 dB below its centre) and the "STIrMale" speech
// filter, each against its own coefficients evaluated on the unit circle here.
#include <cmath>
#include <complex>
#include <vector>

#include "LoopbackFixture.h"
#include "app/SpeechEmphasis.h"
#include "app/UserEmphasis.h"
#include "engine/CMeasurementSettings.h"
#include "plot/DesignFilter.h"
#include "rat/ComputeSpeechFilt.h"

namespace {
namespace TAVELO_UNITY_ID {

constexpr double kFs = 48000.0;
constexpr double kPi = 3.14159265358979323846;

// The spectrum of a response at one frequency (its discrete-time Fourier transform).
double LevelOfResponse(const std::vector<double>& h, double f)
{
    std::complex<double> sum = 0;
    for (size_t n = 0; n < h.size(); ++n)
        sum += h[n] * std::polar(1.0, -2.0 * kPi * f * static_cast<double>(n) / kFs);
    return 20.0 * std::log10(std::abs(sum));
}

// |B(z) / A(z)| on the unit circle, coefficients in ascending powers of 1/z, in dB.
double LevelOfFilter(const std::vector<double>& b, const std::vector<double>& a, double f)
{
    const auto poly = [f](const std::vector<double>& c) {
        std::complex<double> sum = 0;
        for (size_t k = 0; k < c.size(); ++k)
            sum += c[k] * std::polar(1.0, -2.0 * kPi * f * static_cast<double>(k) / kFs);
        return sum;
    };
    return 20.0 * std::log10(std::abs(poly(b) / poly(a)));
}

std::vector<double> Values(const mlib::M<double>& m)
{
    std::vector<double> v;
    for (int k = 1; k <= m.numel(); ++k)
        v.push_back(m(k));
    return v;
}

class EmphasisRunTest : public LoopbackShellTest {
protected:
    void SetUp() override
    {
        LoopbackShellTest::SetUp();
        saved = CMeasurementSettings::Current();
        InstallSpeechEmphasis();
        InstallUserEmphasis();
    }
    void TearDown() override
    {
        CMeasurementSettings::Current() = saved;
        LoopbackShellTest::TearDown();
    }
    // One MLS run with the emphasis of `type` played and not taken out again; the loop-back
    // channel's response.
    std::vector<double> measuredEmphasis(int type)
    {
        if (!start())
            return {};
        chooseMls();
        MeasSheetValues& v = frame()->GetMeasSheet()->Values();
        v.general.emphasisAt = 2;   // pre-emphasis only
        v.general.emphasisType = type;
        v.levels.mlsLevel = -20.0;  // the filtered sequence stays below full scale
        if (!measure() || !CMeasurementEngine::Instance().abortText.IsEmpty())
            return {};
        const CMeasurement* m = document()->GetCurrentMeasurement();
        return m && m->GetChannelCount() == 2 ? samples(*m, 1) : std::vector<double>();
    }
    void expectNoProblems()
    {
        for (const MessageBoxRequest& r : prompts.asked())
            ADD_FAILURE() << "asked: " << r.text.str();
    }
    CMeasurementSettings saved;
};

TEST_F(EmphasisRunTest, TheUserDefinedBandPassShapesTheRun)
{
    const std::vector<double> h = measuredEmphasis(4);
    ASSERT_GT(h.size(), 4000u) << CMeasurementEngine::Instance().abortText.str();
    expectNoProblems();
    mlib::M<double> a, b, fc;
    ASSERT_EQ(DesignFilter(MeasSheetValues::DefaultFilter(), kFs, 0, a, b, fc), kFilterDesignOk);
    const std::vector<double> bv = Values(b), av = Values(a);
    const double centre = LevelOfResponse(h, 1000.0);
    // The octave band's edges, a third of its edges away from it, and far outside.
    for (double f : {250.0, 500.0, 707.1068, 850.0, 1189.2, 1414.2136, 2000.0, 4000.0}) {
        SCOPED_TRACE(f);
        EXPECT_NEAR(LevelOfResponse(h, f) - centre, LevelOfFilter(bv, av, f) - LevelOfFilter(bv, av, 1000.0), 0.05);
    }
    EXPECT_NEAR(LevelOfResponse(h, 707.1068) - centre, -3.0103, 0.05);
    EXPECT_NEAR(LevelOfResponse(h, 1414.2136) - centre, -3.0103, 0.05);
}

TEST_F(EmphasisRunTest, TheMaleSpeechFilterShapesTheRun)
{
    const std::vector<double> h = measuredEmphasis(1);
    ASSERT_GT(h.size(), 4000u) << CMeasurementEngine::Instance().abortText.str();
    expectNoProblems();
    mlib::M<double> a;
    const mlib::M<double> b = ComputeSpeechFilt(mlib::M<double>(kFs), mlib::M<double>(1.0), a);
    const std::vector<double> bv = Values(b), av = Values(a);
    const double ref = LevelOfResponse(h, 1000.0);
    for (double f : {125.0, 250.0, 500.0, 2000.0, 4000.0, 8000.0}) {
        SCOPED_TRACE(f);
        EXPECT_NEAR(LevelOfResponse(h, f) - ref, LevelOfFilter(bv, av, f) - LevelOfFilter(bv, av, 1000.0), 0.05);
    }
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
