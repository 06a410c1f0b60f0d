// Whole-file reading and atomic replacement, on POSIX calls.

#include "io/map_file.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace terrion {

namespace {

FileResult failure(const char* verb, const std::string& path, int err) {
    FileResult r;
    r.ok = false;
    r.errorCode = err;
    r.message = std::string("Cannot ") + verb + " " + path + ": " + std::strerror(err);
    return r;
}

// The file a path names: a symbolic link is followed, so that replacing the file keeps the
// link. A dangling link or an unresolvable path is used as it is.
std::string resolvedTarget(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string out(real);
    std::free(real);
    return out;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A hidden name beside the target: ".name.XXXXXX".
std::string tempName(const std::string& target, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    size_t slash = target.rfind('/');
    size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    auto seed = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    seed ^= static_cast<unsigned long long>(::getpid()) << 32;
    seed ^= static_cast<unsigned long long>(counter++) * 0x9E3779B97F4A7C15ull + attempt;
    static constexpr char kChars[] =
        "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string suffix;
    for (int i = 0; i < 6; ++i) {
        suffix += kChars[seed % 62];
        seed /= 62;
    }
    return target.substr(0, nameStart) + "." + target.substr(nameStart) + "." + suffix;
}

bool writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        size_t chunk = left < (1u << 30) ? left : (1u << 30);
        ssize_t n = ::write(fd, p, chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Best effort: gives the new file the old one's owner and permissions. The owner goes first,
// since changing it clears set-id bits that the mode then restores.
void keepOwnerAndMode(int fd, const struct stat& old) {
    int failed = ::fchown(fd, old.st_uid, old.st_gid);  // only root may give files away
    failed |= ::fchmod(fd, old.st_mode & 07777);
    (void)failed;
}

// Best effort: makes the rename itself durable.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

FileResult ReadFileBytes(const std::string& path, std::string& bytes) {
    bytes.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return failure("read", path, errno);
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        bytes.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int err = errno;
            ::close(fd);
            return failure("read", path, err);
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return {};
}

FileResult WriteFileAtomic(const std::string& path, std::string_view bytes) {
    const std::string target = resolvedTarget(path);
    struct stat old;
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) return failure("write", path, EISDIR);
    // The rename would replace a file the user may not write; refuse as writing in place would.
    if (exists && ::access(target.c_str(), W_OK) != 0) return failure("write", path, errno);

    std::string temp;
    int fd = -1;
    for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = tempName(target, attempt);
        // A new file gets 0666 less the umask from the kernel; an existing one its own mode.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    exists ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return failure("write", path, errno);

    if (exists) keepOwnerAndMode(fd, old);
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return failure("write", path, err);
    }
    syncFolder(folderOf(target));
    return {};
}

} // namespace terrion
