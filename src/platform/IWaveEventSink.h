#pragma once
// Where a wave stream's messages go: the engine's callback window in the program, a queue in
// tests. Streams post from their own threads, so implementations must be thread-safe and must
// only queue (never call back into the stream).
#include <cstdint>

struct WaveHeader;

class IWaveEventSink {
public:
    virtual ~IWaveEventSink() = default;
    virtual void PostWaveMessage(unsigned message, uintptr_t stream, WaveHeader* header) = 0;
};
