// The speech emphasis filters the program hands the engine: without them a run with a speech
// emphasis had no filter and failed.
#include <gtest/gtest.h>

#include "app/SpeechEmphasis.h"
#include "engine/CMeasurementSettings.h"
#include "engine/Emphasis.h"
#include "rat/ComputeSpeechFilt.h"

TEST(SpeechEmphasis, EachSpeechTypeIsTheSpeechSpectrumDesignAtTheRunsRate)
{
    CMeasurementSettings& s = CMeasurementSettings::Current();
    const CMeasurementSettings saved = s;
    InstallSpeechEmphasis();
    s.samplingRate = 48000.0f;
    for (int type : {0, 1, 2}) {
        SCOPED_TRACE(type);
        s.emphasisType = type;
        mlib::M<double> A, B, a;
        ASSERT_TRUE(GetEmphasisFilter(A, B));
        const mlib::M<double> b = ComputeSpeechFilt(mlib::M<double>(48000.0), mlib::M<double>(double(type)), a);
        ASSERT_EQ(B.numel(), b.numel());
        ASSERT_EQ(A.numel(), a.numel());
        for (int k = 1; k <= b.numel(); ++k)
            EXPECT_DOUBLE_EQ(B(k), b(k));
        for (int k = 1; k <= a.numel(); ++k)
            EXPECT_DOUBLE_EQ(A(k), a(k));
    }
    s = saved;
}
