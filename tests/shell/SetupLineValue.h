#pragma once
// Setup files as the tests make them from one the program wrote: one value changed.
#include <gtest/gtest.h>

#include <string>

// The text with the value of one setup line ("[key]\tvalue") replaced; the key must be there.
inline std::string withValue(std::string text, const std::string& key, const std::string& value)
{
    const std::string head = "[" + key + "]\t";
    const size_t at = text.find(head);
    EXPECT_NE(at, std::string::npos) << key;
    if (at == std::string::npos)
        return text;
    const size_t end = text.find('\n', at);
    return text.replace(at + head.size(), end - at - head.size(), value);
}
