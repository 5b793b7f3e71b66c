/*
 * Converts pre-send counts and typed millisecond times into frame counts. For example, 2.5
 * pre-sends with a 65536-frame sequence at 48000 Hz give 2 × 65536 + 24000 = 155072 frames.
 */
#include "engine/PreSendFrames.h"

#include <cmath>

long long PreSendLeadInFrames(double preSends, int samplingRate)
{
    // The negated comparison also sends NaN to 0, not just zero and negative counts.
    if (!(preSends > 0.0))
        return 0;
    const double f = preSends - std::trunc(preSends);
    return static_cast<long long>(std::trunc(f * samplingRate));
}

long long PreSendFrames(double preSends, int sequenceLength, int samplingRate)
{
    if (!(preSends > 0.0))
        return 0;
    return static_cast<long long>(std::trunc(preSends)) * sequenceLength + PreSendLeadInFrames(preSends, samplingRate);
}

long long MillisecondsToSamples(double milliseconds, double samplingRate)
{
    const double n = std::trunc(milliseconds * 0.001 * samplingRate);
    if (!(n > 0.0))
        return 0;
    // A NaN or infinite product fails n > 0 or reaches the cap. So 10 ms at 48000 Hz gives 480,
    // and a huge typed time gives 2147483647.
    return n >= 2147483647.0 ? 2147483647LL : static_cast<long long>(n);
}
