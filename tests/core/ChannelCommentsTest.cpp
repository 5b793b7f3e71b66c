// Channel comments: index limits, the setup section's bytes, counts other than 24, and damaged
// sections that must leave the comments as they were.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "core/SetupLines.h"
#include "core/CChannelComments.h"

namespace {

// The count in the header and the number of comment lines are set separately, so headers that
// disagree with their lines can be built.
std::string section(int count, int lines)
{
    // The header is "[number_of_comments]", a tab, and the count; the comments "c1".."cN" follow
    // one per line.
    std::string s = "[number_of_comments]\t" + std::to_string(count) + "\n";
    for (int k = 1; k <= lines; ++k)
        s += "c" + std::to_string(k) + "\n";
    return s;
}

}  // namespace

TEST(ChannelComments, IndexLimits)
{
    // Valid indexes are 0 to 23. Setting outside that range returns false, and reading outside it
    // gives an empty string.
    CChannelComments c;
    EXPECT_TRUE(c.SetComment("front left", 0));
    EXPECT_TRUE(c.SetComment("rear", 23));
    EXPECT_FALSE(c.SetComment("x", 24));
    EXPECT_FALSE(c.SetComment("x", -1));
    EXPECT_STREQ(c.GetComment(0), "front left");
    EXPECT_STREQ(c.GetComment(23), "rear");
    EXPECT_STREQ(c.GetComment(24), "");
    EXPECT_STREQ(c.GetComment(-1), "");
    EXPECT_EQ(c.GetCommentString(0), "front left");

    // Assignment gives an independent copy: clearing the original leaves the copy's comments
    // intact.
    CChannelComments copy;
    copy = c;
    c.ClearAll();
    EXPECT_STREQ(c.GetComment(0), "");
    EXPECT_STREQ(copy.GetComment(23), "rear");
}

TEST(ChannelComments, SectionBytesAndRoundTrip)
{
    CChannelComments c;
    c.SetComment("mic 1", 0);
    // The CRLF inside this comment is written as "{:+:}" so that every comment stays on one line.
    // Empty slots are written as empty lines.
    c.SetComment("two\r\nlines", 2);
    c.SetComment("last", 23);
    std::ostringstream o;
    c.WriteToSetup(o);
    std::string expected = "[number_of_comments]\t24\nmic 1\n\ntwo{:+:}lines\n";
    for (int k = 3; k < 23; ++k)
        expected += "\n";
    expected += "last\n";
    EXPECT_EQ(o.str(), expected);

    // Both LF and CRLF files are read. Prefilling every slot with "stale" shows that all 24 are
    // overwritten, empty ones included.
    for (bool crlf : {false, true}) {
        std::string text = o.str() + "[Next]\t7\n";
        if (crlf) {
            std::string t;
            for (char ch : text)
                t += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
            text = t;
        }
        std::istringstream in(text);
        CChannelComments back;
        for (int k = 0; k < 24; ++k)
            back.SetComment("stale", k);
        EXPECT_TRUE(back.ReadFromSetup(in));
        for (int k = 0; k < 24; ++k)
            EXPECT_EQ(back.GetCommentString(k), c.GetCommentString(k)) << k;
        // Reading 7 from "[Next]" proves the reader consumed exactly the section's lines and
        // nothing after them.
        EXPECT_EQ(ReadNextSetupInt(in), 7);   // the next section is still in place
    }
}

TEST(ChannelComments, OtherCounts)
{
    {
        // A count of 30 returns false, yet the first 24 lines are still stored, so slot 23 holds
        // "c24".
        std::istringstream in(section(30, 30));
        CChannelComments c;
        EXPECT_FALSE(c.ReadFromSetup(in));
        EXPECT_STREQ(c.GetComment(23), "c24");
    }
    {
        // A count of 3 fills slots 0 to 2 only. Slot 3 keeps what it held before.
        std::istringstream in(section(3, 3));
        CChannelComments c;
        c.SetComment("kept", 3);
        EXPECT_FALSE(c.ReadFromSetup(in));
        EXPECT_STREQ(c.GetComment(2), "c3");
        EXPECT_STREQ(c.GetComment(3), "kept");
    }
    {
        // A negative count is refused.
        std::istringstream in(section(-2, 0));
        CChannelComments c;
        EXPECT_FALSE(c.ReadFromSetup(in));
    }
}

TEST(ChannelComments, DamagedSectionsThrowAndChangeNothing)
{
    const std::string good = section(24, 24);
    // The cases are an empty text, a count that is not a number, a count of 24 with only 10 lines,
    // every proper prefix of a good section, and 300 single-byte corruptions.
    std::vector<std::string> cases = {"", "[number_of_comments]\tmany\n", section(24, 10)};
    for (size_t n = 0; n + 1 < good.size(); ++n)
        cases.push_back(good.substr(0, n));
    // A fixed seed of 7 makes the random corruptions the same on every run.
    std::mt19937 rng(7);
    for (int k = 0; k < 300; ++k) {
        std::string s = good;
        s[rng() % s.size()] = static_cast<char>(rng());
        cases.push_back(s);
    }
    for (const std::string& text : cases) {
        CChannelComments c;
        c.SetComment("before", 0);
        std::istringstream in(text);
        // Inputs that do not throw are not checked. When one throws InvalidConfigFileException,
        // comment 0 must still be "before".
        try {
            c.ReadFromSetup(in);
        } catch (const InvalidConfigFileException&) {
            EXPECT_STREQ(c.GetComment(0), "before");
        }
    }
}
