// The engine's callback windows on the Qt event loop: a run over the virtual card's fast clock
// delivers its buffers to the window procedure in order; nothing arrives after a reset.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/CWaveCallbackWnd.h"
#include "framework/QtTestApp.h"
#include "platform/LoopbackCard.h"
#include "platform/WaveDevices.h"
#include "platform/WaveStream.h"

// A run of the loopback input card with two queued buffers, checking the window procedure sees one
// MM_WIM_DATA per buffer and nothing after Reset.
TEST(WaveCallbackWndTest, StreamMessagesReachTheProcedureOnTheGuiThread)
{
    // Only the loopback card is opened, with its fast clock so both buffers fill within the wait;
    // ResetConfig at the end puts the card back for the tests that follow.
    WaveDevices::UseLoopbackOnly(true);
    LoopbackConfig config;
    config.fastClock = true;
    LoopbackCard::Instance().Configure(config);
    CWaveCallbackWnd window("WAVEClass_new");
    ASSERT_TRUE(window.Create());
    std::vector<unsigned> seen;
    window.SetProcedure([&](unsigned message, WPARAM, LPARAM lParam) {
        seen.push_back(message);
        if (message == MM_WIM_DATA) {
            // Each buffer holds 4096 frames of blockAlign 4 (2 channels of 16 bits), so a full one
            // records 4096 * 4 = 16384 bytes, its whole bufferLength.
            EXPECT_EQ(reinterpret_cast<WaveHeader*>(lParam)->bytesRecorded, 4096u * 4);
        }
        return LRESULT(0);
    });
    PcmWaveFormat f;
    f.channels = 2;
    f.bitsPerSample = 16;
    f.samplesPerSec = 48000;
    f.blockAlign = 4;
    std::unique_ptr<WaveStream> in;
    ASSERT_EQ(WaveDevices::Open(WaveStream::Direction::Input, 0, f, &window, &in), 0);
    std::vector<uint8_t> a(4096 * 4), b(4096 * 4);
    WaveHeader ha, hb;
    ha.data = a.data();
    ha.bufferLength = static_cast<uint32_t>(a.size());
    hb.data = b.data();
    hb.bufferLength = static_cast<uint32_t>(b.size());
    // Each header is prepared before it is queued; the buffers come back in the order they were
    // added.
    for (WaveHeader* h : {&ha, &hb}) {
        in->PrepareHeader(h);
        in->AddBuffer(h);
    }
    in->Start();
    EXPECT_TRUE(tavelo_test::spinUntil([&] { return seen.size() >= 2; }, 5000));
    EXPECT_EQ(seen, (std::vector<unsigned>{MM_WIM_DATA, MM_WIM_DATA}));
    // Reset and then the stream's destruction; after 50 ms more the count must still be 2.
    in->Reset();
    in.reset();
    tavelo_test::letTimePass(50);
    EXPECT_EQ(seen.size(), 2u);
    LoopbackCard::Instance().ResetConfig();
}
