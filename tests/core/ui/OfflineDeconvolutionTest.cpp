// Opening a recording made elsewhere with "Perform deconvolution": a log-sweep period of the
// engine's own excitation played through a known response (0.5 at 100 samples), stored as a
// measurement file, opened through the document and deconvolved by the real engine. The host
// below connects the document's engine steps to the engine as the program's host does.
#include <gtest/gtest.h>

#include <cmath>

#include "core/CMeasFileIO.h"
#include "core/CMeasurement.h"
#include "core/MeasFileTestSupport.h"
#include "core/ui/CTaveloDoc.h"
#include "core/ui/MainDocumentHost.h"
#include "DocumentHostBase.h"
#include "engine/CEngineHost.h"
#include "EngineHostBase.h"
#include "engine/CExcitationSpectra.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CMeasurementSettings.h"
#include "engine/GenerateExcitation.h"
#include "engine/InitMeasurement.h"
#include "engine/TransformChannel.h"
#include "FakePlotView.h"
#include "framework/QtTestApp.h"
#include "platform/PromptService.h"

namespace {

CMeasurementEngine& engine()
{
    return CMeasurementEngine::Instance();
}

class EngineSteps : public DocumentHostBase, public EngineHostBase {
public:
    EngineSteps()
    {
        MainDocumentHost::Install(this);
        CEngineHost::Install(this);
    }
    ~EngineSteps() override
    {
        DocumentHostBase::InstallNeutral();
        EngineHostBase::InstallNeutral();
    }
    CMeasurement* target = nullptr;
    bool multi = false;
    std::vector<CString> chosen;
    bool deconvolve = false;
    bool SelectMeasurementFiles(std::vector<CString>& paths, bool& on) override
    {
        paths = chosen;
        on = deconvolve;
        return true;
    }

    // ---- the document's side ----
    bool IsSingleResultMode() const override { return !multi; }
    bool InitMeasurement() override { return ::InitMeasurement(nullptr, engine()) == 1; }
    int GetAverages() const override { return engine().averages; }
    int GetSequenceLength() const override { return engine().sequenceLength; }
    bool SetRecording(const std::vector<double>& samples) override
    {
        // The averaging buffer holds the sum of the averaged periods.
        auto& sum = engine().averaging[0][0];
        if (samples.size() != sum.size())
            return false;
        for (size_t i = 0; i < sum.size(); ++i)
            sum[i] = samples[i] * engine().averages;
        return true;
    }
    bool GenerateExcitation() override { return ::GenerateExcitation(nullptr) == 0; }
    int GetExcitationType() const override { return CMeasurementSettings::Current().excitationType; }
    void PrepareExcitationSpectra() override { CExcitationSpectra::Instance().Prepare(); }
    bool TransformChannel(CMeasurement& m) override
    {
        target = &m;
        return ::TransformChannel(nullptr, 0) == 1;
    }
    // ---- the engine's side ----
    bool SetMeasurementChannels(int count, const float* const* samples, const CChannelInfo* records) override
    {
        return target && target->SetChannels(count, samples, records, false, GUID());
    }
};

}  // namespace

TEST(OfflineDeconvolution, ARecordingOpenedWithDeconvolutionGivesItsResponse)
{
    QueuedPrompts prompts;
    meastest::TestContext context;
    engine().Reset();
    CMeasurementSettings& settings = CMeasurementSettings::Current();
    settings = CMeasurementSettings();
    settings.signalType = settings.excitationType = 0;   // logarithmic sweep
    settings.sweepSequenceLength = 16384;
    settings.sweepDuration = 16384 / 48000.0;
    settings.sweepAveragesText = "1";
    settings.deconvolveAtEnd = true;
    settings.loopbackSync = true;   // no start detection: the response keeps its delay
    CExcitationSpectra::Instance().Release();
    EngineSteps steps;

    // One period of the sweep through h = 0.5 delta(n - 100), recorded elsewhere.
    ASSERT_EQ(::InitMeasurement(nullptr, engine()), 1);
    ASSERT_EQ(::GenerateExcitation(nullptr), 0);
    const std::vector<int> x = engine().excitation;
    const size_t n = x.size();
    ASSERT_EQ(n, 16384u);
    std::vector<float> y(n);
    for (size_t i = 0; i < n; ++i)
        y[(i + 100) % n] = static_cast<float>(0.5 * x[i]);
    const double amplitude = engine().excitationAmplitude;
    const std::string path = meastest::Folder("offline") + "/recording.tvx";
    CChannelInfo rec;
    rec.SetDefaults();
    rec.samplingFrequency = 48000.0f;
    rec.length = static_cast<int>(n);
    ASSERT_TRUE(CMeasFileIO::Instance().WriteFile(path.c_str(), y.data(), &rec, 1, 0, 0, false));
    engine().Reset();

    // Opened as the File Open dialog hands it over, with "Perform deconvolution" on.
    steps.chosen = {CString(path.c_str())};
    steps.deconvolve = true;
    CTaveloDoc doc;
    FakePlotView view;
    doc.AddView(&view);
    doc.OpenMeasurementFile("");
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    ASSERT_EQ(doc.GetOpenedMeasurements().size(), 1u);
    CMeasurement* m = doc.GetOpenedMeasurements()[0];
    // The transform sends the views their hints; the loading itself sent none, then 13 follows.
    EXPECT_EQ(view.hintNumbers(), (std::vector<long>{13}));
    ASSERT_EQ(m->GetChannelCount(), 1);
    const mlib::M<double>& h = m->GetData(0);
    double peak = 0.0;
    int at = 0;
    for (int i = 1; i <= h.numel(); ++i)
        if (std::fabs(h(i)) > peak) {
            peak = std::fabs(h(i));
            at = i - 1;
        }
    EXPECT_EQ(at, 100);
    EXPECT_NEAR(h(101) / amplitude, 0.5, 0.005);
    EXPECT_TRUE(m->IsSaved());
    CExcitationSpectra::Instance().Release();
    engine().Reset();
}

TEST(OfflineDeconvolution, RefusalsComeBeforeTheRecordingIsTouched)
{
    QueuedPrompts prompts;
    meastest::TestContext context;
    EngineSteps steps;
    steps.multi = true;
    CTaveloDoc doc;
    CMeasurement* m = doc.GetCurrentMeasurement();
    std::vector<float> s(1000, 1.0f);
    CChannelInfo rec;
    rec.SetDefaults();
    rec.samplingFrequency = 48000.0f;
    rec.length = 1000;
    const float* p = s.data();
    ASSERT_TRUE(m->SetChannels(1, &p, &rec, false, GUID()));
    EXPECT_FALSE(doc.DeconvolveCurrentMeasurement());
    EXPECT_EQ(prompts.asked().at(0).text.Find("To do the deconvolution, first go to"), 0);
    EXPECT_EQ(m->GetData(0).numel(), 1000);
}
