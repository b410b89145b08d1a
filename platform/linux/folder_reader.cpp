#include "platform/linux/folder_reader.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <iterator>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>

#include "platform/linux/file_system.h"
#include "selection/natural_order.h"
#include "selection/natural_sort.h"

namespace bastrel {

namespace {

struct FolderCloser {
    void operator()(DIR* folder) const { closedir(folder); }
};
using ListedFolder = std::unique_ptr<DIR, FolderCloser>;

enum class EntryKind { file, folder, other };

// The kind of the entry; links count as what they point to. The type that readdir gives
// is used where it is certain, so that most entries cost no system call.
EntryKind kindOf(int folder, unsigned char type, const char* name) {
    if (type == DT_REG) {
        return EntryKind::file;
    }
    if (type == DT_DIR) {
        return EntryKind::folder;
    }
    if (type != DT_LNK && type != DT_UNKNOWN) {
        return EntryKind::other;
    }
    struct stat status {};
    if (fstatat(folder, name, &status, 0) != 0) {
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
            visit(*entry, dirfd(open.get()));
        }
    }
}

// The folder is read in blocks of entries as getdents64 gives them, each handed as it comes to
// the threads that work on its names.
constexpr std::size_t blockBytes = 64 * 1024;
// The room of the longest entry: a block with less room left is as full as it gets.
constexpr std::size_t maxEntryBytes = 24 + 256;
constexpr unsigned mostHelpers = 8;
constexpr std::size_t mostWaitingBlocks = 64;
// Below this size, allocations come from the heap; from it on, in pages of their own, and
// from the size of a huge page on, in huge pages where the system gives them, so that a
// list of a million names costs the system a few dozen pages to map, walk and unmap.
constexpr std::size_t pagesFrom = 64 * 1024;
constexpr std::size_t hugePagesFrom = 2 * 1024 * 1024;

// Memory in pages of its own for the large arrays of one read, given back to the system as
// soon as they go, so that the lists of one read leave nothing behind in the heaps of the
// threads that made them.
class PagesOfTheirOwn : public std::pmr::memory_resource {
private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        if (bytes < pagesFrom) {
            return std::pmr::new_delete_resource()->allocate(bytes, alignment);
        }
        void* pages =
            ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED) {
            throw std::bad_alloc();
        }
        if (bytes >= hugePagesFrom) {
            ::madvise(pages, bytes, MADV_HUGEPAGE);  // only advice: no error matters
        }
        return pages;
    }
    void do_deallocate(void* memory, std::size_t bytes, std::size_t alignment) override {
        if (bytes < pagesFrom) {
            std::pmr::new_delete_resource()->deallocate(memory, bytes, alignment);
        } else {
            ::munmap(memory, bytes);
        }
    }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }
};

PagesOfTheirOwn& pagesOfTheirOwn() {
    static PagesOfTheirOwn resource;
    return resource;
}

// One block of directory entries as getdents64 gave them.
struct Block {
    char* bytes = nullptr;
    std::size_t size = 0;
};

// The blocks of one read: those given back are used again, and all go when the read ends.
// They come from the heap, whose pages the next read finds in place: a block of fresh pages
// would cost the reading thread a page fault for every 4 KiB that getdents64 writes.
class BlockPool {
public:
    BlockPool() = default;
    ~BlockPool() {
        for (char* bytes : free_) {
            std::pmr::new_delete_resource()->deallocate(bytes, blockBytes);
        }
    }
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    Block take() {
        {
            const std::lock_guard lock(mutex_);
            if (!free_.empty()) {
                Block block{free_.back()};
                free_.pop_back();
                return block;
            }
        }
        return {static_cast<char*>(std::pmr::new_delete_resource()->allocate(blockBytes))};
    }
    void giveBack(Block block) {
        const std::lock_guard lock(mutex_);
        free_.push_back(block.bytes);
    }

private:
    std::mutex mutex_;
    std::vector<char*> free_;
};

