#include "folder_reader.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <thread>

#include "linux_file_system.h"
#include "natural_order.h"

namespace bastrel {

namespace {

struct FolderCloser {
    void operator()(DIR* folder) const { closedir(folder); }
};
using ListedFolder = std::unique_ptr<DIR, FolderCloser>;

enum class EntryKind { file, folder, other };

// The kind of the entry; links count as what they point to. The type that readdir gives
// is used where it is certain, so that most entries cost no system call.
EntryKind kindOf(DIR* folder, const dirent& entry) {
    if (entry.d_type == DT_REG) {
        return EntryKind::file;
    }
    if (entry.d_type == DT_DIR) {
        return EntryKind::folder;
    }
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) {
        return EntryKind::other;
    }
    struct stat status {};
    if (fstatat(dirfd(folder), entry.d_name, &status, 0) != 0) {
        return EntryKind::other;
    }
    if (S_ISREG(status.st_mode)) {
        return EntryKind::file;
    }
    return S_ISDIR(status.st_mode) ? EntryKind::folder : EntryKind::other;
}

bool isDotName(std::string_view name) {
    return name.starts_with('.');
}

bool isSelfOrParent(std::string_view name) {
    return name == "." || name == "..";
}

// Calls visit(entry) for each entry but "." and ".."; false when reading fails. The
// identity is that of the folder that this very opening read.
template <typename Visit>
bool readFolder(const std::filesystem::path& folder, Visit&& visit,
                FolderIdentity* identity = nullptr) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        ::close(fd);
        return false;
    }
    const ListedFolder open(fdopendir(fd));
    if (!open) {
        ::close(fd);
        return false;
    }
    if (identity != nullptr) {
        *identity = folderIdentityOf(status);
    }
    while (true) {
        errno = 0;
        const dirent* entry = readdir(open.get());
        if (entry == nullptr) {
            return errno == 0;
        }
        if (!isSelfOrParent(entry->d_name)) {
            visit(open.get(), *entry);
        }
    }
}

// Below this many names the attribute reads are not worth spreading over threads.
constexpr std::size_t namesPerThread = 2048;
constexpr unsigned mostThreads = 8;

// Removes the names of files that bear the hidden attribute. Reading the attribute is
// the one system call per name that the listing cannot skip, so where the check allows
// it the reads are spread over the processor's cores.
void leaveOutHidden(std::vector<std::string>& names, const HiddenAttributeCheck& check) {
    std::vector<char> hidden(names.size());
    const auto checkRange = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            hidden[i] = check.isHidden(names[i]) ? 1 : 0;
        }
    };
    const std::size_t wanted = check.concurrent() ? names.size() / namesPerThread : 1;
    const std::size_t threads = std::clamp<std::size_t>(
        wanted, 1, std::min(mostThreads, std::max(1u, std::thread::hardware_concurrency())));
    if (threads == 1) {
        checkRange(0, names.size());
    } else {
        const std::size_t share = (names.size() + threads - 1) / threads;
        std::vector<std::jthread> helpers;
        for (std::size_t begin = share; begin < names.size(); begin += share) {
            helpers.emplace_back(checkRange, begin, std::min(begin + share, names.size()));
        }
        checkRange(0, std::min(share, names.size()));
    }
    // remove_if looks at each name in its own place before anything is moved there.
    std::erase_if(names, [&](const std::string& name) {
        return hidden[static_cast<std::size_t>(&name - names.data())] != 0;
    });
}

void sortNaturally(std::vector<std::string>& names) {
    std::sort(names.begin(), names.end(), [](const std::string& left, const std::string& right) {
        return naturalLess(left, right);
    });
}

}  // namespace

std::vector<std::string> listMatchingFiles(const std::filesystem::path& folder,
                                           const FilePattern& pattern, bool showHidden,
                                           FileSystem& fileSystem) {
    std::vector<std::string> names;
    const bool read = readFolder(folder, [&](DIR* open, const dirent& entry) {
        const std::string_view name = entry.d_name;
        if (entry.d_type == DT_DIR || !pattern.matches(name)) {
            return;
        }
        if (!showHidden && isDotName(name)) {
            return;
        }
        if (kindOf(open, entry) != EntryKind::file) {
            return;
        }
        names.emplace_back(name);
    });
    if (!read) {
        return {};
    }
    if (!showHidden) {
        leaveOutHidden(names, *fileSystem.hiddenCheckFor(folder));
    }
    sortNaturally(names);
    return names;
}

std::optional<FolderListing> listSubfolders(const std::filesystem::path& folder) {
    FolderListing listing;
    const bool read = readFolder(
        folder,
        [&](DIR* open, const dirent& entry) {
            if (!isDotName(entry.d_name) && kindOf(open, entry) == EntryKind::folder) {
                listing.subfolders.emplace_back(entry.d_name);
            }
        },
        &listing.identity);
    if (!read) {
        return std::nullopt;
    }
    sortNaturally(listing.subfolders);
    return listing;
}

}  // namespace bastrel
