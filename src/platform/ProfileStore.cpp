/*
 * Keeps an INI profile in memory as sections of sorted key/value maps, read with a tolerant parser
 * and written back whole. Reads serve the in-memory copy under a mutex; every write goes through
 * update, which either edits memory inside a batch or, outside one, takes the shared file lock,
 * re-reads the file, applies the change and saves only when something differs. EndBatch does the
 * deferred save when the outermost batch closes.
 */
#include "platform/ProfileStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/AppFolders.h"
#include "platform/AtomicFile.h"

namespace {

// Values may hold line breaks and backslashes; they are escaped so that one line stays one value.
std::string escape(const std::string& v)
{
    std::string o;
    for (char c : v) {
        if (c == '\\')
            o += "\\\\";
        else if (c == '\n')
            o += "\\n";
        else if (c == '\r')
            o += "\\r";
        else
            o += c;
    }
    return o;
}

std::string unescape(const std::string& v)
{
    std::string o;
    for (size_t k = 0; k < v.size(); ++k) {
        if (v[k] == '\\' && k + 1 < v.size()) {
            const char n = v[++k];
            o += n == 'n' ? '\n' : (n == 'r' ? '\r' : n);
        } else {
            o += v[k];
        }
    }
    return o;
}

}  // namespace

ProfileStore::ProfileStore(std::string path) : path_(std::move(path)) { reload(); }

ProfileStore& ProfileStore::instance()
{
    static ProfileStore store(AppFolders::configDir() + "/tavelo.ini");
    return store;
}

// A missing or unreadable file gives no sections. Lines split at the first '=', keys are kept as
// written (spaces included), a later duplicate key replaces an earlier one, and keys before any
// header land in the section with an empty name.
ProfileStore::Sections ProfileStore::parse(const std::string& path)
{
    Sections sections;
    std::ifstream in(path, std::ios::binary);
    std::string line, section;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[') {
            const size_t e = line.find(']');
            // A header without ']' takes the rest of the line as its name: "[Main" names the
            // section "Main".
            section = line.substr(1, e == std::string::npos ? std::string::npos : e - 1);
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;   // not a key line: ignored, never fatal
        sections[section][line.substr(0, eq)] = unescape(line.substr(eq + 1));
    }
    return sections;
}

void ProfileStore::reload()
{
    // The file is parsed before the mutex is taken, so readers wait only for the swap.
    Sections read = parse(path_);
    std::lock_guard<std::mutex> lock(mutex_);
    sections_ = std::move(read);
}

int ProfileStore::GetProfileInt(const char* section, const char* key, int defaultValue) const
{
    const CString s = GetProfileString(section, key, nullptr);
    if (s.IsEmpty())
        return defaultValue;
    errno = 0;
    char* end = nullptr;
    // strtol skips leading spaces and stops at the first non-digit, so "12abc" reads as 12; a
    // value with no digits or outside int range returns the default.
    const long v = std::strtol(s.c_str(), &end, 10);
    if (end == s.c_str() || errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return defaultValue;
    return static_cast<int>(v);
}

CString ProfileStore::GetProfileString(const char* section, const char* key, const char* defaultValue) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto s = sections_.find(section ? section : "");
    if (s != sections_.end()) {
        const auto k = s->second.find(key ? key : "");
        if (k != s->second.end())
            return CString(k->second);
    }
    return CString(defaultValue);
}

bool ProfileStore::WriteProfileInt(const char* section, const char* key, int value)
{
    return WriteProfileString(section, key, std::to_string(value).c_str());
}

bool ProfileStore::WriteProfileString(const char* section, const char* key, const char* value)
{
    const std::string sec = section ? section : "";
    const std::string k = key ? key : "";
    return update([&](Sections& sections) {
        // Deleting a key leaves its section, even an empty one, which save still writes as a bare
        // header.
        if (value)
            sections[sec][k] = value;
        else if (auto s = sections.find(sec); s != sections.end())
            s->second.erase(k);
    });
}

bool ProfileStore::DeleteSection(const char* section)
{
    const std::string sec = section ? section : "";
    return update([&](Sections& sections) { sections.erase(sec); });
}

template <typename Change>
bool ProfileStore::update(Change change)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (batchDepth_ > 0) {
        // Inside a batch the file is read once, at the first change; EndBatch writes it.
        if (!batchDirty_) {
            sections_ = parse(path_);
            batchBase_ = sections_;
        }
        change(sections_);
        batchDirty_ = true;
        return true;
    }
    // Other programs' settings survive because the file is read again under the lock and the
    // change applied to that copy, not to what this program read earlier.
    const int fileLock = lockProfile();
    sections_ = parse(path_);
    const Sections before = sections_;
    change(sections_);
    // Writing a value the profile already holds changes nothing on disk.
    const bool saved = sections_ == before ? true : save();
    unlockProfile(fileLock);
    return saved;
}

std::vector<std::string> ProfileStore::SectionNames() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> names;
    for (const auto& s : sections_)
        names.push_back(s.first);
    return names;
}

std::vector<std::pair<std::string, std::string>> ProfileStore::SectionEntries(const char* section) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::pair<std::string, std::string>> entries;
    const auto s = sections_.find(section ? section : "");
    if (s != sections_.end())
        for (const auto& kv : s->second)
            entries.push_back(kv);
    return entries;
}

void ProfileStore::BeginBatch()
{
    std::lock_guard<std::mutex> lock(mutex_);
    ++batchDepth_;
}

bool ProfileStore::EndBatch()
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the outermost EndBatch goes on to write; an inner one just leaves its nesting level.
    if (batchDepth_ > 0 && --batchDepth_ > 0)
        return true;
    if (!batchDirty_)
        return true;
    batchDirty_ = false;
    // A passage through the profile that leaves it as it was (keys made and deleted again)
    // costs no write at all.
    const bool unchanged = sections_ == batchBase_;
    batchBase_.clear();
    if (unchanged)
        return true;
    const int fileLock = lockProfile();
    const bool saved = save();
    unlockProfile(fileLock);
    return saved;
}

int ProfileStore::lockProfile() const
{
    const std::filesystem::path target(path_);
    if (target.has_parent_path())
        AppFolders::ensureDir(target.parent_path().string());
    // The lock lives in a file of its own: the profile itself is replaced by every write, and a
    // lock on the replaced file would guard nothing.
    const int fd = ::open((path_ + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0) {
        // flock is retried when a signal interrupts it.
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    return fd;
}

void ProfileStore::unlockProfile(int fd)
{
    if (fd >= 0)
        ::close(fd);   // releases the lock
}

// Sections and keys come out in map order, so the file is sorted by name whatever order values
// were written in; only values are escaped.
bool ProfileStore::save()
{
    const std::filesystem::path target(path_);
    if (target.has_parent_path())
        AppFolders::ensureDir(target.parent_path().string());
    AtomicFile file(path_);
    std::ofstream& out = file.stream();
    for (const auto& [name, keys] : sections_) {
        out << '[' << name << "]\n";
        for (const auto& [k, v] : keys)
            out << k << '=' << escape(v) << '\n';
    }
    return file.Commit();
}
