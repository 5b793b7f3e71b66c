/*
 * Splits a text into tokens by calling NextToken repeatedly until the terminating null, and keeps
 * the tokens in a vector. GetToken hands out copies of them.
 */
#include "engine/CTokenList.h"

CTokenList::CTokenList(const char* text)
{
    if (text)
        SetFromString(text);
}

int CTokenList::SetFromString(const char* text)
{
    Clear();
    if (!text)
        return 0;
    std::vector<CString> tokens;
    const char* p = text;
    // A null or empty text gives no tokens. Two trailing blanks give one extra empty token: "a  "
    // gives "a" and "".
    while (*p) {
        CString token;
        p = NextToken(p, token);
        tokens.push_back(std::move(token));
    }
    tokens_ = std::move(tokens);
    return GetCount();
}

void CTokenList::Clear()
{
    tokens_.clear();
    // shrink_to_fit also releases the vector's storage.
    tokens_.shrink_to_fit();
}

CString CTokenList::GetToken(int index) const
{
    if (index < 0 || index >= GetCount())
        return CString();
    return tokens_[static_cast<size_t>(index)];
}

const char* CTokenList::NextToken(const char* source, CString& destination)
{
    destination.Empty();
    const char* p = source;
    while (*p == ' ')
        ++p;
    bool quoted = false;
    std::string token;
    for (; *p; ++p) {
        // A pair of quotes with nothing between them gives an empty token. A quote that is never
        // closed keeps blanks inside the token to the end of the text.
        if (*p == '"') {
            quoted = !quoted;
            continue;
        }
        if (*p == ' ' && !quoted) {
            ++p;
            break;
        }
        token += *p;
    }
    destination = CString(std::move(token));
    return p;
}
