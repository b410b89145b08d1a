#include "platform/linux/file_system.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/linux/immutable_flag.h"

namespace bastrel {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

using Files = std::map<std::string, std::string>;  // name -> content

using ::testing::IsNull;

constexpr long fatMagic = 0x4d44;
constexpr long exfatMagic = 0x2011BAB0;
constexpr long ntfsMagic = 0x5346544e;
constexpr long fuseMagic = 0x65735546;

std::error_code errnoCode(int error) {
    return {error, std::generic_category()};
}

// The process umask for the lifetime of an adapter's construction.
class UmaskScope {
public:
    explicit UmaskScope(mode_t mask) : previous_(::umask(mask)) {}
    ~UmaskScope() { ::umask(previous_); }
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

private:
    mode_t previous_;
};

// A fresh folder under the temporary folder with real files, removed afterwards.
class TemporaryFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "bastrel-fs-XXXXXX").native();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        folder_ = pattern;
    }

    void TearDown() override {
        for (const fs::path& file : immutableFiles_) {
            testing::setImmutable(file, false);
        }
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    fs::path pathOf(const std::string& name) const { return folder_ / name; }

    // The folder opened as the folder list opens it.
    static ChosenFolder chosen(const fs::path& folder) {
        struct ::stat status {};
        EXPECT_EQ(::stat(folder.c_str(), &status), 0) << std::strerror(errno);
        return {folder, folderIdentityOf(status)};
    }
    std::unique_ptr<OpenFolder> open(FileSystem& fileSystem, const fs::path& folder = {}) const {
        std::error_code error;
        std::unique_ptr<OpenFolder> opened =
            fileSystem.openFolder(chosen(folder.empty() ? folder_ : folder), error);
        EXPECT_EQ(error, std::error_code{}) << error.message();
        return opened;
    }
    static std::optional<AttributeWord> wordOf(OpenFolder& folder, const std::string& name) {
        const std::unique_ptr<EntryAttributes> read =
            folder.readAttributes(name, attribute::normal);
        return read ? std::optional<AttributeWord>(read->word()) : std::nullopt;
    }

    fs::path writeFile(const std::string& name, const std::string& content, mode_t mode = 0644) {
        const fs::path path = pathOf(name);
        std::ofstream(path, std::ios::binary) << content;
        EXPECT_EQ(::chmod(path.c_str(), mode), 0);
        return path;
    }

    void writeFiles(const Files& files) {
        for (const auto& [name, content] : files) {
            writeFile(name, content);
        }
    }

    // Every file of the folder with its content.
    Files files() const {
        Files result;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            std::ifstream in(entry.path(), std::ios::binary);
            result[entry.path().filename().native()] =
                std::string(std::istreambuf_iterator<char>(in), {});
        }
        return result;
    }

    static mode_t modeOf(const fs::path& path) {
        struct ::stat status {};
        EXPECT_EQ(::lstat(path.c_str(), &status), 0);
        return status.st_mode & 07777;
    }

    static std::optional<std::string> dosAttribOf(const fs::path& path) {
        std::array<char, 1024> buffer{};
        const ssize_t size =
            ::lgetxattr(path.c_str(), "user.DOSATTRIB", buffer.data(), buffer.size());
        if (size < 0) {
            EXPECT_EQ(errno, ENODATA) << std::strerror(errno);
            return std::nullopt;
        }
        return std::string(buffer.data(), static_cast<std::size_t>(size));
    }

    static void setDosAttrib(const fs::path& path, const std::optional<std::string>& value) {
        if (value) {
            ASSERT_EQ(::setxattr(path.c_str(), "user.DOSATTRIB", value->data(), value->size(), 0),
                      0)
                << std::strerror(errno);
        }
    }

    // Gives the file the immutable flag; false (with the reason in errno) where refused.
    bool makeImmutable(const fs::path& path) {
        if (!testing::setImmutable(path, true)) {
            return false;
        }
        immutableFiles_.push_back(path);
        return true;
    }

    fs::path folder_;

private:
    std::vector<fs::path> immutableFiles_;
};

// ---- Fakes ----

// A file system that does not know the no-replace flag, and with linkError set has no
// hard links either. The name `failingUnlink` can be neither removed nor renamed away.
class NoRenameFlagCalls : public LinuxSystemCalls {
public:
    int renameat2(int, const char*, const char*, unsigned int) override {
        errno = EINVAL;
        return -1;
    }
    int renameat(int dirfd, const char* from, const char* to) override {
        if (from == failingUnlink) {
            errno = EACCES;
            return -1;
        }
        return LinuxSystemCalls::renameat(dirfd, from, to);
    }
    int linkat(int dirfd, const char* from, const char* to) override {
        if (linkError != 0) {
            errno = linkError;
            return -1;
        }
        return LinuxSystemCalls::linkat(dirfd, from, to);
    }
    int unlinkat(int dirfd, const char* name) override {
        if (name == failingUnlink) {
            errno = EACCES;
            return -1;
        }
        return LinuxSystemCalls::unlinkat(dirfd, name);
    }

    std::string failingUnlink;
    int linkError = 0;
};

// Records every rename and answers the scripted errors to the first ones (0: do the real
// rename).
class RecordingCalls : public LinuxSystemCalls {
public:
    explicit RecordingCalls(std::deque<int> script = {}) : script_(std::move(script)) {}

    int renameat2(int dirfd, const char* from, const char* to, unsigned int flags) override {
        renames.emplace_back(from, to);
        const int answer = script_.empty() ? 0 : script_.front();
        if (!script_.empty()) {
            script_.pop_front();
        }
        if (answer != 0) {
            errno = answer;
            return -1;
        }
        return LinuxSystemCalls::renameat2(dirfd, from, to, flags);
    }

    std::vector<std::pair<std::string, std::string>> renames;  // by name

private:
    std::deque<int> script_;
};

// Makes `alias` look like the same directory entry as `name`, as two spellings of one name
// do in a case-insensitive folder.
class CaseInsensitiveCalls : public RecordingCalls {
public:
    CaseInsensitiveCalls(std::string name, std::string alias, std::deque<int> script)
        : RecordingCalls(std::move(script)), name_(std::move(name)), alias_(std::move(alias)) {}

    int fstatat(int dirfd, const char* name, struct ::stat* result, int flags) override {
        return LinuxSystemCalls::fstatat(dirfd, name == alias_ ? name_.c_str() : name, result,
                                         flags);
    }

private:
    std::string name_;
    std::string alias_;
};

// user.DOSATTRIB fails with one error on every access.
class FailingXattrCalls : public LinuxSystemCalls {
public:
    explicit FailingXattrCalls(int readError, int writeError)
        : readError_(readError), writeError_(writeError) {}

    ssize_t getxattrat(int dirfd, const char* name, const char* attribute, void* value,
                       std::size_t size) override {
        if (readError_ != 0) {
            errno = readError_;
            return -1;
        }
        return LinuxSystemCalls::getxattrat(dirfd, name, attribute, value, size);
    }
    ssize_t getxattrDescriptor(int fd, const char* attribute, void* value,
                               std::size_t size) override {
        if (readError_ != 0) {
            errno = readError_;
            return -1;
        }
        return LinuxSystemCalls::getxattrDescriptor(fd, attribute, value, size);
    }
    int setxattrDescriptor(int, const char*, const void*, std::size_t) override {
        errno = writeError_;
        return -1;
    }
    int removexattrDescriptor(int, const char*) override {
        errno = writeError_;
        return -1;
    }

private:
    int readError_;
    int writeError_;
};

