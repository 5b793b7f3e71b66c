#pragma once
// The frames a run plays before averaging starts: whole pre-sends as whole periods, and a
// fractional pre-send f as a lead-in of trunc(f x sampling rate) frames. The playback layout
// plays these frames and the recording paths skip them; both read them here, so that averaging
// starts on a period boundary whatever the pre-send count.

// trunc(frac(preSends) x samplingRate), 0 for a whole or negative count.
long long PreSendLeadInFrames(double preSends, int samplingRate);

// trunc(preSends) x sequenceLength + the lead-in.
long long PreSendFrames(double preSends, int sequenceLength, int samplingRate);

// trunc(milliseconds x 0.001 x samplingRate) for the Scope page's free-text times (pre-send,
// pre-trigger): 0 for a negative or not finite time, at most 2^31 - 1 frames, so that any typed
// number gives a count the recorder can hold.
long long MillisecondsToSamples(double milliseconds, double samplingRate);
