#pragma once
// What the virtual loopback card does to the signal it plays back to its inputs, and the faults
// it injects. Tests set it directly; users through the profile section "VirtualSoundCard".
#include <array>
#include <cstdint>
#include <vector>

struct LoopbackChannel {
    int source = -1;                 // output channel (0 left, 1 right); -1: the input's own side
    int delay = 40;                  // frames
    double gain = 1.0;
    std::vector<double> response;    // impulse response, a tap a frame (1.0 a gain of one); empty: a unit impulse
    double noise = 0.0;              // rms of added white noise, in full-scale units
    uint32_t seed = 1;
    double clip = 1.0;               // clip level, in full-scale units
    // A second-order distortion of the system, before noise and clipping: y becomes y + square y^2
    // (full-scale units), so a sine of peak A gains a 2nd harmonic of peak square A^2 / 2.
    double square = 0.0;
    // A steady sine added to the input, as a calibrator held to a microphone gives (0 Hz: none).
    double sineFrequency = 0.0;      // Hz
    double sinePeakDb = -20.0;       // peak, dB re full scale
};

struct LoopbackFault {
    enum class Kind {
        Gap,           // `frames` frames are lost at `frame`; the next buffer says so
        SilentGap,     // the same, unreported
        Underrun,      // playback: `frames` frames of silence are played at `frame`
        Vanish,        // the device goes away at `frame`
        Busy,          // opening answers "allocated"
        RefuseRate,    // opening or a format query with the rate `value` is refused
        RefuseWidth,   // the same for the sample width `value`
    };
    Kind kind = Kind::Gap;
    int device = 0;         // input pair 0..11, or -1 for the playback device
    uint64_t frame = 0;     // frames of that stream since it started
    uint32_t frames = 0;
    uint32_t value = 0;
};

struct LoopbackConfig {
    static constexpr int kInputChannels = 24;
    std::array<LoopbackChannel, kInputChannels> channels{};
    std::vector<LoopbackFault> faults;
    // The fast clock runs one step each time the previous step's messages have been handled,
    // so runs are identical at any speed; the real-time clock steps on a thread at the rate.
    bool fastClock = false;
    int stepFrames = 0;   // frames a clock step; 0: about 20 ms at the rate
};