// A directory entry as getdents64 writes it.
struct DirectoryEntry {
    std::uint64_t inode;
    std::int64_t offset;
    unsigned short length;
    unsigned char type;
    char name[1];
};

// What one thread kept: the files' names for the sorted list, and where asked the subfolders.
struct Share {
    NaturalSortShare files{&pagesOfTheirOwn()};
    std::vector<std::string> subfolders;
};

// The directory read on the calling thread and the work on its names on helper threads at
// the same time: the calling thread does nothing but read blocks of entries, and each block,
// once read, is taken by the next free thread, which picks the names that may be listed,
// matches the pattern, asks what a link is, reads the hidden attribute (the one system call
// per name that cannot be skipped) and adds each name that stays to its share, sorted by
// the end of the block. Once the folder is read, the same threads merge the shares into the
// list.
class ListingWork {
public:
    ListingWork(int folder, const FilePattern& pattern, const HiddenAttributeCheck* hiddenCheck,
                bool spread, bool showHidden, bool withSubfolders)
        : folder_(folder),
          pattern_(pattern),
          hiddenCheck_(hiddenCheck),
          spread_(spread),
          showHidden_(showHidden),
          withSubfolders_(withSubfolders) {}

    ~ListingWork() {
        finishReading();
        {
            const std::lock_guard lock(mutex_);
            ended_ = true;
        }
        tailReady_.notify_all();
        helpers_.clear();  // joins them
    }

    // On the calling thread; false when the folder could not be read to its end.
    bool read() {
        bool complete = true;
        while (true) {
            Block block = pool_.take();
            const ssize_t got = ::getdents64(folder_, block.bytes, blockBytes);
            if (got <= 0) {
                complete = got == 0;
                pool_.giveBack(block);
                break;
            }
            block.size = static_cast<std::size_t>(got);
            hand(block);
        }
        finishReading();
        return complete;
    }

    // Once read: the names in natural order, merged by this thread and the helpers.
    NameList sortedNames() {
        std::vector<NaturalSortShare*> files;
        for (Share& share : shares_) {
            files.push_back(&share.files);
        }
        return bastrel::sortedNames(files, &pagesOfTheirOwn(),
                                    [this](std::size_t count, const std::function<void()>& work) {
                                        runOnHelpers(count, work);
                                    });
    }

    // Once read: the subfolders, as they came.
    std::vector<std::string> subfolders() {
        std::vector<std::string> all;
        for (Share& share : shares_) {
            std::move(share.subfolders.begin(), share.subfolders.end(), std::back_inserter(all));
        }
        return all;
    }

private:
    void hand(Block block) {
        std::size_t waiting = 0;
        {
            const std::lock_guard lock(mutex_);
            blocks_.push_back(block);
            waiting = blocks_.size() - taken_;
        }
        ready_.notify_one();
        // A full block is a large folder's: every helper starts at once. The last block of a
        // small one is left to this thread.
        const bool full = block.size + maxEntryBytes > blockBytes;
        while (spread_ && full && helpers_.size() < helperLimit()) {
            Share& share = shares_.emplace_back();
            helpers_.emplace_back([this, &share] {
                takeBlocks(share);
                serveTail();
            });
        }
        // The reading thread reads on while the helpers catch up, as long as the blocks that
        // wait hold no more than a few mebibytes; past that, it works on one before it reads on.
        if (waiting > mostWaitingBlocks) {
            takeOneBlock(readerShare());
        }
    }

    Share& readerShare() {
        if (readerShare_ == nullptr) {
            readerShare_ = &shares_.emplace_back();
        }
        return *readerShare_;
    }

    static std::size_t helperLimit() {
        return std::min(mostHelpers, std::max(1u, std::thread::hardware_concurrency()));
    }

