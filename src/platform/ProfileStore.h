#pragma once
// The user profile (what Windows keeps in the registry): sections of key = value lines in an
// INI file. Every write rewrites the whole file through a temporary, so a crash never leaves
// half a profile. Several running programs share the file: a write takes a lock, reads the file
// afresh and changes only what it writes, so no program loses another's settings.
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/CString.h"

class ProfileStore {
public:
    explicit ProfileStore(std::string path);
    // The program's profile, AppFolders::configDir()/tavelo.ini.
    static ProfileStore& instance();

    int GetProfileInt(const char* section, const char* key, int defaultValue) const;
    CString GetProfileString(const char* section, const char* key, const char* defaultValue = "") const;
    bool WriteProfileInt(const char* section, const char* key, int value);
    bool WriteProfileString(const char* section, const char* key, const char* value);   // nullptr deletes the key
    bool DeleteSection(const char* section);
    // Enumeration, for the registry-style helpers: section names and one section's entries,
    // both in name order.
    std::vector<std::string> SectionNames() const;
    std::vector<std::pair<std::string, std::string>> SectionEntries(const char* section) const;

    const std::string& path() const { return path_; }
    // Writes between BeginBatch and EndBatch change memory only; EndBatch writes the file once
    // (blocks of many values, such as a bar layout, cost one file write), or not at all when the
    // batch left the profile as it found it. Batches nest.
    void BeginBatch();
    bool EndBatch();

    // Re-reads the file (tests, or another instance wrote it).
    void reload();

private:
    using Sections = std::map<std::string, std::map<std::string, std::string>>;
    static Sections parse(const std::string& path);
    // Under the lock shared with other programs: re-reads the file, applies change to it and
    // replaces the file whole.
    template <typename Change>
    bool update(Change change);
    bool save();
    // Takes the lock that all programs sharing the file respect (-1 when the lock file cannot be
    // made: the write goes on unguarded) and lets it go.
    int lockProfile() const;
    static void unlockProfile(int lock);

    std::string path_;
    mutable std::mutex mutex_;
    int batchDepth_ = 0;
    bool batchDirty_ = false;
    Sections sections_;
    Sections batchBase_;   // the file as the batch found it
};
