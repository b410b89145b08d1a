#include "bench/listing_floor.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace bastrel::bench {

namespace {

// getxattrat() (Linux 6.13) has no C library wrapper; its number is the same on every
// architecture.
constexpr long getxattratNumber = 464;

struct XattrArguments {
    std::uint64_t value;
    std::uint32_t size;
    std::uint32_t flags;
};

struct LinuxDirent64 {
    std::uint64_t inode;
    std::int64_t offset;
    unsigned short length;
    unsigned char type;
    char name[1];
};

constexpr std::size_t blockBytes = 64 * 1024;

struct Block {
    std::unique_ptr<char[]> bytes{new char[blockBytes]};
    std::size_t size = 0;
};

bool endsWithCaseless(std::string_view name, std::string_view suffix) {
    return name.size() >= suffix.size() && ::strncasecmp(name.data() + name.size() - suffix.size(),
                                                         suffix.data(), suffix.size()) == 0;
}

class FloorWork {
public:
    FloorWork(int folder, std::string_view suffix) : folder_(folder), suffix_(suffix) {}

    // On the calling thread: false when the folder could not be read to its end.
    bool read(int threads) {
        std::vector<std::jthread> helpers;
        for (int t = 0; t < threads; ++t) {
            helpers.emplace_back([this] { takeBlocks(); });
        }
        bool complete = true;
        while (true) {
            Block block;
            const long got = ::syscall(SYS_getdents64, folder_, block.bytes.get(), blockBytes);
            if (got <= 0) {
                complete = got == 0;
                break;
            }
            block.size = static_cast<std::size_t>(got);
            {
                const std::lock_guard lock(mutex_);
                blocks_.push_back(std::move(block));
            }
            ready_.notify_one();
        }
        {
            const std::lock_guard lock(mutex_);
            closed_ = true;
        }
        ready_.notify_all();
        takeBlocks();
        return complete;
    }

    std::int64_t listed() const { return listed_; }

private:
    void takeBlocks() {
        std::int64_t listed = 0;
        while (true) {
            Block block;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [&] { return !blocks_.empty() || closed_; });
                if (blocks_.empty()) {
                    break;
                }
                block = std::move(blocks_.front());
                blocks_.pop_front();
            }
            listed += work(block);
        }
        const std::lock_guard lock(mutex_);
        listed_ += listed;
    }

    std::int64_t work(const Block& block) const {
        std::int64_t listed = 0;
        std::array<char, 256> value{};
        for (std::size_t at = 0; at < block.size;) {
            const auto* entry = reinterpret_cast<const LinuxDirent64*>(block.bytes.get() + at);
            at += entry->length;
            const std::string_view name = entry->name;
            if (entry->type != DT_REG || name.starts_with('.') ||
                !endsWithCaseless(name, suffix_)) {
                continue;
            }
            XattrArguments arguments{reinterpret_cast<std::uintptr_t>(value.data()),
                                     static_cast<std::uint32_t>(value.size() - 1), 0};
            const long size = ::syscall(getxattratNumber, folder_, entry->name, AT_SYMLINK_NOFOLLOW,
                                        "user.DOSATTRIB", &arguments, sizeof arguments);
            bool hidden = false;
            if (size > 0) {
                value[static_cast<std::size_t>(size)] = '\0';
                hidden = (std::strtoul(value.data(), nullptr, 16) & 2) != 0;
            }
            listed += hidden ? 0 : 1;
        }
        return listed;
    }

    const int folder_;
    const std::string_view suffix_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Block> blocks_;
    bool closed_ = false;
    std::int64_t listed_ = 0;
};

}  // namespace

std::int64_t overlappedListingFloor(const std::filesystem::path& folder, std::string_view suffix,
                                    int threads) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    FloorWork work(fd, suffix);
    const bool complete = work.read(threads);
    ::close(fd);
    return complete ? work.listed() : -1;
}

}  // namespace bastrel::bench
