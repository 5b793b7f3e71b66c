// The channel-pair device map and the synchronised-card name test.
#include <gtest/gtest.h>

#include "engine/CInputDeviceMap.h"
#include "engine/WaveDeviceNames.h"
#include "platform/WaveDevices.h"

TEST(InputDeviceMapTest, CountsDuplicatesAndBounds)
{
    // Loopback-only mode makes pair indices name virtual loopback channels, so after pair 2 gets
    // device 2 its name reads "Virtual loopback 5-6".
    WaveDevices::UseLoopbackOnly(true);
    CInputDeviceMap map;
    EXPECT_EQ(map.CountAssignedPairs(), 0);
    EXPECT_EQ(map.GetDeviceName(0), CString("<NotUsed>"));
    for (int p = 0; p < 12; ++p)
        map.SetDeviceId(p, p);
    EXPECT_EQ(map.CountAssignedPairs(), 12);
    EXPECT_TRUE(map.HasNoDuplicates());
    EXPECT_EQ(map.GetDeviceName(2), CString("Virtual loopback 5-6"));
    // Clearing pair 1 drops the count from 12 to 1, not 11, so CountAssignedPairs counts only the
    // leading run of assigned pairs.
    map.SetDeviceId(1, -1);
    EXPECT_EQ(map.CountAssignedPairs(), 1);
    map.SetDeviceId(5, -1);
    EXPECT_TRUE(map.HasNoDuplicates());   // two unused pairs are no duplicates
    // Pair 11 now holds device 0, the same as pair 0, which is a real duplicate.
    map.SetDeviceId(11, 0);
    EXPECT_FALSE(map.HasNoDuplicates());
    // Index 12 is past the last pair and reads as unused; a negative index is refused by
    // SetDeviceId.
    EXPECT_EQ(map.GetDeviceId(12), -1);
    EXPECT_FALSE(map.SetDeviceId(-1, 3));
    // A device that no longer exists reads as not used.
    map.SetDeviceId(3, 40);
    EXPECT_EQ(map.GetDeviceName(3), CString("<NotUsed>"));
}

TEST(InputDeviceMapTest, SynchronisedCardsByNamePart)
{
    struct Case {
        const char* name;
        bool synchronised;
    };
    // The match ignores case and looks for a part of the name: "lYnXtWo 3-4" matches, "Lynx One"
    // does not, and an empty name never does.
    const Case cases[] = {
        {"LynxTWO-A", true}, {"lYnXtWo 3-4", true}, {"Lynx One", false}, {"Lynx L22 Wave", true},
        {"M Audio Delta-1010LT", true}, {"Echo Siena", true}, {"Virtual loopback 1-2", true},
        {"hw:CARD=PCH,DEV=0", false}, {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSynchronisedCardName(CString(c.name)), c.synchronised) << c.name;
}
