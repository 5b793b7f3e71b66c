#pragma once
// A measurement of one channel with given samples and record fields, and the fakes around it,
// for the frequency-domain plot tests.
#include <cstring>
#include <vector>

#include "PlotFakes.h"
#include "core/CMeasurement.h"
#include "mlib/mlib.h"

namespace plotfakes {

struct FrequencyFixture {
    FakeView view;
    FakePlot plot;
    CMeasurement measurement{FakeDocument()};
    CChannelInfo record;

    FrequencyFixture()
    {
        record.samplingFrequency = 48000;
        record.version = 4;
        view.settings.freqDomain.fftSize = 65536;
        view.settings.freqDomain.fftSizeMode = 1;
    }
    // Stores the samples as the measurement's one channel and as the view's time data, with the
    // general time window over all of them.
    void SetSamples(const mlib::M<double>& x)
    {
        std::vector<float> samples(static_cast<size_t>(x.numel()));
        for (int k = 0; k < x.numel(); ++k)
            samples[static_cast<size_t>(k)] = static_cast<float>(x(k + 1));
        record.length = x.numel();
        const float* channels[] = {samples.data()};
        measurement.SetChannels(1, channels, &record, false, GUID());
        view.timeData = mlib::reshape(x, x.numel(), 1);
        view.fs = record.samplingFrequency;
        view.settings.freqDomain.timeWindow.windowLowerLimitSamples = 0;
        view.settings.freqDomain.timeWindow.windowUpperLimitSamples = x.numel() - 1;
        view.activeMeasurement = &measurement;
    }
    void SetMode(const char* mode) { CChannelInfo::SetText(record.measurementMode, mode); }
    void SetUnit(const char* unit)
    {
        CChannelInfo::SetText(record.inputUnit, unit);
        record.inputCalibrated = true;
    }
};

}  // namespace plotfakes
