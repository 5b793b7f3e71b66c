#pragma once
// How a recording device's buffers divide one period when the recording runs without sync
// search: pieces of whole frames of at most 8192 bytes that add up to exactly one period.
#include <vector>

#include "platform/CString.h"

struct RecordingSizing {
    int pieces = 0;                  // pieces per period
    std::vector<int> pieceFrames;    // frames of each piece; the first ones a frame longer
    int periodsPerCycle = 0;         // periods queued at once
};

// False with the text ("Buffersize too small:%d\n") when a piece would hold fewer than 2046
// bytes.
bool ComputeRecordingSizing(int sequenceLength, int blockAlign, RecordingSizing& sizing, CString& error);
