#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

mode_t newFileMode(const std::string& target)
{
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0)
        return st.st_mode & 07777;
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

AtomicFile::AtomicFile(std::string nativePath) : path_(std::move(nativePath))
{
    std::vector<char> name(path_.begin(), path_.end());
    const char suffix[] = ".tmp-XXXXXX";
    name.insert(name.end(), suffix, suffix + sizeof suffix);   // with the terminating zero
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return;
    ::fchmod(fd, newFileMode(path_));
    ::close(fd);
    temp_ = name.data();
    out_.open(temp_, std::ios::binary | std::ios::trunc);
    if (!out_.is_open())
        discard();
}

AtomicFile::~AtomicFile()
{
    if (!done_)
        discard();
}

void AtomicFile::discard()
{
    if (out_.is_open())
        out_.close();
    if (!temp_.empty())
        std::remove(temp_.c_str());
    temp_.clear();
    done_ = true;
}

bool AtomicFile::Commit()
{
    if (done_ || temp_.empty() || !out_.is_open()) {
        discard();
        return false;
    }
    out_.flush();
    const bool written = out_.good();
    out_.close();
    if (!written || out_.fail()) {
        discard();
        return false;
    }
    const int fd = ::open(temp_.c_str(), O_RDONLY);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!synced || std::rename(temp_.c_str(), path_.c_str()) != 0) {
        discard();
        return false;
    }
    temp_.clear();
    done_ = true;
    return true;
}