    // The calling thread works with the helpers once the folder is read, until every block
    // is done.
    void finishReading() {
        if (finished_) {
            return;
        }
        {
            const std::lock_guard lock(mutex_);
            closed_ = true;
        }
        ready_.notify_all();
        takeBlocks(readerShare());
        std::unique_lock lock(mutex_);
        sharesDone_.wait(lock, [&] { return finishedShares_ == helpers_.size() + 1; });
        finished_ = true;
    }

    // Calls work on this thread and on up to count - 1 helpers as they wait in serveTail();
    // once this thread's own call has returned, no helper starts one.
    void runOnHelpers(std::size_t count, const std::function<void()>& work) {
        if (count == 0) {
            return;
        }
        {
            const std::lock_guard lock(mutex_);
            tailWork_ = &work;
            tailCalls_ = count - 1;
        }
        tailReady_.notify_all();
        work();
        std::unique_lock lock(mutex_);
        tailCalls_ = 0;
        tailFinished_.wait(lock, [&] { return tailRunning_ == 0; });
        tailWork_ = nullptr;
    }

    // A helper, once the blocks are done: it takes part in each run that has room for it,
    // until the work ends.
    void serveTail() {
        std::unique_lock lock(mutex_);
        while (true) {
            tailReady_.wait(lock, [&] { return tailCalls_ > 0 || ended_; });
            if (ended_) {
                return;
            }
            --tailCalls_;
            ++tailRunning_;
            const std::function<void()>& work = *tailWork_;
            lock.unlock();
            work();
            lock.lock();
            if (--tailRunning_ == 0) {
                tailFinished_.notify_all();
            }
        }
    }

    // Until the folder is read and no block is left; then the share's runs are merged, while
    // other threads may still work on their last blocks.
    void takeBlocks(Share& share) {
        while (true) {
            Block block;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [&] { return taken_ < blocks_.size() || closed_; });
                if (taken_ == blocks_.size()) {
                    break;
                }
                block = blocks_[taken_++];
            }
            workOn(block, share);
        }
        share.files.finish();
        const std::lock_guard lock(mutex_);
        ++finishedShares_;
        sharesDone_.notify_all();
    }

    // One block if one waits, at once.
    void takeOneBlock(Share& share) {
        Block block;
        {
            const std::lock_guard lock(mutex_);
            if (taken_ == blocks_.size()) {
                return;
            }
            block = blocks_[taken_++];
        }
        workOn(block, share);
    }

    void workOn(Block block, Share& share) {
        work(block, share);
        pool_.giveBack(block);
    }

    void work(const Block& block, Share& share) const {
        std::string name;
        for (std::size_t at = 0; at < block.size;) {
            const auto* entry = reinterpret_cast<const DirectoryEntry*>(block.bytes + at);
            at += entry->length;
            const std::string_view candidate = entry->name;
            if (isSelfOrParent(candidate)) {
                continue;
            }
            unsigned char type = entry->type;
            if (withSubfolders_ && !isDotName(candidate) && type != DT_REG) {
                // What a link is, asked once for both lists.
                const EntryKind kind = kindOf(folder_, type, entry->name);
                if (kind == EntryKind::folder) {
                    share.subfolders.emplace_back(candidate);
                }
                type = kind == EntryKind::file ? DT_REG : DT_DIR;
            }
            if (type == DT_DIR || (!showHidden_ && isDotName(candidate))) {
                continue;
            }
            if (type != DT_REG && type != DT_LNK && type != DT_UNKNOWN) {
                continue;
            }
            if (!pattern_.matches(candidate) ||
                kindOf(folder_, type, entry->name) != EntryKind::file) {
                continue;
            }
            if (hiddenCheck_ != nullptr) {
                name.assign(candidate);
                if (hiddenCheck_->isHidden(name)) {
                    continue;
                }
            }
            share.files.add(candidate);
        }
        share.files.endBatch();
    }

    const int folder_;
    const FilePattern& pattern_;
    const HiddenAttributeCheck* hiddenCheck_;
    const bool spread_;
    const bool showHidden_;
    const bool withSubfolders_;

    BlockPool pool_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<Block> blocks_;  // grows at its end only; the first taken_ have been taken
    std::size_t taken_ = 0;
    bool closed_ = false;
    bool finished_ = false;
    std::size_t finishedShares_ = 0;  // those whose thread took its last block
    std::condition_variable sharesDone_;
    // The work that the helpers share once the folder is read.
    const std::function<void()>* tailWork_ = nullptr;
    std::size_t tailCalls_ = 0;    // helpers that may still start a call of it
    std::size_t tailRunning_ = 0;  // helpers in a call of it
    bool ended_ = false;
    std::condition_variable tailReady_;
    std::condition_variable tailFinished_;
    std::deque<Share> shares_;      // one per thread that took blocks
    Share* readerShare_ = nullptr;  // the calling thread's, once it took a block
    std::vector<std::jthread> helpers_;
};

