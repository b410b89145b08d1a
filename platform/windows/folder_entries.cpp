#include "platform/windows/folder_entries.h"

#include <windows.h>

#include <algorithm>

#include "platform/windows/folder_handle.h"
#include "platform/windows/long_paths.h"
#include "platform/windows/nt_files.h"
#include "platform/windows/wide_text.h"
#include "selection/natural_order.h"
#include "selection/natural_sort.h"

namespace bastrel {

namespace {

class Search {
public:
    explicit Search(const std::filesystem::path& folder)
        : handle_(::FindFirstFileExW((longFolderPrefix(folder) + L"*").c_str(), FindExInfoBasic,
                                     &found_, FindExSearchNameMatch, nullptr,
                                     FIND_FIRST_EX_LARGE_FETCH)) {
        error_ = handle_ == INVALID_HANDLE_VALUE ? ::GetLastError() : ERROR_SUCCESS;
    }
    ~Search() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            ::FindClose(handle_);
        }
    }
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;

    // A folder without a single entry (a drive's empty root) reads as well as any.
    bool opened() const {
        return handle_ != INVALID_HANDLE_VALUE || error_ == ERROR_FILE_NOT_FOUND;
    }

    // Calls visit(entry) for each entry but "." and ".."; false when reading fails.
    template <typename Visit>
    bool each(Visit&& visit) {
        if (handle_ == INVALID_HANDLE_VALUE) {
            return opened();
        }
        do {
            const std::wstring_view name = found_.cFileName;
            if (name != L"." && name != L"..") {
                visit(found_);
            }
        } while (::FindNextFileW(handle_, &found_));
        return ::GetLastError() == ERROR_NO_MORE_FILES;
    }

private:
    WIN32_FIND_DATAW found_{};
    HANDLE handle_;
    DWORD error_;
};

// The names are sorted in batches of this many as they come.
constexpr std::size_t batchNames = 2048;

bool isFolder(const WIN32_FIND_DATAW& entry) {
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool isHidden(const WIN32_FIND_DATAW& entry) {
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0;
}

void sortNaturally(std::vector<std::string>& names) {
    std::sort(names.begin(), names.end(), [](const std::string& left, const std::string& right) {
        return naturalLess(left, right);
    });
}

}  // namespace

// The folder opened and its entry "." asked for: a drive's root, which has none, answers
// too. A search of every name would do as well, but Wine reads the whole folder for it.
bool folderAnswers(const std::filesystem::path& folder) {
    FolderIdentity identity;
    std::error_code error;
    const OwnedHandle held =
        openFolderHandle(longFolderPath(folder), FolderHold::look, identity, error);
    return !error && nt::listingAnswers(held.get(), L".");
}

std::optional<FolderListing> listSubfolders(const std::filesystem::path& folder) {
    FolderListing listing;
    std::error_code error;
    const OwnedHandle held =
        openFolderHandle(longFolderPath(folder), FolderHold::pinned, listing.identity, error);
    if (error) {
        return std::nullopt;
    }
    Search search(folder);
    const bool read = search.each([&](const WIN32_FIND_DATAW& entry) {
        if (isFolder(entry) && !isHidden(entry)) {
            listing.subfolders.push_back(utf8FromWide(entry.cFileName));
        }
    });
    if (!read) {
        return std::nullopt;
    }
    sortNaturally(listing.subfolders);
    return listing;
}

NameList listMatchingFiles(const std::filesystem::path& folder, const FilePattern& pattern,
                           bool showHidden) {
    NaturalSortShare share;
    std::size_t inBatch = 0;
    Search search(folder);
    const bool read = search.each([&](const WIN32_FIND_DATAW& entry) {
        if (isFolder(entry) || (!showHidden && isHidden(entry))) {
            return;
        }
        const std::string name = utf8FromWide(entry.cFileName);
        if (!pattern.matches(name)) {
            return;
        }
        share.add(name);
        if (++inBatch == batchNames) {
            share.endBatch();
            inBatch = 0;
        }
    });
    if (!read) {
        return {};
    }
    return sortedNames({&share});
}

}  // namespace bastrel
