/*
 * Builds keys over profile stores, normalising each path once so that Subkey and Exists compare
 * plain "\"-joined section names.
 */
#include "platform/RegistryKey.h"

#include "platform/AppFolders.h"
#include "platform/ProfileStore.h"

namespace {

// "/" becomes "\", and empty levels and a trailing separator are dropped: "/a//b/" becomes "a\b".
std::string normalise(const std::string& path)
{
    std::string out;
    for (char c : path) {
        if (c == '/')
            c = '\\';
        if (c == '\\' && (out.empty() || out.back() == '\\'))
            continue;   // no empty levels
        out += c;
    }
    if (!out.empty() && out.back() == '\\')
        out.pop_back();
    return out;
}

}  // namespace

RegistryKey::RegistryKey(ProfileStore& store, std::string path) : store_(&store), path_(normalise(path)) {}

RegistryKey RegistryKey::CurrentUser()
{
    // Created on the first call and shared by every key that CurrentUser returns.
    static ProfileStore store(AppFolders::configDir() + "/registry.ini");
    return RegistryKey(store);
}

RegistryKey RegistryKey::Application() { return RegistryKey(ProfileStore::instance()); }

RegistryKey RegistryKey::Subkey(const std::string& subkey) const
{
    return RegistryKey(*store_, path_.empty() ? subkey : path_ + "\\" + subkey);
}

bool RegistryKey::Exists() const
{
    if (path_.empty())
        return true;
    // The trailing "\" stops "Bar" from matching a section "Bars"; the key exists when its own
    // section or any section below it does.
    const std::string below = path_ + "\\";
    for (const std::string& s : store_->SectionNames())
        if (s == path_ || s.compare(0, below.size(), below) == 0)
            return true;
    return false;
}
