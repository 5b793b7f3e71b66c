// Recording buffers by period: whole frames in pieces of at most 8192 bytes that add up to one
// period at every width and length.
#include <gtest/gtest.h>

#include <numeric>

#include "engine/RecordingSizing.h"

TEST(RecordingSizingTest, PiecesOfWholeFramesAddUpToOnePeriod)
{
    struct Case {
        int frames, align;
        std::vector<int> pieceFrames;
        int periodsPerCycle;
    };
    const Case cases[] = {
        // 16-bit stereo MLS of order 14: seven pieces of 8192 bytes and one of 8188.
        {16383, 4, {2048, 2048, 2048, 2048, 2048, 2048, 2048, 2047}, 1},
        // 24-bit stereo: 12 pieces, no frame split (the first three a frame longer).
        {16383, 6, {1366, 1366, 1366, 1365, 1365, 1365, 1365, 1365, 1365, 1365, 1365, 1365}, 1},
        // A 48000-frame 16-bit stereo sweep: 24 pieces of 2000 frames.
        {48000, 4, std::vector<int>(24, 2000), 1},
        // One piece per period, as many periods as fill 32768 bytes.
        {1023, 2, {1023}, 16},
        {2047, 4, {2047}, 4},
        // Two pieces: two periods per cycle; three: two (4 / 3 plus one).
        {4095, 4, {2048, 2047}, 2},
        {4095, 6, {1365, 1365, 1365}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames x " << c.align);
        RecordingSizing s;
        CString error;
        ASSERT_TRUE(ComputeRecordingSizing(c.frames, c.align, s, error)) << error.c_str();
        EXPECT_EQ(s.pieceFrames, c.pieceFrames);
        EXPECT_EQ(s.pieces, static_cast<int>(c.pieceFrames.size()));
        EXPECT_EQ(s.periodsPerCycle, c.periodsPerCycle);
        EXPECT_EQ(std::accumulate(s.pieceFrames.begin(), s.pieceFrames.end(), 0), c.frames);
        for (int f : s.pieceFrames)
            EXPECT_LE(f * c.align, 8192 + c.align);
    }
}

TEST(RecordingSizingTest, TooSmallPieceIsRefusedWithItsSize)
{
    RecordingSizing s;
    CString error;
    EXPECT_FALSE(ComputeRecordingSizing(1022, 2, s, error));
    EXPECT_EQ(error, CString("Buffersize too small:2044\n"));
    EXPECT_TRUE(ComputeRecordingSizing(1023, 2, s, error));
}