// User attributes as an unprivileged owner meets them: refused on a file it may not write.
class OwnerPermissionCalls : public LinuxSystemCalls {
public:
    int setxattrDescriptor(int fd, const char* name, const void* value, std::size_t size) override {
        return writable(fd) ? LinuxSystemCalls::setxattrDescriptor(fd, name, value, size) : -1;
    }
    int removexattrDescriptor(int fd, const char* name) override {
        return writable(fd) ? LinuxSystemCalls::removexattrDescriptor(fd, name) : -1;
    }

private:
    static bool writable(int fd) {
        struct ::stat status {};
        if (::fstat(fd, &status) != 0) {
            return false;
        }
        errno = EACCES;
        return (status.st_mode & S_IWUSR) != 0;
    }
};

// A FAT volume: statfs gives its magic and the attribute byte lives behind the ioctls.
class FatCalls : public LinuxSystemCalls {
public:
    FatCalls(long magic, std::uint32_t stored, int ioctlError = 0)
        : stored(stored), magic_(magic), ioctlError_(ioctlError) {}

    int fstatfs(int fd, struct ::statfs* result) override {
        const int answer = LinuxSystemCalls::fstatfs(fd, result);
        result->f_type = magic_;
        return answer;
    }
    // The descriptors that the ioctls need; path descriptors are real ones.
    int openat(int dirfd, const char* name, int flags, mode_t mode) override {
        if ((flags & O_PATH) != 0) {
            return LinuxSystemCalls::openat(dirfd, name, flags, mode);
        }
        openFlags.push_back(flags);
        ++openDescriptors;
        opened_ = {dirfd, name};
        return fakeDescriptor;
    }
    int fstat(int fd, struct ::stat* result) override {
        if (fd != fakeDescriptor) {
            return LinuxSystemCalls::fstat(fd, result);
        }
        return LinuxSystemCalls::fstatat(opened_.first, opened_.second.c_str(), result,
                                         AT_SYMLINK_NOFOLLOW);
    }
    int statx(int dirfd, const char* name, int flags, unsigned int mask,
              struct ::statx* result) override {
        if (dirfd != fakeDescriptor) {
            return LinuxSystemCalls::statx(dirfd, name, flags, mask, result);
        }
        return LinuxSystemCalls::statx(opened_.first, opened_.second.c_str(), AT_SYMLINK_NOFOLLOW,
                                       mask, result);
    }
    int close(int fd) override {
        if (fd != fakeDescriptor) {
            return LinuxSystemCalls::close(fd);
        }
        --openDescriptors;
        return 0;
    }
    int ioctl(int fd, unsigned long request, void* argument) override {
        EXPECT_EQ(fd, fakeDescriptor);
        if (ioctlError_ != 0) {
            errno = ioctlError_;
            return -1;
        }
        auto* value = static_cast<std::uint32_t*>(argument);
        if (request == FAT_IOCTL_GET_ATTRIBUTES) {
            *value = stored;
        } else if (request == FAT_IOCTL_SET_ATTRIBUTES) {
            stored = *value;
            written.push_back(*value);
        } else {
            ADD_FAILURE() << "unexpected ioctl " << request;
        }
        return 0;
    }

    static constexpr int fakeDescriptor = 1000;
    std::uint32_t stored;
    std::vector<std::uint32_t> written;
    std::vector<int> openFlags;
    int openDescriptors = 0;

private:
    long magic_;
    int ioctlError_;
    std::pair<int, std::string> opened_;
};

// An NTFS volume (ntfs3 or a FUSE mount): system.ntfs_attrib_be, big-endian; absent when
// `stored` is empty. Other attributes go to the real file.
class NtfsCalls : public LinuxSystemCalls {
public:
    NtfsCalls(long magic, std::optional<std::uint32_t> stored) : stored(stored), magic_(magic) {}

    int fstatfs(int fd, struct ::statfs* result) override {
        const int answer = LinuxSystemCalls::fstatfs(fd, result);
        result->f_type = magic_;
        return answer;
    }
    ssize_t getxattrat(int dirfd, const char* name, const char* attribute, void* value,
                       std::size_t size) override {
        if (std::string_view(attribute) != ntfsName) {
            return LinuxSystemCalls::getxattrat(dirfd, name, attribute, value, size);
        }
        if (!stored) {
            errno = ENODATA;
            return -1;
        }
        if (size < 4) {
            errno = ERANGE;
            return -1;
        }
        auto* bytes = static_cast<unsigned char*>(value);
        for (int i = 0; i < 4; ++i) {
            bytes[i] = static_cast<unsigned char>(*stored >> (24 - 8 * i));
        }
        return 4;
    }
    int setxattrDescriptor(int fd, const char* name, const void* value, std::size_t size) override {
        if (std::string_view(name) != ntfsName) {
            return LinuxSystemCalls::setxattrDescriptor(fd, name, value, size);
        }
        EXPECT_EQ(size, 4u);
        const auto* bytes = static_cast<const unsigned char*>(value);
        stored = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
                 (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
        ++writes;
        return 0;
    }

    static constexpr std::string_view ntfsName = "system.ntfs_attrib_be";
    std::optional<std::uint32_t> stored;
    int writes = 0;

private:
    long magic_;
};

// ---- Moving ----

enum class Backend { renameat2, linkAndUnlink, placeholder };

struct MoveCase {
    const char* label;
    Files before;
    std::string from;
    std::string to;
    bool targetIsHardLinkOfSource;
    std::error_code expected;
    Files after;
};

const std::string tooLongName(NAME_MAX + 1, 'n');

const MoveCase moveCases[] = {
    {"freshName", {{"a.jpg", "A"}}, "a.jpg", "b.jpg", false, {}, {{"b.jpg", "A"}}},
    {"ontoExistingName",
     {{"a.jpg", "A"}, {"b.jpg", "B"}},
     "a.jpg",
     "b.jpg",
     false,
     make_error_code(std::errc::file_exists),
     {{"a.jpg", "A"}, {"b.jpg", "B"}}},
    {"ontoHardLinkOfItself",
     {{"a.jpg", "A"}},
     "a.jpg",
     "b.jpg",
     true,
     make_error_code(std::errc::file_exists),
     {{"a.jpg", "A"}, {"b.jpg", "A"}}},
    {"sameName", {{"a.jpg", "A"}}, "a.jpg", "a.jpg", false, {}, {{"a.jpg", "A"}}},
    {"notUtf8Source",
     {{"\xff\xfe.jpg", "X"}},
     "\xff\xfe.jpg",
     "pix0.jpg",
     false,
     {},
     {{"pix0.jpg", "X"}}},
    {"notUtf8Target",
     {{"a.jpg", "A"}},
     "a.jpg",
     "\xff\xfe.jpg",
     false,
     {},
     {{"\xff\xfe.jpg", "A"}}},
    {"nameTooLong",
     {{"a.jpg", "A"}},
     "a.jpg",
     tooLongName,
     false,
     make_error_code(std::errc::filename_too_long),
     {{"a.jpg", "A"}}},
    {"missingSource",
     {{"b.jpg", "B"}},
     "a.jpg",
     "c.jpg",
     false,
     make_error_code(std::errc::no_such_file_or_directory),
     {{"b.jpg", "B"}}},
};

std::string backendName(Backend backend) {
    switch (backend) {
        case Backend::renameat2:
            return "renameat2";
        case Backend::linkAndUnlink:
            return "linkAndUnlink";
        case Backend::placeholder:
            return "placeholder";
    }
    return {};
}

class MoveTest : public TemporaryFolder,
                 public ::testing::WithParamInterface<std::tuple<MoveCase, Backend>> {};

TEST_P(MoveTest, NeverReplacesAndMovesOtherwise) {
    const auto& [move, backend] = GetParam();
    writeFiles(move.before);
    if (move.targetIsHardLinkOfSource) {
        ASSERT_EQ(::link(pathOf(move.from).c_str(), pathOf(move.to).c_str()), 0);
    }
    LinuxSystemCalls realCalls;
    NoRenameFlagCalls noFlagCalls;
    NoRenameFlagCalls noHardLinkCalls;
    noHardLinkCalls.linkError = EPERM;
    LinuxFileSystem fileSystem(backend == Backend::renameat2       ? realCalls
                               : backend == Backend::linkAndUnlink ? noFlagCalls
                                                                   : noHardLinkCalls);

    EXPECT_EQ(open(fileSystem)->moveNoReplace(move.from, move.to), move.expected);
    EXPECT_EQ(files(), move.after);
}

INSTANTIATE_TEST_SUITE_P(Moves, MoveTest,
                         ::testing::Combine(::testing::ValuesIn(moveCases),
                                            ::testing::Values(Backend::renameat2,
                                                              Backend::linkAndUnlink,
                                                              Backend::placeholder)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).label) + "_" +
                                    backendName(std::get<1>(info.param));
                         });

