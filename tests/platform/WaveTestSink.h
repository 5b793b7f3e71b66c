#pragma once
// A wave-message queue for tests: streams post into it from any thread; Pump hands the messages
// out in order on the test's thread and runs the virtual card's fast clock. Every wait is
// bounded so that a broken stream fails the test instead of hanging it.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "platform/IWaveEventSink.h"
#include "platform/WaveDevices.h"
#include "platform/WaveHeader.h"

struct WaveMessage {
    unsigned message;
    uintptr_t stream;
    WaveHeader* header;
};

class WaveTestSink : public IWaveEventSink {
public:
    void PostWaveMessage(unsigned message, uintptr_t stream, WaveHeader* header) override
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({message, stream, header});
        ready_.notify_all();
    }

    // Handles messages until `done` is true or the time is up; false on timeout.
    bool Pump(const std::function<void(const WaveMessage&)>& handle, const std::function<bool()>& done,
              std::chrono::milliseconds limit = std::chrono::milliseconds(20000))
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            WaveMessage m{};
            {
                std::unique_lock lock(mutex_);
                if (!ready_.wait_until(lock, end, [this] { return !queue_.empty(); }))
                    return false;
                m = queue_.front();
                queue_.pop_front();
            }
            if (!WaveDevices::HandleClockMessage(m.message, m.stream))
                handle(m);
        }
        return true;
    }

    // Messages other than the clock's still waiting, dropping the clock's.
    std::deque<WaveMessage> Drain()
    {
        std::lock_guard lock(mutex_);
        std::deque<WaveMessage> out;
        for (const WaveMessage& m : queue_)
            if (m.message != MM_WAVE_CLOCK)
                out.push_back(m);
        queue_.clear();
        return out;
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<WaveMessage> queue_;
};
