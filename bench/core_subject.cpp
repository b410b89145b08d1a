#include "bench/core_subject.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <string_view>
#include <vector>

#include "bench/listed_run.h"
#include "platform/linux/file_system.h"

namespace bastrel::bench {

namespace {

// The folder as the folder list would have opened it: its path and which folder it is.
ChosenFolder chosenFolderAt(const std::filesystem::path& folder) {
    struct ::stat status {};
    if (::stat(folder.c_str(), &status) != 0) {
        return {folder, {}};
    }
    return {folder, folderIdentityOf(status)};
}

// The real system calls, written down by name for the file that the run is at, with
// each name told as the file's old or new one, the run's folder or a descriptor of the
// entry ("/proc/self/fd/N").
class RecordingCalls : public LinuxSystemCalls {
public:
    explicit RecordingCalls(std::string folder) : folder_(std::move(folder)) {}

    void beginFile(std::string oldName, std::string newName) {
        files_.push_back(std::move(current_));
        current_.clear();
        oldName_ = std::move(oldName);
        newName_ = std::move(newName);
    }
    // The calls that most files got, and how the others' differed. The first file also
    // opens the folder and the last one closes it after the run, so the files between them
    // are compared.
    std::string callsPerFile() const {
        // files_[0] holds the calls before the first file, files_[1] the first file's.
        if (files_.size() < 4) {
            return {};
        }
        std::map<std::string, std::size_t> counts;
        for (std::size_t i = 2; i < files_.size(); ++i) {
            ++counts[files_[i]];
        }
        const auto typical =
            std::max_element(counts.begin(), counts.end(),
                             [](const auto& l, const auto& r) { return l.second < r.second; });
        std::string text = typical->first;
        for (const auto& [calls, count] : counts) {
            if (calls != typical->first) {
                text += "; " + std::to_string(count) + " of " + std::to_string(files_.size() - 2) +
                        " files: " + calls;
            }
        }
        return text;
    }

    int openat(int dirfd, const char* name, int flags, mode_t mode) override {
        note("openat", name);
        return LinuxSystemCalls::openat(dirfd, name, flags, mode);
    }
    int close(int fd) override {
        note("close", nullptr);
        return LinuxSystemCalls::close(fd);
    }
    int fstat(int fd, struct ::stat* result) override {
        note("fstat", nullptr);
        return LinuxSystemCalls::fstat(fd, result);
    }
    int fstatat(int dirfd, const char* name, struct ::stat* result, int flags) override {
        note("fstatat", name);
        return LinuxSystemCalls::fstatat(dirfd, name, result, flags);
    }
    int statx(int dirfd, const char* name, int flags, unsigned int mask,
              struct ::statx* result) override {
        note("statx", (flags & AT_EMPTY_PATH) != 0 ? nullptr : name);
        return LinuxSystemCalls::statx(dirfd, name, flags, mask, result);
    }
    int fstatfs(int fd, struct ::statfs* result) override {
        note("fstatfs", nullptr);
        return LinuxSystemCalls::fstatfs(fd, result);
    }
    int stat(const char* path, struct ::stat* result) override {
        note("stat", path);
        return LinuxSystemCalls::stat(path, result);
    }
    int statfs(const char* path, struct ::statfs* result) override {
        note("statfs", path);
        return LinuxSystemCalls::statfs(path, result);
    }
    int renameat2(int dirfd, const char* from, const char* to, unsigned int flags) override {
        note("renameat2", from);
        return LinuxSystemCalls::renameat2(dirfd, from, to, flags);
    }
    int renameat(int dirfd, const char* from, const char* to) override {
        note("renameat", from);
        return LinuxSystemCalls::renameat(dirfd, from, to);
    }
    int linkat(int dirfd, const char* from, const char* to) override {
        note("linkat", from);
        return LinuxSystemCalls::linkat(dirfd, from, to);
    }
    int unlinkat(int dirfd, const char* name) override {
        note("unlinkat", name);
        return LinuxSystemCalls::unlinkat(dirfd, name);
    }
    ssize_t getxattrat(int dirfd, const char* name, const char* attribute, void* value,
                       std::size_t size) override {
        note("getxattrat", name);
        return LinuxSystemCalls::getxattrat(dirfd, name, attribute, value, size);
    }
    ssize_t getxattrDescriptor(int fd, const char* attribute, void* value,
                               std::size_t size) override {
        note("fgetxattr(entry)", nullptr);
        return LinuxSystemCalls::getxattrDescriptor(fd, attribute, value, size);
    }
    ssize_t lgetxattr(const char* path, const char* attribute, void* value,
                      std::size_t size) override {
        note("lgetxattr", path);
        return LinuxSystemCalls::lgetxattr(path, attribute, value, size);
    }
    int chmod(const char* path, mode_t mode) override {
        note("chmod", path);
        return LinuxSystemCalls::chmod(path, mode);
    }
    int chmodDescriptor(int fd, mode_t mode) override {
        note("fchmodat2(entry)", nullptr);
        return LinuxSystemCalls::chmodDescriptor(fd, mode);
    }
    int setxattrDescriptor(int fd, const char* attribute, const void* value,
                           std::size_t size) override {
        note("setxattr(entry)", nullptr);
        return LinuxSystemCalls::setxattrDescriptor(fd, attribute, value, size);
    }
    int removexattrDescriptor(int fd, const char* attribute) override {
        note("removexattr(entry)", nullptr);
        return LinuxSystemCalls::removexattrDescriptor(fd, attribute);
    }
    int ioctl(int fd, unsigned long request, void* argument) override {
        note("ioctl", nullptr);
        return LinuxSystemCalls::ioctl(fd, request, argument);
    }

private:
    // Written before the real call is made, so that its errno reaches the adapter unchanged.
    void note(const char* call, const char* name) {
        if (!current_.empty()) {
            current_ += ", ";
        }
        current_ += call;
        if (name != nullptr) {
            current_ += '(';
            current_ += whatIs(name);
            current_ += ')';
        }
    }
    const char* whatIs(std::string_view name) const {
        return name == oldName_                     ? "old"
               : name == newName_                   ? "new"
               : name == folder_                    ? "folder"
               : name.starts_with("/proc/self/fd/") ? "entry"
                                                    : "other";
    }
    std::string folder_;
    std::string oldName_;
    std::string newName_;
    std::string current_;
    std::vector<std::string> files_;  // the calls of each file, in the run's order
};

ListedRunWindow listedRunWindow(const CoreRename& rename) {
    return {chosenFolderAt(rename.folder), *rename.names, rename.prefix,
            rename.ticked == Ticked::readOnlyAndHidden};
}

}  // namespace

std::string renameThroughCore(const CoreRename& rename) {
    LinuxFileSystem fileSystem;
    ListedRunWindow window = listedRunWindow(rename);
    return runToTheEnd(window, fileSystem);
}

std::string adapterCallsPerFile(const CoreRename& rename) {
    RecordingCalls calls(rename.folder.native());
    LinuxFileSystem fileSystem(calls);
    ListedRunWindow window = listedRunWindow(rename);
    window.onEntry = [&](std::int64_t position) {
        calls.beginFile((*rename.names)[static_cast<std::size_t>(position)],
                        rename.prefix + std::to_string(position) + ".jpg");
    };
    if (const std::string fault = runToTheEnd(window, fileSystem); !fault.empty()) {
        return "not recorded: " + fault;
    }
    const std::string perFile = calls.callsPerFile();
    return perFile.empty() ? "not recorded: too few files" : perFile;
}

}  // namespace bastrel::bench