TEST_F(TemporaryFolder, SameNameMovesNothing) {
    writeFile("a.jpg", "A");
    RecordingCalls calls;
    LinuxFileSystem fileSystem(calls);

    EXPECT_EQ(open(fileSystem)->moveNoReplace("a.jpg", "a.jpg"), std::error_code{});
    EXPECT_TRUE(calls.renames.empty());
}

TEST_F(TemporaryFolder, HardLinksOfOneFileAreNotTakenForOneEntry) {
    const fs::path from = writeFile("a.jpg", "A");
    ASSERT_EQ(::link(from.c_str(), pathOf("b.jpg").c_str()), 0);
    RecordingCalls calls;
    LinuxFileSystem fileSystem(calls);

    EXPECT_EQ(open(fileSystem)->moveNoReplace("a.jpg", "b.jpg"),
              make_error_code(std::errc::file_exists));
    EXPECT_EQ(calls.renames.size(), 1u);
    EXPECT_EQ(files(), (Files{{"a.jpg", "A"}, {"b.jpg", "A"}}));
}

TEST_F(TemporaryFolder, FallbackRemovesTheNewLinkWhenTheOldNameCannotBeRemoved) {
    writeFile("a.jpg", "A");
    NoRenameFlagCalls calls;
    calls.failingUnlink = "a.jpg";
    LinuxFileSystem fileSystem(calls);

    EXPECT_EQ(open(fileSystem)->moveNoReplace("a.jpg", "b.jpg"),
              make_error_code(std::errc::permission_denied));
    EXPECT_EQ(files(), (Files{{"a.jpg", "A"}}));
}

// Where the plain rename of a fallback fails, another program may have reached the new
// name first: a name is removed only while it is still what the move made of it.
struct FallbackRaceCase {
    const char* label;
    bool hardLinks;
    // What happens in the folder while the plain rename runs, and what that rename answers
    // (0: it does its work).
    std::function<int(const fs::path& folder, const char* from, const char* to)> plainRename;
    std::error_code expected;
    Files after;
};

// Another program renames its own file over `name`.
void saveOver(const fs::path& folder, const std::string& name, const std::string& content) {
    std::ofstream(folder / "theirs.tmp", std::ios::binary) << content;
    fs::rename(folder / "theirs.tmp", folder / name);
}

int failWith(int error) {
    errno = error;
    return -1;
}

const FallbackRaceCase fallbackRaceCases[] = {
    {"placeholderRenameFails", false,
     [](const fs::path&, const char*, const char*) { return failWith(EIO); },
     make_error_code(std::errc::io_error), Files{{"a.jpg", "A"}}},
    {"placeholderWrittenToByAnotherProgram", false,
     [](const fs::path& folder, const char*, const char* to) {
         std::ofstream(folder / to, std::ios::binary) << "their words";
         return failWith(EIO);
     },
     make_error_code(std::errc::io_error), Files{{"a.jpg", "A"}, {"b.jpg", "their words"}}},
    {"placeholderReplacedByAnotherProgram", false,
     [](const fs::path& folder, const char*, const char* to) {
         saveOver(folder, to, "theirs");
         return failWith(EIO);
     },
     make_error_code(std::errc::io_error), Files{{"a.jpg", "A"}, {"b.jpg", "theirs"}}},
    // With hard links the plain rename takes the old name aside; another program takes the
    // new name from the file first: the file gets its old name back.
    {"newLinkReplacedByAnotherProgram", true,
     [](const fs::path& folder, const char* from, const char* to) {
         saveOver(folder, "b.jpg", "theirs");
         return ::rename((folder / from).c_str(), (folder / to).c_str());
     },
     FileError::entryChanged, Files{{"a.jpg", "A"}, {"b.jpg", "theirs"}}},
    {"oldNameSavedOverByAnotherProgram", true,
     [](const fs::path& folder, const char* from, const char* to) {
         saveOver(folder, from, "saved");
         return ::rename((folder / from).c_str(), (folder / to).c_str());
     },
     FileError::oldNameRetaken, Files{{"a.jpg", "saved"}, {"b.jpg", "A"}}},
};

class RacingRenameCalls : public NoRenameFlagCalls {
public:
    RacingRenameCalls(fs::path folder, const FallbackRaceCase& race)
        : folder_(std::move(folder)), race_(race) {
        linkError = race.hardLinks ? 0 : EPERM;
    }
    int renameat(int, const char* from, const char* to) override {
        return race_.plainRename(folder_, from, to);
    }

private:
    fs::path folder_;
    const FallbackRaceCase& race_;
};

class FallbackRaceTest : public TemporaryFolder,
                         public ::testing::WithParamInterface<FallbackRaceCase> {};

