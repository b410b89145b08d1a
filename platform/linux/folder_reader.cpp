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
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <type_traits>
#include <utility>

#include "platform/linux/file_system.h"
#include "selection/natural_order.h"

namespace bastrel {

namespace {

struct FolderCloser {
    void operator()(DIR* folder) const { closedir(folder); }
};
using ListedFolder = std::unique_ptr<DIR, FolderCloser>;

enum class EntryKind { file, folder, other };

// The kind of the entry; links count as what they point to. The type that readdir gives
// is used where it is certain, so that most entries cost no system call.
EntryKind kindOf(DIR* folder, unsigned char type, const char* name) {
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
    if (fstatat(dirfd(folder), name, &status, 0) != 0) {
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

// Names are handed from the directory read to the threads that work on them in batches of
// this many; from the second full batch on, each one brings another thread, up to the most.
constexpr std::size_t batchNames = 2048;
constexpr unsigned mostThreads = 8;

// A growable array of plain values in pages of its own, which grows without copying
// (mremap) and gives its memory back to the system when it goes, so that the lists of one
// read leave nothing behind in the heaps of the threads that made them.
template <typename T>
class MappedArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    MappedArray() = default;
    ~MappedArray() {
        if (data_ != nullptr) {
            ::munmap(data_, capacity_ * sizeof(T));
        }
    }
    MappedArray(MappedArray&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)),
          size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0)) {}
    MappedArray(const MappedArray&) = delete;
    MappedArray& operator=(const MappedArray&) = delete;
    MappedArray& operator=(MappedArray&& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
        return *this;
    }

    void append(const T* values, std::size_t count) {
        if (count == 0) {
            return;  // an empty array has no memory to copy into
        }
        if (size_ + count > capacity_) {
            grow(size_ + count);
        }
        std::memcpy(data_ + size_, values, count * sizeof(T));
        size_ += count;
    }
    void push_back(const T& value) { append(&value, 1); }

