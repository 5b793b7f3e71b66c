// The diagnosis block recorder: what it keeps, and one channel of a block as text lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/CBlockRecorder.h"
#include "platform/PcmFormat.h"

namespace {

// Writes one channel of entry index through WriteChannelAsText into a temporary file, then reads
// the whole file back. ok reports whether the write succeeded, so a test can check both the text
// and the result.
std::string written(const CBlockRecorder& r, int index, int channel, bool* ok)
{
    std::FILE* f = std::tmpfile();
    *ok = r.WriteChannelAsText(f, index, channel);
    // The write leaves the file position at its end, so without rewinding the read loop would meet
    // EOF at once and return an empty string.
    std::rewind(f);
    std::string s;
    int c;
    while ((c = std::fgetc(f)) != EOF)
        s += static_cast<char>(c);
    std::fclose(f);
    return s;
}

}  // namespace

TEST(BlockRecorder, KeepsBlocksOnlyWhileRecording)
{
    CBlockRecorder r;
    const int16_t block[] = {1, -2, 3, -4};
    // Before Start nothing is kept, so Add refuses the block.
    EXPECT_FALSE(r.Add(block, sizeof block, 7));
    r.Start(pcmFormat(2, 16, 48000));
    EXPECT_TRUE(r.IsRecording());
    EXPECT_TRUE(r.Add(block, sizeof block, 7));
    // A block of only 4 bytes is accepted too, and each entry keeps its own value (here 9).
    EXPECT_TRUE(r.Add(block, 4, 9));
    EXPECT_EQ(r.Count(), 2);
    EXPECT_EQ(r.GetValue(0), 7);
    EXPECT_EQ(r.GetValue(1), 9);
    // Indices outside 0..Count()-1, above or below, read as 0 instead of failing.
    EXPECT_EQ(r.GetValue(2), 0);
    EXPECT_EQ(r.GetValue(-1), 0);

    r.Start(pcmFormat(1, 16, 48000));   // a new recording drops the old blocks
    EXPECT_EQ(r.Count(), 0);
    r.Clear();
    EXPECT_FALSE(r.IsRecording());
}

TEST(BlockRecorder, ChannelAsText)
{
    CBlockRecorder r;
    r.Start(pcmFormat(2, 16, 48000));
    // The block holds two interleaved channels. Channel 0 gets 1, 300 and 32767, and channel 1
    // gets -2, -4000 and -32768, so both 16-bit extremes are printed.
    const int16_t block[] = {1, -2, 300, -4000, 32767, -32768};
    ASSERT_TRUE(r.Add(block, sizeof block, 0));
    bool ok = false;
    EXPECT_EQ(written(r, 0, 0, &ok), "1\n300\n32767\n");
    EXPECT_TRUE(ok);
    EXPECT_EQ(written(r, 0, 1, &ok), "-2\n-4000\n-32768\n");
    EXPECT_EQ(written(r, 0, 2, &ok), "");   // no third channel
    EXPECT_FALSE(ok);
    EXPECT_EQ(written(r, 1, 0, &ok), "");   // no second entry
    EXPECT_FALSE(ok);
    EXPECT_FALSE(r.WriteChannelAsText(nullptr, 0, 0));

    r.Start(pcmFormat(1, 24, 48000));
    const unsigned char b24[] = {1, 0, 0, 2, 0, 0};
    ASSERT_TRUE(r.Add(b24, sizeof b24, 0));
    // A 24-bit block is not converted to numbers: a notice line is written instead, yet the call
    // still reports success.
    EXPECT_EQ(written(r, 0, 0, &ok), "Does not support 24 bit file saving\n");
    EXPECT_TRUE(ok);

    r.Clear();
    EXPECT_EQ(written(r, 0, 0, &ok), "");
    EXPECT_FALSE(ok);
}
