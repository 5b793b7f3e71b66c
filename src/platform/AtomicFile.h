#pragma once
// A file written whole or not at all: the bytes go to a temporary file beside the target, which
// replaces the target only when Commit() finds every write succeeded. Dropping the object
// without a successful Commit() removes the temporary and leaves the target as it was.
// A target that is a symbolic link stays one: the file it points at is replaced.
#include <fstream>
#include <string>

class AtomicFile {
public:
    // nativePath: the target, already resolved (StoredPath::Resolve). The temporary is opened at
    // once; ok() tells whether that worked.
    explicit AtomicFile(std::string nativePath);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool ok() const { return out_.is_open() && out_.good(); }
    std::ofstream& stream() { return out_; }
    // Flushes, syncs and renames over the target; false (temporary removed) when any write
    // failed or the rename did.
    bool Commit();
    const std::string& path() const { return path_; }

private:
    void discard();

    std::string path_;
    std::string target_;   // path_ with symbolic links followed
    std::string temp_;
    std::ofstream out_;
    bool done_ = false;
};
