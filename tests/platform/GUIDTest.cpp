// GUIDs: the Windows byte layout, the text form and random version-4 identifiers.
#include <gtest/gtest.h>

#include <set>

#include "platform/GUID.h"

TEST(GUID, ByteLayoutAndTextForm)
{
    // The well-known identifier {00020400-0000-0000-C000-000000000046} (IDispatch).
    const uint8_t bytes[16] = {0x00, 0x04, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                               0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
    // Data1, Data2 and Data3 are read little-endian and Data4 byte by byte: bytes 00 04 02 00 give
    // Data1 0x00020400.
    const GUID g = GUID::FromBytes(bytes);
    EXPECT_EQ(g.Data1, 0x00020400u);
    EXPECT_EQ(g.Data4[0], 0xC0);
    EXPECT_EQ(g.ToString(), "{00020400-0000-0000-C000-000000000046}");
    uint8_t back[16];
    g.ToBytes(back);
    EXPECT_EQ(0, memcmp(back, bytes, 16));

    // Bytes 78 56 34 12 give 12345678, 34 12 give 1234 and CD AB give ABCD, while the eight Data4
    // bytes print in their stored order.
    const uint8_t mixed[16] = {0x78, 0x56, 0x34, 0x12, 0x34, 0x12, 0xCD, 0xAB, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(GUID::FromBytes(mixed).ToString(), "{12345678-1234-ABCD-0102-030405060708}");

    char buf[39];
    // The text form takes 38 characters plus the terminator: a 38-character buffer yields 0, and
    // 39 yields the 39 characters written, terminator included.
    EXPECT_EQ(StringFromGUID2(g, buf, 38), 0);
    EXPECT_EQ(StringFromGUID2(g, buf, 39), 39);
    EXPECT_STREQ(buf, "{00020400-0000-0000-C000-000000000046}");
}

TEST(GUID, TextFormParses)
{
    GUID g;
    // Lowercase hex digits are accepted, and ToString prints them in uppercase.
    ASSERT_TRUE(GUID::FromString("{12345678-1234-abcd-0102-030405060708}", &g));
    EXPECT_EQ(g.ToString(), "{12345678-1234-ABCD-0102-030405060708}");
    // The braces may be left out, but only as a pair.
    ASSERT_TRUE(GUID::FromString("12345678-1234-ABCD-0102-030405060708", &g));
    const GUID before = g;
    // Rejected here: an empty string, one digit short, a '+' separator, the non-hex 'G', and a
    // closing brace with no opening one.
    for (const char* bad : {"", "{12345678-1234-ABCD-0102-03040506070}", "{12345678+1234-ABCD-0102-030405060708}",
                            "{1234567G-1234-ABCD-0102-030405060708}", "12345678-1234-ABCD-0102-030405060708}"})
        EXPECT_FALSE(GUID::FromString(bad, &g)) << bad;
    // A failed parse leaves the output GUID as it was.
    EXPECT_EQ(g, before);
}

TEST(GUID, NewIdentifiersAreRandomVersion4)
{
    std::set<std::string> seen;
    for (int k = 0; k < 200; ++k) {
        GUID g;
        ASSERT_EQ(CoCreateGuid(&g), 0);
        EXPECT_FALSE(g.IsNull());
        // The top nibble of Data3 holds the version, which is 4 for random identifiers.
        EXPECT_EQ(g.Data3 >> 12, 4);
        // The top two bits of Data4[0] must be 10, the RFC 4122 variant.
        EXPECT_EQ(g.Data4[0] & 0xC0, 0x80);
        seen.insert(g.ToString().str());
    }
    // All 200 identifiers differ.
    EXPECT_EQ(seen.size(), 200u);
    EXPECT_TRUE(GUID().IsNull());
}
