#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace bastrel::bench {

// The helper threads of the floor, as many as the folder reader may use beside the thread
// that reads the folder.
inline constexpr int floorHelperThreads = 8;

// The floor of a listing, the fastest way this machine reads what the file list must: the
// folder read with getdents64 on the calling thread, each block of entries handed as it comes
// to `threads` helper threads, which pick the names that the list would show (regular files
// by the entry type, no dot-names, the suffix without regard to case) and read each one's
// user.DOSATTRIB with getxattrat() through the folder's descriptor; the calling thread joins
// them once the folder is read. No name is copied, kept or sorted, no link is asked about.
// Gives the number of names not marked hidden, or -1 when the folder cannot be read.
std::int64_t overlappedListingFloor(const std::filesystem::path& folder, std::string_view suffix,
                                    int threads);

// The same reads one after the other on the calling thread.
inline std::int64_t oneThreadListingFloor(const std::filesystem::path& folder,
                                          std::string_view suffix) {
    return overlappedListingFloor(folder, suffix, 0);
}

}  // namespace bastrel::bench
