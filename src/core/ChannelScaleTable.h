#pragma once
// The program-wide conversion factors of WAV channels: one factor per channel that turns the
// integer samples stored in a WAV file back into the program's sample scale. The program's WAV
// files carry it as their "TAVC" chunk (100 doubles, channel 0 first); the WAV reader fills it,
// the 16-bit writer stores the reciprocal of its normalisation gain in it.
class ChannelScaleTable {
public:
    static constexpr int kSize = 100;

    // The factor of a channel; 1 for a channel outside the table.
    static double Get(int channel);
    static void Set(int channel, double factor);
    // Every factor 1.
    static void Reset();
    static double* Data();
};
