#pragma once
// A recording PCM with more than two channels, shared by the channel pairs listed for it
// ("hw:CARD=X,DEV=0", "hw:CARD=X,DEV=0 3-4", ...): one ALSA stream and one reading thread,
// each pair a wave stream of its own that receives its two channels (or its first one) of every
// frame read while it runs. Pairs started together receive the same frames.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/WaveStream.h"

class AlsaPcmApi;

class AlsaChannelGroup : public std::enable_shared_from_this<AlsaChannelGroup> {
public:
    // Opens the pair `firstChannel / 2` of the PCM (shared with the other pairs already open).
    // Result codes and texts as AlsaWaveStream::Open.
    static int OpenPair(AlsaPcmApi& api, const CString& name, const CString& pcm, int channels, int firstChannel,
                        const PcmWaveFormat& format, IWaveEventSink* sink, std::unique_ptr<WaveStream>* stream,
                        CString* errorText);
    ~AlsaChannelGroup();

    class Pair;

private:
    AlsaChannelGroup(AlsaPcmApi& api, void* pcm, unsigned long period, const PcmWaveFormat& format, const CString& key);
    void Start(Pair* pair);
    void Stop(Pair* pair);
    void ReadLoop();

    AlsaPcmApi& api_;
    void* pcm_;
    unsigned long period_;
    PcmWaveFormat format_;   // all channels
    CString key_;
    std::mutex mutex_;
    std::vector<Pair*> running_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
};
