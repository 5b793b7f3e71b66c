#pragma once
// A text split into blank-separated tokens; double quotes group blanks into one token and are
// not kept. The measurement sequencer reads its command texts with it, and the run state keeps
// one list.
#include <vector>

#include "platform/CString.h"

class CTokenList {
public:
    explicit CTokenList(const char* text = nullptr);
    virtual ~CTokenList() = default;

    // Replaces the tokens by those of the text (null: none); returns their count.
    int SetFromString(const char* text);
    void Clear();
    int GetCount() const { return static_cast<int>(tokens_.size()); }
    // The token at index (from 0); "" outside the list.
    CString GetToken(int index) const;

    // Copies one token of source into destination: leading blanks skipped, then characters up
    // to the first blank outside double quotes (a quote switches quoting and is not copied).
    // Returns the position just after that blank, or the end of the text.
    static const char* NextToken(const char* source, CString& destination);

private:
    std::vector<CString> tokens_;
};
