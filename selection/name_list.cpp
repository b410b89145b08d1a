#include "selection/name_list.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

namespace bastrel {

namespace {

template <typename Names>
NameList listOf(const Names& names) {
    std::size_t bytes = 0;
    for (const auto& name : names) {
        bytes += std::string_view(name).size();
    }
    NameList list = NameList::withRoomFor(names.size(), bytes);
    std::size_t at = 0;
    std::size_t index = 0;
    for (const auto& name : names) {
        const std::string_view text(name);
        std::memcpy(list.writableBytes() + at, text.data(), text.size());
        list.writableStarts()[index++] = static_cast<std::uint32_t>(at);
        at += text.size();
    }
    return list;
}

}  // namespace

NameList::NameList(const std::vector<std::string>& names) : NameList(listOf(names)) {}

NameList::NameList(std::initializer_list<std::string_view> names) : NameList(listOf(names)) {}

NameList::~NameList() {
    release();
}

void NameList::release() {
    if (block_ != nullptr) {
        memory_->deallocate(block_, blockSize_, alignof(std::uint32_t));
    }
    memory_ = nullptr;
    block_ = nullptr;
    blockSize_ = 0;
    count_ = 0;
    starts_ = nullptr;
    bytes_ = nullptr;
}

NameList::NameList(NameList&& other) noexcept {
    *this = std::move(other);
}

NameList& NameList::operator=(NameList&& other) noexcept {
    if (this != &other) {
        release();
        memory_ = std::exchange(other.memory_, nullptr);
        block_ = std::exchange(other.block_, nullptr);
        blockSize_ = std::exchange(other.blockSize_, 0);
        count_ = std::exchange(other.count_, 0);
        starts_ = std::exchange(other.starts_, nullptr);
        bytes_ = std::exchange(other.bytes_, nullptr);
    }
    return *this;
}

NameList::NameList(const NameList& other) {
    *this = other;
}

NameList& NameList::operator=(const NameList& other) {
    if (this == &other) {
        return *this;
    }
    if (other.count_ == 0) {
        *this = NameList();
        return *this;
    }
    const std::size_t bytes = other.starts_[other.count_];
    NameList copy = withRoomFor(other.count_, bytes);
    std::memcpy(copy.bytes_, other.bytes_, bytes);
    std::memcpy(copy.starts_, other.starts_, (other.count_ + 1) * sizeof(std::uint32_t));
    *this = std::move(copy);
    return *this;
}

NameList NameList::withRoomFor(std::size_t count, std::size_t bytes,
                               std::pmr::memory_resource* memory) {
    if (bytes > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("the names of the list take more than 4 GiB");
    }
    NameList list;
    if (count == 0) {
        return list;
    }
    // Not written here: its pages come as its makers write it.
    const std::size_t startsSize = (count + 1) * sizeof(std::uint32_t);
    list.blockSize_ = startsSize + bytes;
    list.block_ = memory->allocate(list.blockSize_, alignof(std::uint32_t));
    list.memory_ = memory;
    list.count_ = count;
    list.starts_ = static_cast<std::uint32_t*>(list.block_);
    list.bytes_ = static_cast<char*>(list.block_) + startsSize;
    list.starts_[count] = static_cast<std::uint32_t>(bytes);
    return list;
}

std::vector<std::string> NameList::toStrings() const {
    return {begin(), end()};
}

bool operator==(const NameList& left, const NameList& right) {
    return std::equal(left.begin(), left.end(), right.begin(), right.end());
}

bool operator==(const NameList& left, const std::vector<std::string>& right) {
    return std::equal(left.begin(), left.end(), right.begin(), right.end(),
                      [](std::string_view l, const std::string& r) { return l == r; });
}

}  // namespace bastrel
