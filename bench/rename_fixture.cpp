#include "bench/rename_fixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace bastrel::bench {

namespace {

std::vector<std::string> namesWith(const char* prefix, std::int64_t n) {
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) {
        names.push_back(prefix + std::to_string(i) + ".jpg");
    }
    return names;
}

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

void makeFolder(const std::filesystem::path& path, const std::vector<std::string>& names) {
    if (::mkdir(path.c_str(), 0755) != 0) {
        fail("cannot make " + path.native());
    }
    const int fd = ::open(path.c_str(), O_DIRECTORY | O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        fail("cannot open " + path.native());
    }
    for (const std::string& name : names) {
        if (::mknodat(fd, name.c_str(), S_IFREG | 0644, 0) != 0) {
            ::close(fd);
            fail("cannot make " + (path / name).native());
        }
    }
    ::close(fd);
}

}  // namespace

FreshFolders::FreshFolders(std::filesystem::path root, std::int64_t n)
    : root_(std::move(root)),
      n_(n),
      oldNames_(namesWith(oldPrefix, n)),
      newNames_(namesWith(newPrefix, n)) {}

FreshFolders::~FreshFolders() {
    removeAll();
}

void FreshFolders::make(const std::vector<std::string>& contenders) {
    removeAll();
    for (const std::string& contender : contenders) {
        folders_[contender] =
            root_ / ("rename-" + std::to_string(n_) + "-" + std::to_string(made_++));
    }
    std::vector<std::string> faults(folders_.size());
    {
        // A folder takes one creation at a time; different folders fill side by side.
        std::vector<std::jthread> makers;
        std::size_t index = 0;
        for (const auto& [contender, folder] : folders_) {
            makers.emplace_back([this, &folder, &fault = faults[index++]] {
                try {
                    makeFolder(folder, oldNames_);
                } catch (const std::exception& error) {
                    fault = error.what();
                }
            });
        }
    }
    for (const std::string& fault : faults) {
        if (!fault.empty()) {
            throw std::runtime_error(fault);
        }
    }
    ::sync();
}

void FreshFolders::removeAll() {
    std::vector<std::jthread> removers;
    for (const auto& [contender, folder] : folders_) {
        removers.emplace_back([folder] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
    }
    removers.clear();
    folders_.clear();
}

const std::filesystem::path& FreshFolders::folderOf(const std::string& contender) const {
    return folders_.at(contender);
}

std::string FreshFolders::checkRenamed(const std::string& contender) const {
    const int fd = ::open(folderOf(contender).c_str(), O_DIRECTORY | O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return "the folder is gone";
    }
    std::int64_t left = 0;
    struct ::stat status {};
    for (std::size_t i = 0; i < oldNames_.size(); ++i) {
        if (::fstatat(fd, newNames_[i].c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            ::fstatat(fd, oldNames_[i].c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
            ++left;
        }
    }
    ::close(fd);
    return left == 0 ? std::string() : std::to_string(left) + " files kept their old names";
}

}  // namespace bastrel::bench
