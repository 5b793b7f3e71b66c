#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <random>

namespace {

// The file a path names once symbolic links are followed, so that replacing it keeps the links.
// A dangling link names the file it points at, which is then created. Relative links are
// relative to the folder of the link.
std::string followLinks(std::string path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf - 1);
        if (n <= 0)
            return path;
        std::string target(buf, static_cast<size_t>(n));
        if (target[0] != '/') {
            const size_t slash = path.rfind('/');
            if (slash != std::string::npos)
                target = path.substr(0, slash + 1) + target;
        }
        path = std::move(target);
    }
    return path;   // a loop of links: the rename will fail and report it
}

// A new temporary beside the target. Created with 0666 so that the kernel applies the process
// umask itself: reading the umask means setting it, which would change the mode of files other
// threads create meanwhile.
int createTemporary(const std::string& target, std::string& name)
{
    std::random_device seed;
    std::mt19937_64 rng((static_cast<uint64_t>(seed()) << 32) ^ seed() ^ static_cast<uint64_t>(::getpid()));
    static const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + ".tmp-";
        uint64_t r = rng();
        for (int k = 0; k < 8; ++k, r /= 36)
            name += digits[r % 36];
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

}  // namespace

AtomicFile::AtomicFile(std::string nativePath) : path_(std::move(nativePath))
{
    target_ = followLinks(path_);
    std::string name;
    const int fd = createTemporary(target_, name);
    if (fd < 0)
        return;
    // A file being replaced keeps its permissions.
    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0)
        ::fchmod(fd, st.st_mode & 07777);
    ::close(fd);
    temp_ = name;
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
    if (!synced || std::rename(temp_.c_str(), target_.c_str()) != 0) {
        discard();
        return false;
    }
    temp_.clear();
    done_ = true;
    return true;
}