    // Room for count values, without changing the size.
    T* roomFor(std::size_t count) {
        if (count > capacity_) {
            grow(count);
        }
        return data_;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* data() const { return data_; }
    const T& operator[](std::size_t index) const { return data_[index]; }

private:
    void grow(std::size_t needed) {
        const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        std::size_t bytes = std::max(capacity_ * sizeof(T) * 2, std::size_t{64} * 1024);
        bytes = std::max(bytes, needed * sizeof(T));
        bytes = (bytes + page - 1) / page * page;
        void* grown =
            data_ == nullptr
                ? ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                : ::mremap(data_, capacity_ * sizeof(T), bytes, MREMAP_MAYMOVE);
        if (grown == MAP_FAILED) {
            throw std::bad_alloc();
        }
        data_ = static_cast<T*>(grown);
        capacity_ = bytes / sizeof(T);
    }

    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// Names that readdir gave and that may be listed, each with its entry type, in one block of
// bytes: [type] name NUL, one after the other.
struct Batch {
    MappedArray<char> bytes;
    std::size_t names = 0;

    void add(std::string_view name, unsigned char type) {
        const char typeByte = static_cast<char>(type);
        bytes.append(&typeByte, 1);
        bytes.append(name.data(), name.size() + 1);  // with the NUL that readdir gave
        ++names;
    }
};

// A name that stays in the list, in sixteen bytes. Its sort key's first eight bytes are in
// the entry, so that most comparisons need nothing else; the rest of the key, then the name,
// are in the share's bytes. No key has a zero byte, so a short key padded with zeros keeps
// its place.
struct SortEntry {
    std::uint64_t keyHead;  // big-endian
    std::uint32_t restStart;
    std::uint16_t restLength;
    std::uint8_t nameLength;
};

constexpr std::size_t keyHeadBytes = sizeof(SortEntry::keyHead);

// The names that one thread kept, with their keys, in sorted runs: each batch's names are
// sorted as soon as they are in, so that when the folder is read each thread has only its
// runs to merge.
struct Share {
    struct Run {
        std::size_t begin;
        std::size_t end;
        std::size_t size() const { return end - begin; }
    };

    MappedArray<char> bytes;
    MappedArray<SortEntry> entries;
    std::vector<Run> runs;
    MappedArray<SortEntry> scratch;

    std::string_view rest(const SortEntry& entry) const {
        return {bytes.data() + entry.restStart, entry.restLength};
    }
    std::string_view name(const SortEntry& entry) const {
        return {bytes.data() + entry.restStart + entry.restLength, entry.nameLength};
    }

    // The entries from begin on are a batch's: sorted into a run of their own.
    void sortRunFrom(std::size_t begin);
    // All the runs into one.
    void mergeRuns();
};

// The natural order: by the sort keys, and where they are equal by the names' bytes.
bool naturalBefore(const Share& left, const SortEntry& l, const Share& right, const SortEntry& r) {
    if (l.keyHead != r.keyHead) {
        return l.keyHead < r.keyHead;
    }
    if (const int order = left.rest(l).compare(right.rest(r)); order != 0) {
        return order < 0;
    }
    return left.name(l) < right.name(r);
}

void Share::sortRunFrom(std::size_t begin) {
    if (begin == entries.size()) {
        return;
    }
    std::sort(entries.begin() + begin, entries.end(),
              [this](const SortEntry& l, const SortEntry& r) {
                  return naturalBefore(*this, l, *this, r);
              });
    runs.push_back({begin, entries.size()});
}

// Merges neighbouring runs pass after pass. The first run of each pair goes aside; merging it
// with the second into their place never writes over an entry of the second that is still
// to be read.
void Share::mergeRuns() {
    const auto before = [this](const SortEntry& l, const SortEntry& r) {
        return naturalBefore(*this, l, *this, r);
    };
    while (runs.size() >= 2) {
        std::vector<Run> merged;
        for (std::size_t i = 0; i < runs.size(); i += 2) {
            if (i + 1 == runs.size()) {
                merged.push_back(runs[i]);
                break;
            }
            const Run first = runs[i];
            const Run second = runs[i + 1];
            SortEntry* aside = scratch.roomFor(first.size());
            SortEntry* data = entries.begin();
            std::memcpy(aside, data + first.begin, first.size() * sizeof(SortEntry));
            std::merge(aside, aside + first.size(), data + second.begin, data + second.end,
                       data + first.begin, before);
            merged.push_back({first.begin, second.end});
        }
        runs = std::move(merged);
    }
    scratch = MappedArray<SortEntry>{};
}

std::uint64_t keyHeadOf(std::string_view key) {
    std::uint64_t head = 0;
    for (std::size_t i = 0; i < keyHeadBytes; ++i) {
        head = (head << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
    }
    return head;
}

// The directory read on the calling thread and the work on its names on helper threads at
// the same time: each batch of names, once read, is taken by the next free thread, which
// matches the pattern, asks what a link is, reads the hidden attribute (the one system call
// per name that cannot be skipped) and makes the sort key of each name that stays.
class ListingWork {
public:
    ListingWork(DIR* folder, const FilePattern& pattern, const HiddenAttributeCheck* hiddenCheck,
                bool spread)
        : folder_(folder), pattern_(pattern), hiddenCheck_(hiddenCheck), spread_(spread) {}

    ~ListingWork() { finishReading(); }

    // On the calling thread; false when the folder could not be read to its end. With
    // subfolders, the same read also gathers the folder list's names (no dot-names).
    bool read(bool showHidden, std::vector<std::string>* subfolders = nullptr) {
        while (true) {
            errno = 0;
            const dirent* entry = readdir(folder_);
            if (entry == nullptr) {
                break;
            }
            const std::string_view name = entry->d_name;
            if (isSelfOrParent(name)) {
                continue;
            }
            unsigned char type = entry->d_type;
            if (subfolders != nullptr && !isDotName(name) && type != DT_REG) {
                // What a link is, asked once for both lists.
                const EntryKind kind = kindOf(folder_, type, entry->d_name);
                if (kind == EntryKind::folder) {
                    subfolders->emplace_back(name);
                }
                type = kind == EntryKind::file ? DT_REG : DT_DIR;
            }
            if (type == DT_DIR || (!showHidden && isDotName(name))) {
                continue;
            }
            if (type != DT_REG && type != DT_LNK && type != DT_UNKNOWN) {
                continue;
            }
            readBatch_.add(name, type);
            if (readBatch_.names == batchNames) {
                hand(std::exchange(readBatch_, Batch{}));
            }
        }
        const bool complete = errno == 0;
        if (readBatch_.names > 0) {
            hand(std::move(readBatch_));
        }
        finishReading();
        return complete;
    }

    // Once read: the names in natural order.
    std::vector<std::string> sortedNames() {
        std::erase_if(shares_, [](const Share& share) { return share.entries.empty(); });
        onThreads(shares_.size(), [&](std::size_t s) { shares_[s].mergeRuns(); });
        return merged();
    }

private:
    void hand(Batch batch) {
        const bool full = batch.names == batchNames;
        {
            const std::lock_guard lock(mutex_);
            batches_.push_back(std::move(batch));
        }
        ready_.notify_one();
        // Only this thread adds batches, so it may count them without the lock.
        if (spread_ && full && batches_.size() >= 2 && helpers_.size() + 1 < threadLimit()) {
            shares_.emplace_back();
            Share& share = shares_.back();
            helpers_.emplace_back([this, &share] { takeBatches(share); });
        }
        // Names that wait hold memory: with more than two batches waiting for each thread,
        // the reading thread works on one before it reads on.
        std::size_t waiting = 0;
        {
            const std::lock_guard lock(mutex_);
            waiting = batches_.size() - taken_;
        }
        if (waiting > 2 * (helpers_.size() + 1)) {
            takeOneBatch(readerShare());
        }
    }

    Share& readerShare() {
        if (readerShare_ == nullptr) {
            readerShare_ = &shares_.emplace_back();
        }
        return *readerShare_;
    }

    static std::size_t threadLimit() {
        return std::min(mostThreads, std::max(1u, std::thread::hardware_concurrency()));
    }

    // The calling thread joins the helpers once the folder is read.
    void finishReading() {
        if (finished_) {
            return;
        }
        {
            const std::lock_guard lock(mutex_);
            closed_ = true;
        }
        ready_.notify_all();
        takeBatches(readerShare());
        helpers_.clear();  // joins them
        finished_ = true;
    }

    // Until the folder is read and no batch is left.
    void takeBatches(Share& share) {
        while (true) {
            std::size_t index = 0;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [&] { return taken_ < batches_.size() || closed_; });
                if (taken_ == batches_.size()) {
                    return;
                }
                index = taken_++;
            }
            workOn(index, share);
        }
    }

    // One batch if one waits, at once.
    void takeOneBatch(Share& share) {
        std::size_t index = 0;
        {
            const std::lock_guard lock(mutex_);
            if (taken_ == batches_.size()) {
                return;
            }
            index = taken_++;
        }
        workOn(index, share);
    }

    void workOn(std::size_t index, Share& share) {
        work(batches_[index], share);
        // Its names are in the share now.
        const std::lock_guard lock(mutex_);
        batches_[index] = Batch{};
    }

    void work(const Batch& batch, Share& share) const {
        std::string name;
        std::string key;
        const std::size_t firstEntry = share.entries.size();
        std::size_t position = 0;
        for (std::size_t n = 0; n < batch.names; ++n) {
            const auto type = static_cast<unsigned char>(batch.bytes[position]);
            const char* text = batch.bytes.data() + position + 1;
            const std::string_view candidate(text);
            position += candidate.size() + 2;
            if (!pattern_.matches(candidate) || kindOf(folder_, type, text) != EntryKind::file) {
                continue;
            }
            if (hiddenCheck_ != nullptr) {
                name.assign(candidate);
                if (hiddenCheck_->isHidden(name)) {
                    continue;
                }
            }
            key.clear();
            appendNaturalSortKey(candidate, key);
            const std::string_view rest =
                std::string_view(key).substr(std::min(key.size(), keyHeadBytes));
            share.entries.push_back({keyHeadOf(key), static_cast<std::uint32_t>(share.bytes.size()),
                                     static_cast<std::uint16_t>(rest.size()),
                                     static_cast<std::uint8_t>(candidate.size())});
            share.bytes.append(rest.data(), rest.size());
            share.bytes.append(candidate.data(), candidate.size());
        }
        share.sortRunFrom(firstEntry);
    }

    template <typename Work>
    static void onThreads(std::size_t count, const Work& work) {
        std::vector<std::jthread> helpers;
        for (std::size_t t = 1; t < count; ++t) {
            helpers.emplace_back([&work, t] { work(t); });
        }
        if (count > 0) {
            work(0);
        }
    }

    // The sorted shares merged into one list, cut into parts at keys sampled from all of
    // them, each part merged on a thread of its own.
    std::vector<std::string> merged() const {
        const std::size_t count = shares_.size();
        struct Sample {
            const Share* share;
            const SortEntry* entry;
        };
        std::vector<Sample> samples;
        for (const Share& share : shares_) {
            for (std::size_t k = 1; k < count; ++k) {
                samples.push_back({&share, &share.entries[share.entries.size() * k / count]});
            }
        }
        std::sort(samples.begin(), samples.end(), [&](const Sample& l, const Sample& r) {
            return naturalBefore(*l.share, *l.entry, *r.share, *r.entry);
        });
        // cuts[p][s]: where part p begins in share s.
        std::vector<std::vector<std::size_t>> cuts(count + 1, std::vector<std::size_t>(count));
        for (std::size_t s = 0; s < count; ++s) {
            cuts[count][s] = shares_[s].entries.size();
        }
        for (std::size_t p = 1; p < count; ++p) {
            const Sample& cut = samples[samples.size() * p / count];
            for (std::size_t s = 0; s < count; ++s) {
                const auto& entries = shares_[s].entries;
                const auto at =
                    std::lower_bound(entries.data(), entries.data() + entries.size(), *cut.entry,
                                     [&](const SortEntry& e, const SortEntry& c) {
                                         return naturalBefore(shares_[s], e, *cut.share, c);
                                     });
                cuts[p][s] = static_cast<std::size_t>(at - entries.data());
            }
        }
        std::vector<std::size_t> firstOut(count + 1, 0);
        for (std::size_t p = 0; p < count; ++p) {
            firstOut[p + 1] = firstOut[p];
            for (std::size_t s = 0; s < count; ++s) {
                firstOut[p + 1] += cuts[p + 1][s] - cuts[p][s];
            }
        }
        std::vector<std::string> names(firstOut[count]);
        onThreads(count, [&](std::size_t p) {
            std::vector<std::size_t> next = cuts[p];
            const std::vector<std::size_t>& end = cuts[p + 1];
            for (std::size_t out = firstOut[p]; out < firstOut[p + 1]; ++out) {
                std::size_t best = count;
                for (std::size_t s = 0; s < count; ++s) {
                    if (next[s] < end[s] &&
                        (best == count ||
                         naturalBefore(shares_[s], shares_[s].entries[next[s]], shares_[best],
                                       shares_[best].entries[next[best]]))) {
                        best = s;
                    }
                }
                const Share& from = shares_[best];
                names[out] = from.name(from.entries[next[best]++]);
                if (next[best] < end[best]) {
                    // Its name is wanted soon; the names lie in the order they were read.
                    __builtin_prefetch(from.name(from.entries[next[best]]).data());
                }
            }
        });
        return names;
    }

    DIR* folder_;
    const FilePattern& pattern_;
    const HiddenAttributeCheck* hiddenCheck_;
    const bool spread_;

    Batch readBatch_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Batch> batches_;  // grows at its end only: a taken batch stays where it is
    std::size_t taken_ = 0;
    bool closed_ = false;
    bool finished_ = false;
    std::deque<Share> shares_;      // one per thread that took batches
    Share* readerShare_ = nullptr;  // the calling thread's, once it took a batch
    std::vector<std::jthread> helpers_;
};

void sortNaturally(std::vector<std::string>& names) {
    std::sort(names.begin(), names.end(), [](const std::string& left, const std::string& right) {
        return naturalLess(left, right);
    });
}

}  // namespace

