#pragma once
// A key of what Windows keeps in the registry, over the INI profile stores: a key is a store and a
// "\"-separated path, and the path of a key with values is a section of its store. The
// application's key is the user profile itself, so its subkeys are the profile's sections
// (where the framework keeps bar states, for example); other keys of the current user live in a
// store of their own.
#include <string>

class ProfileStore;

class RegistryKey {
public:
    explicit RegistryKey(ProfileStore& store, std::string path = {});

    // The current user's root: AppFolders::configDir()/registry.ini.
    static RegistryKey CurrentUser();
    // The program's own key: the user profile (ProfileStore::instance()).
    static RegistryKey Application();

    // The key below this one ("/" and "\" both separate levels).
    RegistryKey Subkey(const std::string& subkey) const;

    ProfileStore& store() const { return *store_; }
    // The section name, levels joined by "\"; empty for a root.
    const std::string& path() const { return path_; }
    // True for a root, and when the key holds values or has subkeys.
    bool Exists() const;

private:
    ProfileStore* store_;
    std::string path_;
};
