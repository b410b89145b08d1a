#pragma once

#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

#include "selection/name_list.h"

namespace bastrel {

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
    // Every run merged into one; the memory that merging used goes.
    void finish();

    std::size_t size() const { return entries_.size(); }

    // A name in sixteen bytes: the head of its sort key, then where its bytes are.
    struct Entry {
        std::uint64_t high;
        std::uint32_t low;
        std::uint32_t name;  // offset in bytes_ of the name's length (two bytes), then its bytes
    };

    const std::pmr::vector<Entry>& entries() const { return entries_; }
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

    std::pmr::vector<char> bytes_;
    std::pmr::vector<Entry> entries_;
    std::pmr::vector<Run> runs_;
    std::pmr::vector<Entry> scratch_;
    std::size_t batchBegin_ = 0;
};

// Natural order between names of two shares: by their key heads, and where these are equal,
// by naturalCompare.
bool naturalBefore(const NaturalSortShare& leftShare, const NaturalSortShare::Entry& left,
                   const NaturalSortShare& rightShare, const NaturalSortShare::Entry& right);

// The names of all the shares in natural order: each share finished on a thread of its own,
// then the shares merged, cut into parts at keys sampled from all of them, each part written
// into its place in the list by a thread of its own. The list's memory comes from the
// resource.
NameList sortedNames(const std::vector<NaturalSortShare*>& shares,
                     std::pmr::memory_resource* memory = std::pmr::new_delete_resource());

}  // namespace bastrel