TEST_P(FallbackRaceTest, RemovesOnlyWhatTheMoveMade) {
    writeFile("a.jpg", "A");
    RacingRenameCalls calls(folder_, GetParam());
    LinuxFileSystem fileSystem(calls);

    EXPECT_EQ(open(fileSystem)->moveNoReplace("a.jpg", "b.jpg"), GetParam().expected);
    EXPECT_EQ(files(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Races, FallbackRaceTest, ::testing::ValuesIn(fallbackRaceCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(TemporaryFolder, ImmutableFileCannotBeMovedAndStaysIntact) {
    const fs::path from = writeFile("a.jpg", "A");
    if (!makeImmutable(from)) {
        GTEST_SKIP() << "cannot set the immutable flag here: " << std::strerror(errno);
    }
    LinuxFileSystem fileSystem;
    const auto folder = open(fileSystem);

    EXPECT_EQ(folder->moveNoReplace("a.jpg", "b.jpg"),
              make_error_code(std::errc::operation_not_permitted));
    EXPECT_EQ(folder->setAttributes("a.jpg", attribute::readOnly, nullptr),
              make_error_code(std::errc::operation_not_permitted));
    EXPECT_EQ(files(), (Files{{"a.jpg", "A"}}));
    EXPECT_EQ(modeOf(from), 0644u);
}

// ---- Changing only the letter case on a case-insensitive folder ----

struct CaseCase {
    const char* label;
    std::deque<int> renameAnswers;  // 0: the real rename
    std::error_code expected;
    Files after;
};

const CaseCase caseCases[] = {
    {"throughTemporaryName", {EEXIST}, {}, {{"photo.jpg", "P"}}},
    {"temporaryNameTaken", {EEXIST, EEXIST, EEXIST}, {}, {{"photo.jpg", "P"}}},
    {"secondStepFailsAndMovesBack",
     {EEXIST, 0, EACCES},
     make_error_code(std::errc::permission_denied),
     {{"photo.JPG", "P"}}},
    {"firstStepFails",
     {EEXIST, EACCES},
     make_error_code(std::errc::permission_denied),
     {{"photo.JPG", "P"}}},
};

class CaseOnlyMoveTest : public TemporaryFolder, public ::testing::WithParamInterface<CaseCase> {};

TEST_P(CaseOnlyMoveTest, GoesThroughATemporaryNameInTheSameFolder) {
    writeFile("photo.JPG", "P");
    CaseInsensitiveCalls calls("photo.JPG", "photo.jpg", GetParam().renameAnswers);
    LinuxFileSystem fileSystem(calls);

    EXPECT_EQ(open(fileSystem)->moveNoReplace("photo.JPG", "photo.jpg"), GetParam().expected);
    EXPECT_EQ(files(), GetParam().after);
    for (const auto& [stepFrom, stepTo] : calls.renames) {
        EXPECT_EQ(stepFrom.find('/'), std::string::npos) << "a name in the same folder";
        EXPECT_EQ(stepTo.find('/'), std::string::npos) << "a name in the same folder";
    }
}

INSTANTIATE_TEST_SUITE_P(CaseOnly, CaseOnlyMoveTest, ::testing::ValuesIn(caseCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(TemporaryFolder, CaseOnlyMoveTriesAnotherTemporaryNameWhenOneIsTaken) {
    writeFile("photo.JPG", "P");
    const std::string from = "photo.JPG";
    const std::string to = "photo.jpg";
    CaseInsensitiveCalls calls(from, to, {EEXIST, EEXIST});
    LinuxFileSystem fileSystem(calls);

    ASSERT_EQ(open(fileSystem)->moveNoReplace(from, to), std::error_code{});
    ASSERT_EQ(calls.renames.size(), 4u);
    EXPECT_EQ(calls.renames[0], std::make_pair(from, to));
    const std::string taken = calls.renames[1].second;
    const std::string temporary = calls.renames[2].second;
    EXPECT_EQ(calls.renames[1].first, from);
    EXPECT_EQ(calls.renames[2].first, from);
    EXPECT_NE(taken, temporary);
    EXPECT_NE(temporary, from);
    EXPECT_NE(temporary, to);
    EXPECT_EQ(calls.renames[3], std::make_pair(temporary, to));
}

// ---- Attributes on a native file system ----

struct WordCase {
    AttributeWord word;
    bool readOnly;
    std::optional<std::string> dosAttrib;
};

const WordCase wordCases[] = {
    {128, false, std::nullopt}, {1, true, std::nullopt}, {130, false, "0x2"},
    {3, true, "0x2"},           {160, false, "0x20"},    {33, true, "0x20"},
    {162, false, "0x22"},       {35, true, "0x22"},      {0, false, std::nullopt},
    {6, false, "0x6"},          {39, true, "0x26"},      {0x140 | 2, false, "0x2"},
};

struct StartState {
    const char* label;
    mode_t mode;
    std::optional<std::string> dosAttrib;
    mode_t writableMode;
    mode_t readOnlyMode;
};

const StartState startStates[] = {
    {"plain", 0644, std::nullopt, 0644, 0444},
    {"readOnlyWithEverything", 0444, "0x27", 0644, 0444},
    {"ownerOnlySystem", 0600, "0x4", 0600, 0400},
    {"readOnlyOwnerOnly", 0400, std::nullopt, 0600, 0400},
    {"groupWritable", 0664, "0x20", 0664, 0444},
};

// How the write reaches the file: found by its name at the write, or held since a read
// that planned the word, through a descriptor opened for reading or, for a file that the
// user may not read, an O_PATH one.
enum class Reach { byName, heldForReading, heldByPath };

// The user may not open files for reading (what a file without read permission gives).
class ReadOpensRefused : public LinuxSystemCalls {
public:
    int openat(int dirfd, const char* name, int flags, mode_t mode) override {
        if ((flags & (O_PATH | O_DIRECTORY)) == 0 && (flags & O_ACCMODE) == O_RDONLY) {
            errno = EACCES;
            return -1;
        }
        return LinuxSystemCalls::openat(dirfd, name, flags, mode);
    }
};

class AttributeWordTest
    : public TemporaryFolder,
      public ::testing::WithParamInterface<std::tuple<StartState, WordCase, Reach>> {};

TEST_P(AttributeWordTest, SetsModeAndDosAttribAndReadsTheWordBack) {
    const auto& [start, word, reach] = GetParam();
    const fs::path file = writeFile("a.jpg", "A", 0644);
    setDosAttrib(file, start.dosAttrib);
    ASSERT_EQ(::chmod(file.c_str(), start.mode), 0);
    const UmaskScope umask(022);
    ReadOpensRefused refused;
    LinuxFileSystem fileSystem(reach == Reach::heldByPath ? static_cast<LinuxSystemCalls&>(refused)
                                                          : realSystemCalls());
    const auto folder = open(fileSystem);
    std::unique_ptr<EntryAttributes> held;
    if (reach != Reach::byName) {
        held = folder->readAttributes("a.jpg", word.word);
        ASSERT_NE(held, nullptr);
    }

    EXPECT_EQ(folder->setAttributes("a.jpg", word.word, held.get()), std::error_code{});
    EXPECT_EQ(modeOf(file), word.readOnly ? start.readOnlyMode : start.writableMode);
    EXPECT_EQ(dosAttribOf(file), word.dosAttrib);
    EXPECT_EQ(wordOf(*folder, "a.jpg"), reportedAttributes(word.word));
}

std::string attributeWordCaseName(
    const ::testing::TestParamInfo<AttributeWordTest::ParamType>& info) {
    const auto& [start, word, reach] = info.param;
    const char* reachName = reach == Reach::byName           ? "byName"
                            : reach == Reach::heldForReading ? "heldForReading"
                                                             : "heldByPath";
    return std::string(start.label) + "_" + std::to_string(word.word) + "_" + reachName;
}

INSTANTIATE_TEST_SUITE_P(
    Words, AttributeWordTest,
    ::testing::Combine(::testing::ValuesIn(startStates), ::testing::ValuesIn(wordCases),
                       ::testing::Values(Reach::byName, Reach::heldForReading, Reach::heldByPath)),
    attributeWordCaseName);

struct FoundCase {
    const char* label;
    mode_t mode;
    std::optional<std::string> dosAttrib;
    AttributeWord expected;
};

const FoundCase foundCases[] = {
    {"plain", 0644, std::nullopt, 128},
    {"noWriteBit", 0444, std::nullopt, 1},
    {"noPermissionAtAll", 0000, std::nullopt, 1},
    {"writeOnly", 0200, std::nullopt, 128},
    {"hidden", 0644, "0x2", 2},
    {"modeDecidesReadOnly", 0644, "0x21", 32},
    {"upperCasePrefix", 0444, "0X6", 7},
    {"trailingNul", 0644, std::string("0x22\0", 5), 34},
    {"unknownBitsOnly", 0644, "0x800", 128},
    {"notHex", 0644, "hidden", 128},
};

class FoundAttributesTest : public TemporaryFolder,
                            public ::testing::WithParamInterface<FoundCase> {};

TEST_P(FoundAttributesTest, ReadsTheWordAFileAlreadyBears) {
    const fs::path file = writeFile("a.jpg", "A");
    setDosAttrib(file, GetParam().dosAttrib);
    ASSERT_EQ(::chmod(file.c_str(), GetParam().mode), 0);
    LinuxFileSystem fileSystem;

    EXPECT_EQ(wordOf(*open(fileSystem), "a.jpg"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Found, FoundAttributesTest, ::testing::ValuesIn(foundCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(TemporaryFolder, MissingFileHasNoAttributes) {
    LinuxFileSystem fileSystem;
    const auto folder = open(fileSystem);
    EXPECT_THAT(folder->readAttributes("missing.jpg", attribute::normal), IsNull());
    EXPECT_EQ(folder->setAttributes("missing.jpg", 128, nullptr),
              make_error_code(std::errc::no_such_file_or_directory));
}

struct OtherBitsCase {
    std::string before;
    AttributeWord word;
    std::string after;
};

const OtherBitsCase otherBitsCases[] = {
    {"0x800", 128, "0x800"},
    {"0x827", 128, "0x800"},
    {"0x801", 162, "0x822"},
    {"0x10", 2, "0x12"},
};

class OtherDosBitsTest : public TemporaryFolder,
                         public ::testing::WithParamInterface<OtherBitsCase> {};

TEST_P(OtherDosBitsTest, SurviveInTheTextValue) {
    const fs::path file = writeFile("a.jpg", "A");
    setDosAttrib(file, GetParam().before);
    LinuxFileSystem fileSystem;
    const auto folder = open(fileSystem);

    EXPECT_EQ(folder->setAttributes("a.jpg", GetParam().word, nullptr), std::error_code{});
    EXPECT_EQ(dosAttribOf(file), GetParam().after);
    EXPECT_EQ(wordOf(*folder, "a.jpg"), reportedAttributes(GetParam().word));
}

INSTANTIATE_TEST_SUITE_P(OtherBits, OtherDosBitsTest, ::testing::ValuesIn(otherBitsCases));

// Samba's records, byte by byte: the hex text and its NUL, padding to an even offset, the
// version twice, padding to a multiple of 4, then the version's block: its flags (1: the
// attribute word holds a value), the attribute word, then sizes and time stamps that a new
// word must leave as they are.
const std::string version3Tail = std::string(4, '\0') + "\x01\0\0\0\0\0\0\0"s +
                                 "\0\x10\0\0\0\0\0\0"s + "\x01\x02\x03\x04\x05\x06\x07\x08"s +
                                 "\x11\x12\x13\x14\x15\x16\x17\x18"s;
const std::string version4Tail =
    "\x21\x22\x23\x24\x25\x26\x27\x28"s + "\x01\x02\x03\x04\x05\x06\x07\x08"s;
const std::string version5Tail = "\x01\x02\x03\x04\x05\x06\x07\x08"s;
const std::string pastTheFirstRead(300, '\x5a');

struct RecordCase {
    const char* label;
    std::string before;
    AttributeWord readBefore;  // the word the file bears before
    AttributeWord word;
    std::error_code expected;
    std::string after;
    mode_t modeAfter;
    AttributeWord readAfter;
};

const RecordCase recordCases[] = {
    {"version3HiddenArchiveToNormal",
     "0x22\0\0"s + "\x03\0\x03\0\0\0"s + "\x11\0\0\0\x22\0\0\0"s + version3Tail,
     34,
     128,
     {},
     "0x0\0"s + "\x03\0\x03\0"s + "\x11\0\0\0\0\0\0\0"s + version3Tail,
     0644,
     128},
    {"version3ToReadOnlyHiddenArchive",
     "0x22\0\0"s + "\x03\0\x03\0\0\0"s + "\x11\0\0\0\x22\0\0\0"s + version3Tail,
     34,
     35,
     {},
     "0x23\0\0"s + "\x03\0\x03\0\0\0"s + "\x11\0\0\0\x23\0\0\0"s + version3Tail,
     0444,
     35},
    {"version3ToHidden",
     "0x22\0\0"s + "\x03\0\x03\0\0\0"s + "\x11\0\0\0\x22\0\0\0"s + version3Tail,
     34,
     130,
     {},
     "0x2\0"s + "\x03\0\x03\0"s + "\x11\0\0\0\x02\0\0\0"s + version3Tail,
     0644,
     2},
    // Without its flag the attribute word holds nothing, and Samba writes no hex text.
    {"version3WithoutAttributes",
     "\0\0"s + "\x03\0\x03\0\0\0"s + "\x10\0\0\0\x20\0\0\0"s + version3Tail,
     128,
     162,
     {},
     "0x22\0\0"s + "\x03\0\x03\0\0\0"s + "\x11\0\0\0\x22\0\0\0"s + version3Tail,
     0644,
     34},
    {"version4HiddenToArchive",
     "\0\0"s + "\x04\0\x04\0\0\0"s + "\x51\0\0\0\x02\0\0\0"s + version4Tail,
     2,
     160,
     {},
     "\0\0"s + "\x04\0\x04\0\0\0"s + "\x51\0\0\0\x20\0\0\0"s + version4Tail,
     0644,
     32},
    {"version4LongerThanTheFirstRead",
     "\0\0"s + "\x04\0\x04\0\0\0"s + "\x51\0\0\0\x06\0\0\0"s + version4Tail + pastTheFirstRead,
     6,
     130,
     {},
     "\0\0"s + "\x04\0\x04\0\0\0"s + "\x51\0\0\0\x02\0\0\0"s + version4Tail + pastTheFirstRead,
     0644,
     2},
    {"version5ToNormal",
     "\0\0"s + "\x05\0\x05\0\0\0"s + "\x11\0\0\0\x22\0\0\0"s + version5Tail,
     34,
     128,
     {},
     "\0\0"s + "\x05\0\x05\0\0\0"s + "\x11\0\0\0\0\0\0\0"s + version5Tail,
     0644,
     128},
    {"version5ArchiveToHidden",
     "\0\0"s + "\x05\0\x05\0\0\0"s + "\x11\0\0\0\x20\0\0\0"s + version5Tail,
     32,
     130,
     {},
     "\0\0"s + "\x05\0\x05\0\0\0"s + "\x11\0\0\0\x02\0\0\0"s + version5Tail,
     0644,
     2},
    // Samba keeps read-only in its record as well as in the mode.
    {"version5ToReadOnly",
     "\0\0"s + "\x05\0\x05\0\0\0"s + "\x11\0\0\0\x20\0\0\0"s + version5Tail,
     32,
     1,
     {},
     "\0\0"s + "\x05\0\x05\0\0\0"s + "\x11\0\0\0\x01\0\0\0"s + version5Tail,
     0444,
     1},
    {"version5ReadOnlyToNormal",
     "\0\0"s + "\x05\0\x05\0\0\0"s + "\x11\0\0\0\x21\0\0\0"s + version5Tail,
     32,
     128,
     {},
     "\0\0"s + "\x05\0\x05\0\0\0"s + "\x11\0\0\0\0\0\0\0"s + version5Tail,
     0644,
     128},
    // Records that the program cannot read stay as they are; a word that they may not
    // already bear is refused, after the mode is set.
    {"unknownVersion", "0x22\0\0"s + "\x07\0\x07\0\0\0"s + "\x11\0\0\0\x22\0\0\0"s, 34, 129,
     FileError::attributeRecordUnknown, "0x22\0\0"s + "\x07\0\x07\0\0\0"s + "\x11\0\0\0\x22\0\0\0"s,
     0444, 35},
    {"unknownVersionAlreadyBearingTheWord",
     "0x22\0\0"s + "\x07\0\x07\0\0\0"s + "\x11\0\0\0\x22\0\0\0"s,
     34,
     162,
     {},
     "0x22\0\0"s + "\x07\0\x07\0\0\0"s + "\x11\0\0\0\x22\0\0\0"s,
     0644,
     34},
    {"blockCutShort", "\0\0"s + "\x05\0\x05\0\0\0"s + "\x11\0\0\0\x02\0"s, 128, 130,
     FileError::attributeRecordUnknown, "\0\0"s + "\x05\0\x05\0\0\0"s + "\x11\0\0\0\x02\0"s, 0644,
     128},
    {"versionAndLevelDiffer",
     "\0\0"s + "\x05\0\x04\0\0\0"s + "\x11\0\0\0\x02\0\0\0"s + version5Tail, 128, 130,
     FileError::attributeRecordUnknown,
     "\0\0"s + "\x05\0\x04\0\0\0"s + "\x11\0\0\0\x02\0\0\0"s + version5Tail, 0644, 128},
};

class SambaRecordTest : public TemporaryFolder, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(SambaRecordTest, GetsTheWordWhereItsVersionIsKnownAndIsLeftAloneOtherwise) {
    const RecordCase& record = GetParam();
    const fs::path file = writeFile("a.jpg", "A");
    setDosAttrib(file, record.before);
    LinuxFileSystem fileSystem;
    const auto folder = open(fileSystem);
    ASSERT_EQ(wordOf(*folder, "a.jpg"), record.readBefore);

    EXPECT_EQ(folder->setAttributes("a.jpg", record.word, nullptr), record.expected);
    EXPECT_EQ(dosAttribOf(file), record.after);
    EXPECT_EQ(modeOf(file), record.modeAfter);
    EXPECT_EQ(wordOf(*folder, "a.jpg"), record.readAfter);
}

INSTANTIATE_TEST_SUITE_P(Records, SambaRecordTest, ::testing::ValuesIn(recordCases),
                         [](const auto& info) { return std::string(info.param.label); });

struct UmaskCase {
    mode_t umask;
    mode_t before;
    mode_t after;
};

const UmaskCase umaskCases[] = {
    {022, 0444, 0644}, {002, 0444, 0664}, {077, 0444, 0644}, {000, 0440, 0660},
    {022, 0400, 0600}, {022, 0555, 0755}, {002, 0460, 0460}, {022, 04555, 04755},
};

class ClearReadOnlyTest : public TemporaryFolder,
                          public ::testing::WithParamInterface<UmaskCase> {};

TEST_P(ClearReadOnlyTest, GivesWriteBackUnderTheUmask) {
    const fs::path file = writeFile("a.jpg", "A", GetParam().before);
    std::optional<LinuxFileSystem> fileSystem;
    {
        const UmaskScope umask(GetParam().umask);
        fileSystem.emplace();
    }

    EXPECT_EQ(open(*fileSystem)->setAttributes("a.jpg", 128, nullptr), std::error_code{});
    EXPECT_EQ(modeOf(file), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Umasks, ClearReadOnlyTest, ::testing::ValuesIn(umaskCases));

// ---- Links, swapped entries and a replaced folder ----

// Linux keeps neither mode bits nor user attributes on a link: whatever the word, the link
// is renamed as itself and the file it points to, outside the folder, stays as it was.
class LinkTest : public TemporaryFolder, public ::testing::WithParamInterface<AttributeWord> {};

TEST_P(LinkTest, IsRenamedAsItselfAndWhatItPointsToIsNeverTouched) {
    const fs::path photos = pathOf("photos");
    fs::create_directory(photos);
    const fs::path target = writeFile("target.jpg", "T");
    setDosAttrib(target, "0x22");
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    fs::create_symlink(target, photos / "link.jpg");
    LinuxFileSystem fileSystem;
    const auto folder = open(fileSystem, photos);
    const AttributeWord word = GetParam();

    EXPECT_EQ(wordOf(*folder, "link.jpg"), attribute::normal);
    EXPECT_EQ(folder->setAttributes("link.jpg", word, nullptr),
              knownAttributes(word) == 0 ? std::error_code{}
                                         : make_error_code(FileError::linkKeepsNoAttributes));
    EXPECT_EQ(folder->moveNoReplace("link.jpg", "pix0.jpg"), std::error_code{});
    EXPECT_EQ(folder->setAttributes("pix0.jpg", word, nullptr),
              knownAttributes(word) == 0 ? std::error_code{}
                                         : make_error_code(FileError::linkKeepsNoAttributes));

    EXPECT_EQ(fs::read_symlink(photos / "pix0.jpg"), target);
    EXPECT_EQ(modeOf(target), 0444u);
    EXPECT_EQ(dosAttribOf(target), "0x22");
    EXPECT_FALSE(fs::exists(fs::symlink_status(photos / "link.jpg")));
    std::ifstream in(target, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "T");
}

INSTANTIATE_TEST_SUITE_P(Words, LinkTest, ::testing::Values(128u, 1u, 3u, 130u, 35u));

// What a write goes through is the file that was read: an entry swapped between the two
// calls is left alone, whether a link or another file took its name. Read with nothing
// planned, the write finds the swap and refuses; read with attributes planned, the write
// reaches the file that was read, now under another name.
struct EntrySwap {
    const char* name;
    bool byLink;
    AttributeWord planned;
};

class SwappedEntryTest : public TemporaryFolder, public ::testing::WithParamInterface<EntrySwap> {};

TEST_P(SwappedEntryTest, BetweenReadAndWriteIsLeftAlone) {
    const EntrySwap swap = GetParam();
    const fs::path photos = pathOf("photos");
    fs::create_directory(photos);
    std::ofstream(photos / "a.jpg") << "A";
    const fs::path other = writeFile("other.jpg", "O");
    LinuxFileSystem fileSystem;
    const auto folder = open(fileSystem, photos);
    const std::unique_ptr<EntryAttributes> read = folder->readAttributes("a.jpg", swap.planned);
    ASSERT_NE(read, nullptr);

    const fs::path moved = pathOf("a-before.jpg");
    fs::rename(photos / "a.jpg", moved);
    if (swap.byLink) {
        fs::create_symlink(other, photos / "a.jpg");
    } else {
        fs::copy_file(other, photos / "a.jpg");
    }

    const bool held = swap.planned != attribute::normal;
    EXPECT_EQ(folder->setAttributes("a.jpg", 3, read.get()),
              held ? std::error_code{} : make_error_code(FileError::entryChanged));
    EXPECT_EQ(modeOf(other), 0644u);
    EXPECT_EQ(dosAttribOf(other), std::nullopt);
    EXPECT_EQ(modeOf(photos / "a.jpg"), swap.byLink ? 0777u : 0644u);
    EXPECT_EQ(dosAttribOf(photos / "a.jpg"), std::nullopt);
    EXPECT_EQ(modeOf(moved), held ? 0444u : 0644u);
    EXPECT_EQ(dosAttribOf(moved), held ? std::optional<std::string>("0x2") : std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Swaps, SwappedEntryTest,
                         ::testing::Values(EntrySwap{"byLink", true, attribute::normal},
                                           EntrySwap{"byFile", false, attribute::normal},
                                           EntrySwap{"byLinkPlanned", true, 3},
                                           EntrySwap{"byFilePlanned", false, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both ways of reading an extended attribute through the folder's descriptor: the system
// call of Linux 6.13 and later, and the path through /proc of the kernels before it.
using EntryXattrReader = ssize_t (*)(int, const char*, const char*, void*, std::size_t);

ssize_t throughTheSystemCall(int dirfd, const char* name, const char* attribute, void* value,
                             std::size_t size) {
    return realSystemCalls().getxattrat(dirfd, name, attribute, value, size);
}

class EntryXattrTest : public TemporaryFolder,
                       public ::testing::WithParamInterface<EntryXattrReader> {};

TEST_P(EntryXattrTest, ReadsTheEntryItselfAndNeverWhatALinkPointsTo) {
    const fs::path photos = pathOf("photos");
    fs::create_directory(photos);
    const fs::path target = writeFile("target.jpg", "T");
    setDosAttrib(target, "0x2");
    std::ofstream(photos / "own.jpg") << "O";
    setDosAttrib(photos / "own.jpg", "0x22");
    fs::create_symlink(target, photos / "link.jpg");
    const int dirfd = ::open(photos.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dirfd, 0);
    std::array<char, 16> value{};
    const auto read = [&](const char* name) {
        errno = 0;
        const ssize_t size = GetParam()(dirfd, name, "user.DOSATTRIB", value.data(), value.size());
        return std::make_pair(size < 0 ? std::string() : std::string(value.data(), size),
                              size < 0 ? errno : 0);
    };

    EXPECT_EQ(read("own.jpg"), std::make_pair(std::string("0x22"), 0));
    EXPECT_EQ(read("link.jpg"), std::make_pair(std::string(), ENODATA));
    EXPECT_EQ(read("missing.jpg"), std::make_pair(std::string(), ENOENT));
    ::close(dirfd);
}

INSTANTIATE_TEST_SUITE_P(Readers, EntryXattrTest,
                         ::testing::Values(&throughTheSystemCall,
                                           &getxattrThroughFolderDescriptor));

TEST_F(TemporaryFolder, OpenFolderStaysWithItsFolderWhenAnotherTakesThePath) {
    const fs::path photos = pathOf("photos");
    const fs::path other = pathOf("other");
    fs::create_directory(photos);
    fs::create_directory(other);
    std::ofstream(photos / "b.jpg") << "photos b";
    std::ofstream(other / "b.jpg") << "other b";
    const ChosenFolder opened = chosen(photos);
    LinuxFileSystem fileSystem;
    std::error_code error;
    const auto folder = fileSystem.openFolder(opened, error);
    ASSERT_NE(folder, nullptr) << error.message();
    EXPECT_EQ(folder->check(), std::error_code{});

    fs::rename(photos, pathOf("moved"));
    fs::create_directory_symlink(other, photos);

    EXPECT_EQ(folder->check(), make_error_code(FileError::folderReplaced));
    EXPECT_EQ(folder->moveNoReplace("b.jpg", "pix1.jpg"), std::error_code{});
    EXPECT_TRUE(fs::exists(pathOf("moved/pix1.jpg")));
    EXPECT_TRUE(fs::exists(other / "b.jpg"));
    EXPECT_FALSE(fs::exists(other / "pix1.jpg"));
    EXPECT_EQ(fileSystem.openFolder(opened, error), nullptr);
    EXPECT_EQ(error, make_error_code(FileError::folderReplaced));
    EXPECT_EQ(fileSystem.openFolder({pathOf("gone"), opened.identity}, error), nullptr);
    EXPECT_EQ(error, make_error_code(FileError::folderReplaced));
}

TEST_F(TemporaryFolder, FolderAtTheEndOfALinkIsOpenedAsTheFolderListOpenedIt) {
    const fs::path real = pathOf("real");
    fs::create_directory(real);
    std::ofstream(real / "a.jpg") << "A";
    fs::create_directory_symlink(real, pathOf("shortcut"));
    LinuxFileSystem fileSystem;
    std::error_code error;

    const auto folder = fileSystem.openFolder({pathOf("shortcut"), chosen(real).identity}, error);

    ASSERT_NE(folder, nullptr) << error.message();
    EXPECT_EQ(folder->check(), std::error_code{});
    EXPECT_EQ(folder->moveNoReplace("a.jpg", "pix0.jpg"), std::error_code{});
    EXPECT_TRUE(fs::exists(real / "pix0.jpg"));
}

// ---- Where user attributes fail ----

// Read-only and normal need no user attributes; hidden, system and archive do.
TEST_F(TemporaryFolder, UnsupportedUserAttributesStillGiveReadOnly) {
    const fs::path file = writeFile("a.jpg", "A");
    FailingXattrCalls calls(ENOTSUP, ENOTSUP);
    LinuxFileSystem fileSystem(calls);

    const auto folder = open(fileSystem);

    EXPECT_EQ(folder->setAttributes("a.jpg", 35, nullptr),
              make_error_code(FileError::attributesNotStored));
    EXPECT_EQ(modeOf(file), 0444u);
    EXPECT_EQ(wordOf(*folder, "a.jpg"), 1u);
    EXPECT_EQ(folder->setAttributes("a.jpg", 128, nullptr), std::error_code{});
    EXPECT_EQ(modeOf(file), 0644u);
    EXPECT_EQ(folder->setAttributes("a.jpg", 1, nullptr), std::error_code{});
    EXPECT_EQ(modeOf(file), 0444u);
}

struct XattrErrorCase {
    int error;
    mode_t before;
    AttributeWord word;
    mode_t after;
};

const XattrErrorCase xattrErrorCases[] = {
    {ENOSPC, 0644, 35, 0444},
    {EDQUOT, 0644, 35, 0444},
    {EACCES, 0644, 3, 0444},
    {ENOSPC, 0444, 130, 0644},
};

class XattrErrorTest : public TemporaryFolder,
                       public ::testing::WithParamInterface<XattrErrorCase> {};

TEST_P(XattrErrorTest, IsReportedAfterTheModeIsSet) {
    const fs::path file = writeFile("a.jpg", "A", GetParam().before);
    FailingXattrCalls calls(0, GetParam().error);
    LinuxFileSystem fileSystem(calls);

    EXPECT_EQ(open(fileSystem)->setAttributes("a.jpg", GetParam().word, nullptr),
              errnoCode(GetParam().error));
    EXPECT_EQ(modeOf(file), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Errors, XattrErrorTest, ::testing::ValuesIn(xattrErrorCases));

struct OrderCase {
    mode_t before;
    std::optional<std::string> dosAttribBefore;
    AttributeWord word;
    mode_t after;
    std::optional<std::string> dosAttribAfter;
};

const OrderCase orderCases[] = {
    {0644, std::nullopt, 35, 0444, "0x22"}, {0444, "0x2", 35, 0444, "0x22"},
    {0444, "0x2", 1, 0444, std::nullopt},   {0444, "0x22", 3, 0444, "0x2"},
    {0444, "0x2", 128, 0644, std::nullopt}, {0444, std::nullopt, 130, 0644, "0x2"},
};

class WritableOrderTest : public TemporaryFolder,
                          public ::testing::WithParamInterface<OrderCase> {};

TEST_P(WritableOrderTest, WritesUserAttributesWhileTheFileIsWritable) {
    const fs::path file = writeFile("a.jpg", "A");
    setDosAttrib(file, GetParam().dosAttribBefore);
    ASSERT_EQ(::chmod(file.c_str(), GetParam().before), 0);
    const UmaskScope umask(022);
    OwnerPermissionCalls calls;
    LinuxFileSystem fileSystem(calls);

    EXPECT_EQ(open(fileSystem)->setAttributes("a.jpg", GetParam().word, nullptr),
              std::error_code{});
    EXPECT_EQ(modeOf(file), GetParam().after);
    EXPECT_EQ(dosAttribOf(file), GetParam().dosAttribAfter);
}

INSTANTIATE_TEST_SUITE_P(Orders, WritableOrderTest, ::testing::ValuesIn(orderCases));

// ---- FAT and exFAT ----

struct FatCase {
    long magic;
    std::uint32_t stored;
    AttributeWord word;
    std::optional<std::uint32_t> written;
};

const FatCase fatCases[] = {
    {fatMagic, 0x10, 128, std::nullopt}, {fatMagic, 0x10, 35, 0x33}, {fatMagic, 0x21, 130, 0x02},
    {fatMagic, 0x00, 160, 0x20},         {fatMagic, 0x90, 2, 0x12},  {exfatMagic, 0x20, 1, 0x01},
    {exfatMagic, 0x07, 162, 0x22},
};

class FatAttributesTest : public TemporaryFolder, public ::testing::WithParamInterface<FatCase> {};

TEST_P(FatAttributesTest, GoThroughTheAttributeIoctlsKeepingOtherBits) {
    const fs::path file = writeFile("A.JPG", "A");
    FatCalls calls(GetParam().magic, GetParam().stored);
    LinuxFileSystem fileSystem(calls);
    const auto folder = open(fileSystem);

    EXPECT_EQ(folder->setAttributes("A.JPG", GetParam().word, nullptr), std::error_code{});
    if (GetParam().written) {
        EXPECT_EQ(calls.written, std::vector<std::uint32_t>{*GetParam().written});
    } else {
        EXPECT_TRUE(calls.written.empty());
    }
    EXPECT_EQ(wordOf(*folder, "A.JPG"), reportedAttributes(GetParam().word));
    for (const int flags : calls.openFlags) {
        EXPECT_EQ(flags & O_ACCMODE, O_RDONLY);
        EXPECT_NE(flags & O_NOFOLLOW, 0);
        EXPECT_NE(flags & O_NONBLOCK, 0);
    }
    EXPECT_EQ(calls.openDescriptors, 0);
    EXPECT_EQ(modeOf(file), 0644u);
    EXPECT_EQ(dosAttribOf(file), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Fat, FatAttributesTest, ::testing::ValuesIn(fatCases));

TEST_F(TemporaryFolder, ExfatWithoutAttributeIoctlsStillGetsReadOnly) {
    const fs::path file = writeFile("A.JPG", "A");
    FatCalls calls(exfatMagic, 0, ENOTTY);
    LinuxFileSystem fileSystem(calls);
    const auto folder = open(fileSystem);

    EXPECT_EQ(folder->setAttributes("A.JPG", 1, nullptr), std::error_code{});
    EXPECT_EQ(modeOf(file), 0444u);
    EXPECT_EQ(wordOf(*folder, "A.JPG"), 1u);
    EXPECT_EQ(calls.openDescriptors, 0);
}

// ---- NTFS ----

struct NtfsCase {
    const char* label;
    long magic;
    std::optional<std::uint32_t> stored;
    AttributeWord word;
    std::optional<std::uint32_t> storedAfter;
    int writes;
};

const NtfsCase ntfsCases[] = {
    {"ntfs3SetsReadOnlyHidden", ntfsMagic, 0x800, 3, 0x803, 1},
    {"ntfs3ClearsKeepingCompressed", ntfsMagic, 0x827, 128, 0x800, 1},
    {"ntfs3Unchanged", ntfsMagic, 0x20, 160, 0x20, 0},
    {"fuseNtfs", fuseMagic, 0x10, 33, 0x31, 1},
    {"fuseNtfsSystem", fuseMagic, 0x2000, 4, 0x2004, 1},
};

class NtfsAttributesTest : public TemporaryFolder,
                           public ::testing::WithParamInterface<NtfsCase> {};

TEST_P(NtfsAttributesTest, ChangeTheLowBitsOfTheBigEndianValue) {
    const fs::path file = writeFile("a.jpg", "A");
    NtfsCalls calls(GetParam().magic, GetParam().stored);
    LinuxFileSystem fileSystem(calls);
    const auto folder = open(fileSystem);

    EXPECT_EQ(folder->setAttributes("a.jpg", GetParam().word, nullptr), std::error_code{});
    EXPECT_EQ(calls.stored, GetParam().storedAfter);
    EXPECT_EQ(calls.writes, GetParam().writes);
    EXPECT_EQ(wordOf(*folder, "a.jpg"), reportedAttributes(GetParam().word));
    EXPECT_EQ(modeOf(file), 0644u);
    EXPECT_EQ(dosAttribOf(file), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Ntfs, NtfsAttributesTest, ::testing::ValuesIn(ntfsCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(TemporaryFolder, FuseWithoutNtfsValueUsesModeAndDosAttrib) {
    const fs::path file = writeFile("a.jpg", "A");
    NtfsCalls calls(fuseMagic, std::nullopt);
    LinuxFileSystem fileSystem(calls);
    const auto folder = open(fileSystem);

    EXPECT_EQ(folder->setAttributes("a.jpg", 35, nullptr), std::error_code{});
    EXPECT_EQ(calls.writes, 0);
    EXPECT_EQ(modeOf(file), 0444u);
    EXPECT_EQ(dosAttribOf(file), "0x22");
    EXPECT_EQ(wordOf(*folder, "a.jpg"), 35u);
}

}  // namespace
}  // namespace bastrel
