/*
 * Maps registry calls onto the profile store behind a RegistryKey. A key is a section named by its
 * backslash-separated path, and a value is an entry of that section. Subkeys are not stored as
 * such; they are derived from the names of the sections below the key's path.
 */
#include "core/RegistryUtilities.h"

#include <charconv>
#include <set>

#include "platform/ProfileStore.h"

bool WriteRegistryString(const RegistryKey& root, const CString& subkey, const CString& valueName, const CString& text)
{
    const RegistryKey key = root.Subkey(subkey.str());
    if (key.path().empty())
        return false;   // values live in keys, never in a root
    return key.store().WriteProfileString(key.path().c_str(), valueName.c_str(), text.c_str());
}

CString ReadRegistryString(const RegistryKey& root, const CString& subkey, const CString& valueName,
                           const CString& defaultValue)
{
    const RegistryKey key = root.Subkey(subkey.str());
    // The first entry whose name equals valueName gives the result.
    for (const auto& [name, value] : key.store().SectionEntries(key.path().c_str()))
        if (name == valueName.str())
            return CString(value);
    return defaultValue;
}

std::vector<CString> EnumRegistrySubkeys(const RegistryKey& key)
{
    // The root's prefix is empty, so every section lies below it.
    const std::string prefix = key.path().empty() ? std::string() : key.path() + "\\";
    std::set<std::string> names;
    for (const std::string& s : key.store().SectionNames()) {
        if (s.size() <= prefix.size() || s.compare(0, prefix.size(), prefix) != 0)
            continue;
        // Only the first path part below the key is kept. For key A, the sections A\B and A\B\C
        // both give B; the set drops the duplicate and sorts the names.
        names.insert(s.substr(prefix.size(), s.find('\\', prefix.size()) - prefix.size()));
    }
    return std::vector<CString>(names.begin(), names.end());
}

std::vector<std::pair<CString, uint32_t>> EnumRegistryDwordValues(const RegistryKey& key)
{
    std::vector<std::pair<CString, uint32_t>> values;
    if (key.path().empty())
        return values;
    for (const auto& [name, text] : key.store().SectionEntries(key.path().c_str())) {
        long long v = 0;
        const char* end = text.data() + text.size();
        const auto r = std::from_chars(text.data(), end, v);
        // from_chars takes no '+', and the whole text must be the number. The range admits both
        // signed and unsigned 32-bit values, so "-1" is stored as 4294967295.
        if (text.empty() || r.ec != std::errc() || r.ptr != end || v < INT32_MIN || v > UINT32_MAX)
            continue;
        values.emplace_back(CString(name), static_cast<uint32_t>(v));
    }
    return values;
}
