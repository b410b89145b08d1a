#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory_resource>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "selection/name_list.h"

namespace bastrel {

// A growable array of plain values in memory from a resource, grown by copying its bytes at
// once: what a share appends a name at a time.
template <typename T>
class PlainArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    explicit PlainArray(std::pmr::memory_resource* memory) : memory_(memory) {}
    ~PlainArray() { release(); }
    PlainArray(const PlainArray&) = delete;
    PlainArray& operator=(const PlainArray&) = delete;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    T& operator[](std::size_t index) { return data_[index]; }
    const T& operator[](std::size_t index) const { return data_[index]; }

    void push_back(const T& value) {
        if (size_ == capacity_) {
            grow(size_ + 1);
        }
        data_[size_++] = value;
    }
    void append(const T* values, std::size_t count) {
        if (size_ + count > capacity_) {
            grow(size_ + count);
        }
        if (count > 0) {
            std::memcpy(data_ + size_, values, count * sizeof(T));
        }
        size_ += count;
    }
    void clear() { size_ = 0; }
    void assign(const T* first, const T* last) {
        size_ = 0;
        append(first, static_cast<std::size_t>(last - first));
    }
    // Gives its memory back.
    void release() {
        if (data_ != nullptr) {
            memory_->deallocate(data_, capacity_ * sizeof(T), alignof(T));
        }
        data_ = nullptr;
        size_ = 0;
        capacity_ = 0;
    }

private:
    void grow(std::size_t needed) {
        const std::size_t capacity =
            std::max({needed, capacity_ * 2, std::max<std::size_t>(1, 4096 / sizeof(T))});
        T* grown = static_cast<T*>(memory_->allocate(capacity * sizeof(T), alignof(T)));
        if (size_ > 0) {
            std::memcpy(grown, data_, size_ * sizeof(T));
        }
        if (data_ != nullptr) {
            memory_->deallocate(data_, capacity_ * sizeof(T), alignof(T));
        }
        data_ = grown;
        capacity_ = capacity;
    }

    std::pmr::memory_resource* memory_;
    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// The names that one thread gathers for a sorted list, each with the head of its sort key,
// which is made once as the name comes in. The names of each batch are sorted into a run as
// soon as the batch ends, and runs of about one size are merged as they come, so that once
// every name is in, little is left to do. Memory comes from the resource.
class NaturalSortShare {
public:
    explicit NaturalSortShare(std::pmr::memory_resource* memory = std::pmr::get_default_resource());

    // A name of at most 65535 bytes.
    void add(std::string_view name);
    // The names added since the last batch ended become a sorted run.
    void endBatch();
    // Every run merged into one, the memory that merging used gone, and the names' lengths
    // added up in their order.
    void finish();

    std::size_t size() const { return entries_.size(); }
    // Whether finish() has nothing left to do.
    bool finished() const {
        return runs_.size() <= 1 && batchBegin_ == entries_.size() &&
               bytesBefore_.size() == entries_.size() + 1;
    }
    // Once finished: how many bytes the names of the entries from begin to end take.
    std::size_t nameBytes(std::size_t begin, std::size_t end) const {
        return bytesBefore_[end] - bytesBefore_[begin];
    }

    // A name in sixteen bytes: the head of its sort key, then where its bytes are.
    struct Entry {
        std::uint64_t high;
        std::uint32_t low;
        std::uint32_t name;  // offset in bytes_ of the name's length (two bytes), then its bytes
    };

    const PlainArray<Entry>& entries() const { return entries_; }
    // Where the entry's name is kept, for a prefetch.
    const char* nameRecord(const Entry& entry) const { return bytes_.data() + entry.name; }
    std::string_view name(const Entry& entry) const {
        const char* record = nameRecord(entry);
        const std::size_t length = static_cast<unsigned char>(record[0]) |
                                   static_cast<std::size_t>(static_cast<unsigned char>(record[1]))
                                       << 8;
        return {record + 2, length};
    }

private:
    struct Run {
        std::size_t begin;
        std::size_t end;
        std::size_t size() const { return end - begin; }
    };

    void mergeLastTwoRuns();

    PlainArray<char> bytes_;
    PlainArray<Entry> entries_;
    std::vector<Run> runs_;
    PlainArray<Entry> scratch_;
    PlainArray<std::uint32_t> bytesBefore_;  // of the entries before each, once finished
    std::size_t batchBegin_ = 0;
};

// Natural order between names of two shares: by their key heads, and where these are equal,
// by naturalCompare.
bool naturalBefore(const NaturalSortShare& leftShare, const NaturalSortShare::Entry& left,
                   const NaturalSortShare& rightShare, const NaturalSortShare::Entry& right);

// Calls work on up to `count` threads at once, the calling thread among them, and returns
// once every call that began has returned; a thread that comes after the calling thread's own
// call has returned makes none. The calls share their work out among themselves.
using ParallelRun = std::function<void(std::size_t count, const std::function<void()>& work)>;

// A ParallelRun on threads started for it.
void onNewThreads(std::size_t count, const std::function<void()>& work);

// The names of all the shares in natural order: each share finished on a thread of its own,
// then the shares merged, cut into parts at keys sampled from all of them, each part written
// into its place in the list by the next free thread of the run. The list's memory comes from
// the resource.
NameList sortedNames(const std::vector<NaturalSortShare*>& shares,
                     std::pmr::memory_resource* memory = std::pmr::new_delete_resource(),
                     const ParallelRun& run = onNewThreads);

}  // namespace bastrel
