/*
 * Looks texts up by id in a map built once from the resource table, and fills the %1 and %2
 * placeholders for the formatting calls. The message box overload also takes its text from the
 * table.
 */
#include "framework/AfxStrings.h"

#include <unordered_map>

// The table itself lives with the other resources (res/strings/StringTable.cpp).
extern const StringTableEntry kStringTable[];
extern const unsigned kStringTableSize;

namespace {

const std::unordered_map<unsigned, const char*>& table()
{
    // The map is built on the first call from the whole table. When an id repeats, emplace keeps
    // the first entry and ignores the later ones.
    static const std::unordered_map<unsigned, const char*> map = [] {
        std::unordered_map<unsigned, const char*> m;
        for (unsigned i = 0; i < kStringTableSize; ++i)
            m.emplace(kStringTable[i].id, kStringTable[i].text);
        return m;
    }();
    return map;
}

CString replaceArgs(CString text, const char* a1, const char* a2)
{
    std::string out;
    const std::string& s = text.str();
    for (size_t k = 0; k < s.size(); ++k) {
        // Only %1 and %2 are placeholders, so "%3", "%%" and a trailing % are copied unchanged. A
        // null argument becomes empty: "Value %1 of %2" with "5" and null gives "Value 5 of ".
        if (s[k] == '%' && k + 1 < s.size() && (s[k + 1] == '1' || s[k + 1] == '2')) {
            const char* arg = s[k + 1] == '1' ? a1 : a2;
            out += arg ? arg : "";
            ++k;
        } else {
            out += s[k];
        }
    }
    return CString(std::move(out));
}

}  // namespace

CString AfxLoadString(unsigned id)
{
    const auto it = table().find(id);
    return it == table().end() ? CString() : CString(it->second);
}

bool AfxHasString(unsigned id) { return table().count(id) != 0; }

void AfxFormatString1(CString& result, unsigned id, const char* arg1)
{
    result = replaceArgs(AfxLoadString(id), arg1, nullptr);
}

void AfxFormatString2(CString& result, unsigned id, const char* arg1, const char* arg2)
{
    result = replaceArgs(AfxLoadString(id), arg1, arg2);
}

int AfxMessageBox(unsigned idPrompt, unsigned type, unsigned helpId)
{
    // Without a help id, the prompt's own id is passed as the help id.
    return AfxMessageBox(AfxLoadString(idPrompt), type, helpId ? helpId : idPrompt);
}