void sortNaturally(std::vector<std::string>& names) {
    std::sort(names.begin(), names.end(), [](const std::string& left, const std::string& right) {
        return naturalLess(left, right);
    });
}

// A descriptor that closes when it goes.
class FolderDescriptor {
public:
    explicit FolderDescriptor(int fd) : fd_(fd) {}
    ~FolderDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FolderDescriptor(const FolderDescriptor&) = delete;
    FolderDescriptor& operator=(const FolderDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Opens the folder for reading (a link at the path is followed), with which folder it is;
// -1 when it cannot be opened.
int openForListing(const std::filesystem::path& folder, FolderIdentity* identity) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    struct stat status {};
    if (identity != nullptr) {
        if (fstat(fd, &status) != 0) {
            ::close(fd);
            return -1;
        }
        *identity = folderIdentityOf(status);
    }
    return fd;
}

// The matching files of the open folder, and its subfolders too where asked.
std::optional<NameList> listOpenFolder(int open, const std::filesystem::path& folder,
                                       const FilePattern& pattern, bool showHidden,
                                       FileSystem& fileSystem,
                                       std::vector<std::string>* subfolders) {
    const std::unique_ptr<HiddenAttributeCheck> hiddenCheck =
        showHidden ? nullptr : fileSystem.hiddenCheckForOpen(folder, open);
    const bool spread = hiddenCheck == nullptr || hiddenCheck->concurrent();
    ListingWork work(open, pattern, hiddenCheck.get(), spread, showHidden, subfolders != nullptr);
    if (!work.read()) {
        return std::nullopt;
    }
    if (subfolders != nullptr) {
        *subfolders = work.subfolders();
    }
    return work.sortedNames();
}

}  // namespace

NameList listMatchingFiles(const std::filesystem::path& folder, const FilePattern& pattern,
                           bool showHidden, FileSystem& fileSystem) {
    const FolderDescriptor open(openForListing(folder, nullptr));
    if (open.get() < 0) {
        return {};
    }
    return listOpenFolder(open.get(), folder, pattern, showHidden, fileSystem, nullptr)
        .value_or(NameList{});
}

FolderAndFiles listFolderAndFiles(const std::filesystem::path& folder, const FilePattern& pattern,
                                  bool showHidden, FileSystem& fileSystem) {
    FolderAndFiles result;
    FolderListing listing;
    const FolderDescriptor open(openForListing(folder, &listing.identity));
    if (open.get() < 0) {
        return result;
    }
    std::optional<NameList> files =
        listOpenFolder(open.get(), folder, pattern, showHidden, fileSystem, &listing.subfolders);
    if (!files) {
        return result;
    }
    sortNaturally(listing.subfolders);
    result.listing = std::move(listing);
    result.files = std::move(*files);
    return result;
}

std::optional<FolderListing> listSubfolders(const std::filesystem::path& folder) {
    FolderListing listing;
    const bool read = readFolder(
        folder,
        [&](const dirent& entry, int open) {
            if (!isDotName(entry.d_name) &&
                kindOf(open, entry.d_type, entry.d_name) == EntryKind::folder) {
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
