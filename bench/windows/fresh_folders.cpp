#include "bench/windows/fresh_folders.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>

namespace bastrel::bench {

namespace {

std::wstring inFolder(const std::filesystem::path& folder, const std::wstring& name) {
    return folder.native() + L"\\" + name;
}

// Calls each file of the folder as FindFirstFileExW lists it, with a large fetch.
template <typename Each>
bool eachFile(const std::filesystem::path& folder, Each each) {
    WIN32_FIND_DATAW entry{};
    const HANDLE search =
        ::FindFirstFileExW(inFolder(folder, L"*").c_str(), FindExInfoBasic, &entry,
                           FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
        return false;
    }
    do {
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            each(entry.cFileName);
        }
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
    return true;
}

}  // namespace

WindowsFreshFolders::WindowsFreshFolders(std::filesystem::path root, std::int64_t n)
    : root_(std::move(root)), n_(n) {
    for (std::int64_t i = 0; i < n; ++i) {
        // Written out whole: GCC 12 warns wrongly of an overlap in L"a" + number.
        wchar_t name[32];
        std::swprintf(name, 32, L"a%lld.jpg", static_cast<long long>(i));
        oldNames_.emplace_back(name);
        name[0] = L'b';
        newNames_.emplace_back(name);
        oldUtf8Names_.emplace_back(oldNames_.back().begin(), oldNames_.back().end());
    }
}

void WindowsFreshFolders::make(const std::vector<std::string>& contenders) {
    folders_.clear();
    for (const std::string& contender : contenders) {
        folders_[contender] =
            root_ / ("rename-" + std::to_string(n_) + "-" + std::to_string(made_++));
    }
}

const std::filesystem::path& WindowsFreshFolders::folderOf(const std::string& contender) const {
    return folders_.at(contender);
}

std::string WindowsFreshFolders::checkRenamed(const std::string& contender) const {
    std::vector<std::wstring> found = filesIn(folderOf(contender));
    std::vector<std::wstring> expected = newNames_;
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    return found == expected ? "" : "the folder does not hold exactly the new names";
}

std::vector<std::wstring> filesIn(const std::filesystem::path& folder) {
    std::vector<std::wstring> names;
    eachFile(folder, [&](const wchar_t* name) { names.emplace_back(name); });
    return names;
}

std::int64_t filesEndingIn(const std::filesystem::path& folder, const std::wstring& suffix) {
    std::int64_t count = 0;
    const bool read = eachFile(folder, [&](const wchar_t* name) {
        const std::size_t length = ::wcslen(name);
        count += length >= suffix.size() &&
                 ::_wcsicmp(name + length - suffix.size(), suffix.c_str()) == 0;
    });
    return read ? count : -1;
}

}  // namespace bastrel::bench