namespace {

// Opens the folder for reading (a link at the path is followed), with which folder it is.
ListedFolder openForListing(const std::filesystem::path& folder, FolderIdentity* identity) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat status {};
    if (identity != nullptr && fstat(fd, &status) != 0) {
        ::close(fd);
        return nullptr;
    }
    ListedFolder open(fdopendir(fd));
    if (!open) {
        ::close(fd);
        return nullptr;
    }
    if (identity != nullptr) {
        *identity = folderIdentityOf(status);
    }
    return open;
}

// The matching files of the open folder, and its subfolders too where asked.
std::optional<std::vector<std::string>> listOpenFolder(DIR* open,
                                                       const std::filesystem::path& folder,
                                                       const FilePattern& pattern, bool showHidden,
                                                       FileSystem& fileSystem,
                                                       std::vector<std::string>* subfolders) {
    const std::unique_ptr<HiddenAttributeCheck> hiddenCheck =
        showHidden ? nullptr : fileSystem.hiddenCheckFor(folder);
    const bool spread = hiddenCheck == nullptr || hiddenCheck->concurrent();
    ListingWork work(open, pattern, hiddenCheck.get(), spread);
    if (!work.read(showHidden, subfolders)) {
        return std::nullopt;
    }
    return work.sortedNames();
}

}  // namespace

std::vector<std::string> listMatchingFiles(const std::filesystem::path& folder,
                                           const FilePattern& pattern, bool showHidden,
                                           FileSystem& fileSystem) {
    const ListedFolder open = openForListing(folder, nullptr);
    if (!open) {
        return {};
    }
    return listOpenFolder(open.get(), folder, pattern, showHidden, fileSystem, nullptr)
        .value_or(std::vector<std::string>{});
}

FolderAndFiles listFolderAndFiles(const std::filesystem::path& folder, const FilePattern& pattern,
                                  bool showHidden, FileSystem& fileSystem) {
    FolderAndFiles result;
    FolderListing listing;
    const ListedFolder open = openForListing(folder, &listing.identity);
    if (!open) {
        return result;
    }
    std::optional<std::vector<std::string>> files =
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
        [&](DIR* open, const dirent& entry) {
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
