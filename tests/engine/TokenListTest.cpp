// Blank-separated tokens with double quotes grouping blanks.
#include <gtest/gtest.h>

#include <vector>

#include "engine/CTokenList.h"

namespace {

// Collects the tokens of a CTokenList built from the text, in order, as std::string, so a whole
// split can be compared with one EXPECT_EQ; a null text gives an empty list here.
std::vector<std::string> tokensOf(const char* text)
{
    CTokenList list(text);
    std::vector<std::string> t;
    for (int i = 0; i < list.GetCount(); ++i)
        t.push_back(list.GetToken(i).str());
    return t;
}

}  // namespace

TEST(TokenList, SplitsAndQuotes)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(tokensOf("a \"b c\" d"), (V{"a", "b c", "d"}));
    EXPECT_EQ(tokensOf("   lead  two"), (V{"lead", "two"}));       // blanks before a token are skipped
    EXPECT_EQ(tokensOf("a  "), (V{"a", ""}));                      // two trailing blanks: a last, empty token
    EXPECT_EQ(tokensOf("a "), (V{"a"}));
    // Quoted and unquoted parts that touch form one token with the quotes dropped: x"y z"w gives
    // the single token xy zw.
    EXPECT_EQ(tokensOf("x\"y z\"w"), (V{"xy zw"}));
    // A quote that is never closed runs to the end of the text.
    EXPECT_EQ(tokensOf("\"open ended"), (V{"open ended"}));
    EXPECT_EQ(tokensOf(""), V{});
    EXPECT_EQ(tokensOf(nullptr), V{});
}

TEST(TokenList, ReplaceAndClear)
{
    CTokenList list("one two three");
    EXPECT_EQ(list.GetCount(), 3);
    // SetFromString throws away the three earlier tokens and returns the new count.
    EXPECT_EQ(list.SetFromString("four"), 1);
    EXPECT_EQ(list.GetToken(0), "four");
    // An index past the count, or a negative one, gives an empty token, not a failure.
    EXPECT_EQ(list.GetToken(1), "");
    EXPECT_EQ(list.GetToken(-1), "");
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);

    CString token;
    const char* text = "  first rest";
    // NextToken returns a pointer past the token and the blanks after it, so passing it back in
    // reads the next token.
    const char* next = CTokenList::NextToken(text, token);
    EXPECT_EQ(token, "first");
    EXPECT_STREQ(next, "rest");
    next = CTokenList::NextToken(next, token);
    EXPECT_EQ(token, "rest");
    EXPECT_EQ(*next, '\0');
}
