// The user's virtual sound card from the profile section "VirtualSoundCard".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/LoopbackProfile.h"
#include "platform/ProfileStore.h"

TEST(LoopbackProfileTest, SectionSetsAllChannelsThenSingleOnes)
{
    const std::string path = std::string(TAVELO_TEST_SCRATCH) + "/loopback.ini";
    std::filesystem::create_directories(TAVELO_TEST_SCRATCH);
    {
        std::ofstream f(path);
        f << "[VirtualSoundCard]\nDelay=25\nGain=0.5\nDelay3=7\nSource3=2\nResponse3=1, 0 ,0.25 x 9\nNoise2=0.001\n"
             "Seed2=99\nClip=0.5\nRealTime=0\n";
    }
    ProfileStore profile(path);
    LoopbackConfig config;
    ASSERT_TRUE(ReadLoopbackProfile(profile, config));
    EXPECT_TRUE(config.fastClock);
    EXPECT_EQ(config.channels[0].delay, 25);
    EXPECT_EQ(config.channels[2].delay, 7);
    EXPECT_EQ(config.channels[2].source, 1);
    EXPECT_EQ(config.channels[0].source, -1);
    EXPECT_EQ(config.channels[2].response, (std::vector<double>{1.0, 0.0, 0.25}));
    EXPECT_DOUBLE_EQ(config.channels[23].gain, 0.5);
    EXPECT_DOUBLE_EQ(config.channels[1].noise, 0.001);
    EXPECT_EQ(config.channels[1].seed, 99u);
    EXPECT_DOUBLE_EQ(config.channels[5].clip, 0.5);

    std::ofstream(path) << "[Other]\nDelay=3\n";
    ProfileStore empty(path);
    LoopbackConfig untouched;
    EXPECT_FALSE(ReadLoopbackProfile(empty, untouched));
    EXPECT_EQ(untouched.channels[0].delay, 40);
}
