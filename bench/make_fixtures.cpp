// Makes the benchmark fixtures (fixtures.h) in the folder given, quickly enough for a
// million files: one system call per plain file, two more for a hidden one.
//
//   make_fixtures ROOT
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench/fixtures.h"

namespace {

using namespace bastrel::bench;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "make_fixtures: %s: %s\n", what.c_str(), std::strerror(errno));
    std::exit(1);
}

class Folder {
public:
    explicit Folder(const std::filesystem::path& path) : path_(path) {
        if (::mkdir(path.c_str(), 0755) != 0) {
            fail(path.native());
        }
        fd_ = ::open(path.c_str(), O_DIRECTORY | O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) {
            fail(path.native());
        }
    }
    ~Folder() { ::close(fd_); }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    void addFile(const std::string& name) {
        if (::mknodat(fd_, name.c_str(), S_IFREG | 0644, 0) != 0) {
            fail((path_ / name).native());
        }
    }

    void addHiddenFile(const std::string& name) {
        const int file = ::openat(fd_, name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
        constexpr char hidden[] = "0x2";
        if (file < 0 || ::fsetxattr(file, "user.DOSATTRIB", hidden, 3, 0) != 0) {
            fail((path_ / name).native());
        }
        ::close(file);
    }

private:
    std::filesystem::path path_;
    int fd_ = -1;
};

void makeListing(const std::filesystem::path& path, std::int64_t n) {
    Folder folder(path);
    for (std::int64_t number = 1; number <= n; ++number) {
        const std::string name = pictureName(number);
        if (isHiddenPicture(number)) {
            folder.addHiddenFile(name);
        } else {
            folder.addFile(name);
        }
        if (number % 100 == 0) {
            folder.addFile('.' + name);
            folder.addFile(name.substr(0, name.size() - 3) + "XMP");
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ROOT\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    // A folder takes one creation at a time; different folders fill side by side.
    std::vector<std::jthread> makers;
    for (const std::int64_t n : listingSizes) {
        makers.emplace_back(makeListing, listingFolder(root, n), n);
    }
    makeListing(smallFolder(root), 20);
    Folder empty(emptyFolder(root));
    return 0;
}
