// Reading whole files, and replacing files so that a failed write never destroys the file
// that was there: no temporary file is left, permissions and symbolic links survive.

#include "io/map_file.h"
#include "io_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace terrion {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;

std::string Slurp(const std::string& path) {
    std::string bytes;
    FileResult r = ReadFileBytes(path, bytes);
    EXPECT_TRUE(r.ok) << r.message;
    return bytes;
}

void Put(const std::string& path, std::string_view bytes) {
    FileResult r = WriteFileAtomic(path, bytes);
    ASSERT_TRUE(r.ok) << r.message;
}

unsigned Mode(const std::string& path) {
    struct stat st;
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
}

std::vector<std::string> Entries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

class ScopedUmask {
public:
    explicit ScopedUmask(mode_t m) : m_old(::umask(m)) {}
    ~ScopedUmask() { ::umask(m_old); }

private:
    mode_t m_old;
};

TEST(ReadFile, MissingFileNamesTheFileAndTheReason) {
    ScratchDir dir;
    std::string bytes = "stale";
    const std::string path = dir.file("none.map");
    FileResult r = ReadFileBytes(path, bytes);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.errorCode, ENOENT);
    EXPECT_EQ(r.message, "Cannot read " + path + ": No such file or directory");
    EXPECT_EQ(bytes, "");
}

TEST(ReadFile, DirectoryIsAReadError) {
    ScratchDir dir;
    std::string bytes;
    FileResult r = ReadFileBytes(dir.path(), bytes);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.errorCode, EISDIR);
}

TEST(AtomicWrite, NewFileGetsItsBytesAndTheUmaskDefault) {
    ScopedUmask umask(022);
    ScratchDir dir;
    const std::string path = dir.file("lot.map");
    const std::string bytes("S\t\0\xFF\r\n", 6);
    Put(path, bytes);
    EXPECT_EQ(Slurp(path), bytes);
    EXPECT_EQ(Mode(path), 0644u);
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"lot.map"});
}

TEST(AtomicWrite, ReplacingKeepsPermissionsAndLeavesNoTemporaryFile) {
    ScratchDir dir;
    const std::string path = dir.file("lot.map");
    Put(path, "old contents, longer than the new ones");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    Put(path, "new");
    EXPECT_EQ(Slurp(path), "new");
    EXPECT_EQ(Mode(path), 0640u);
    Put(path, "");
    EXPECT_EQ(Slurp(path), "");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"lot.map"});
}

TEST(AtomicWrite, SymbolicLinkKeepsPointingAtTheFile) {
    ScratchDir dir;
    const std::string real = dir.file("real.map"), link = dir.file("link.map");
    Put(real, "old");
    fs::create_symlink(real, link);
    Put(link, "new");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Slurp(real), "new");
}

TEST(AtomicWrite, RelativePathWritesBesideTheWorkingFolder) {
    ScratchDir dir;
    const fs::path old = fs::current_path();
    fs::current_path(dir.path());
    FileResult r = WriteFileAtomic("lot.map", "x");
    fs::current_path(old);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(Slurp(dir.file("lot.map")), "x");
    EXPECT_EQ(Entries(dir.path()).size(), 1u);
}

TEST(AtomicWrite, FailuresNameTheFileAndTheReason) {
    ScratchDir dir;
    const std::string folder = dir.file("folder"), orphan = dir.file("missing/lot.map");
    fs::create_directory(folder);
    fs::path inside = fs::path(folder) / "kept.map";
    Put(inside.string(), "kept");

    FileResult r = WriteFileAtomic(folder, "x");
    EXPECT_FALSE(r);
    EXPECT_EQ(r.message, "Cannot write " + folder + ": Is a directory");
    EXPECT_EQ(Slurp(inside.string()), "kept");

    r = WriteFileAtomic(orphan, "x");
    EXPECT_FALSE(r);
    EXPECT_EQ(r.errorCode, ENOENT);
    EXPECT_EQ(r.message, "Cannot write " + orphan + ": No such file or directory");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"folder"});
}

// The write itself fails (the file size limit stands in for a full disk; it holds for root
// too): the old file is untouched and the temporary file is gone.
TEST(AtomicWrite, FailedWriteLeavesTheOldFileIntact) {
    ScratchDir dir;
    const std::string path = dir.file("lot.map");
    Put(path, "the old lot");
    struct rlimit old;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    FileResult r = WriteFileAtomic(path, std::string(4096, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.errorCode, EFBIG);
    EXPECT_EQ(r.message.rfind("Cannot write " + path + ": ", 0), 0u) << r.message;
    EXPECT_EQ(Slurp(path), "the old lot");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"lot.map"});
}

TEST(AtomicWrite, ReadOnlyFolderLeavesTheOldFileIntact) {
    if (::geteuid() == 0) GTEST_SKIP() << "permission checks do not apply to root";
    ScratchDir dir;
    const std::string path = dir.file("lot.map");
    Put(path, "the old lot");
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    FileResult r = WriteFileAtomic(path, "new");
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.message, "Cannot write " + path + ": Permission denied");
    EXPECT_EQ(Slurp(path), "the old lot");
}

TEST(AtomicWrite, ReadOnlyFileIsNotReplaced) {
    if (::geteuid() == 0) GTEST_SKIP() << "permission checks do not apply to root";
    ScratchDir dir;
    const std::string path = dir.file("lot.map");
    Put(path, "the old lot");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    FileResult r = WriteFileAtomic(path, "new");
    EXPECT_FALSE(r);
    EXPECT_EQ(r.errorCode, EACCES);
    EXPECT_EQ(Slurp(path), "the old lot");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"lot.map"});
}

} // namespace
} // namespace terrion
