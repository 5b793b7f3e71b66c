#pragma once
// How the room-acoustic computation finds the start of a response when it is not given one:
// the start-detection settings of the advanced calculation options, handed in by the caller so
// that the computation reads no window.

struct RoomAcStartDetection {
    // Automatic start detection (the recommended setting); off: the start is sample 1.
    bool automatic = true;
    // Search only above the given level.
    bool aboveLevel = false;
    // That level in dB below the peak.
    double levelDb = 30.0;
};
