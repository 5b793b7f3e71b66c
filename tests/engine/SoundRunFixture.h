#pragma once
// A run over the virtual loopback card on its fast clock: the engine's callback windows are a
// message queue the test pumps, so runs are deterministic and never wait on real time.
#include <cstring>
#include <functional>
#include <vector>

#include "EngineFixture.h"
#include "engine/CSoundCardSetup.h"
#include "engine/CWaveEngine.h"
#include "platform/LoopbackCard.h"
#include "platform/MixerDevices.h"
#include "platform/PcmFormat.h"
#include "platform/VirtualMixer.h"
#include "platform/WaveDevices.h"
#include "platform/WaveStream.h"
#include "platform/WaveTestSink.h"

class SoundRunFixture : public EngineFixture {
protected:
    SoundRunFixture()
    {
        WaveDevices::UseLoopbackOnly(true);
        LoopbackConfig config;
        config.fastClock = true;
        LoopbackCard::Instance().Configure(config);
        MixerDevices::ResetLoopbackMixer();
        CSoundCardSetup::Instance() = CSoundCardSetup();
        CWaveEngine::Instance().ShutDownEngine();
        CWaveEngine::Instance().CreateCallbackWindows(nullptr, &sink, &sink);
    }
    ~SoundRunFixture() override
    {
        CWaveEngine::Instance().ShutDownEngine();
        LoopbackCard::Instance().ResetConfig();
        MixerDevices::ResetLoopbackMixer();
        CSoundCardSetup::Instance() = CSoundCardSetup();
    }

    // The run state of a played excitation: mono or stereo output and input at the widths.
    void SetFormats(int rate, int playBits, int playChannels, int recBits, int recChannels)
    {
        engine().playbackFormat = pcmFormat(playChannels, playBits, rate);
        engine().recordingFormat = pcmFormat(recChannels, recBits, rate);
        engine().stereoPlayback = playChannels == 2;
        engine().stereoRecording = recChannels == 2;
    }

    // Opens, starts and runs until `frames` frames of the first input channel are recorded
    // (returned), queueing played buffers again as the engine's callbacks do.
    std::vector<int32_t> Run(long long frames)
    {
        CWaveEngine& w = CWaveEngine::Instance();
        EXPECT_EQ(w.OpenPlayback(nullptr), 0);
        EXPECT_EQ(w.OpenRecording(CString("unused.wav"), nullptr, 0), 0);
        EXPECT_EQ(w.StartDevices(), 0);
        std::vector<int32_t> recorded;
        const PcmWaveFormat& f = engine().recordingFormat;
        const int bytes = f.bitsPerSample / 8;
        EXPECT_TRUE(sink.Pump(
            [&](const WaveMessage& m) {
                if (m.message == MM_WOM_DONE) {
                    doneSlots.push_back(reinterpret_cast<BufferTag*>(m.header->user)->slot);
                    if (onDone)
                        onDone(static_cast<int>(doneSlots.size()));
                    if (w.OnOutputDone(m.header))
                        w.RequeueOutputBuffer(m.header);
                }
                if (m.message == MM_WIM_DATA) {
                    for (uint32_t i = 0; i + f.blockAlign <= m.header->bytesRecorded; i += f.blockAlign) {
                        int32_t v = 0;
                        std::memcpy(&v, m.header->data + i, static_cast<size_t>(bytes));
                        const int shift = 32 - f.bitsPerSample;
                        recorded.push_back(static_cast<int32_t>(static_cast<uint32_t>(v) << shift) >> shift);
                    }
                    WaveStream* s = w.devices[0].stream.get();
                    s->PrepareHeader(m.header);
                    s->AddBuffer(m.header);
                }
            },
            [&] { return static_cast<long long>(recorded.size()) >= frames; }));
        w.ClosePlayback();
        w.CloseRecordingDevices();
        recorded.resize(static_cast<size_t>(frames));
        return recorded;
    }

    WaveTestSink sink;
    std::vector<int> doneSlots;
    std::function<void(int done)> onDone;   // before a returned buffer goes back
};
