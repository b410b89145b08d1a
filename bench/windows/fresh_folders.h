#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace bastrel::bench {

// The folders of the Windows rename runs of one size: in each round every contender gets a
// fresh folder of n empty files a0.jpg, a1.jpg, ..., one of those that bench/windows.sh made
// on the Linux side before the benchmark began (Wine makes a new name only after looking
// through the whole folder for it in every case, which would take minutes for each round).
// Every run thus meets its folder as a user's run does: made once and never renamed in
// before. Each run renames its files to b0.jpg, b1.jpg, ...
class WindowsFreshFolders {
public:
    WindowsFreshFolders(std::filesystem::path root, std::int64_t n);
    WindowsFreshFolders(const WindowsFreshFolders&) = delete;
    WindowsFreshFolders& operator=(const WindowsFreshFolders&) = delete;

    std::int64_t size() const { return n_; }
    static constexpr const char* newPrefix = "b";
    // The names in list order, before and after the run, and the folders' names alike.
    const std::vector<std::wstring>& oldNames() const { return oldNames_; }
    const std::vector<std::wstring>& newNames() const { return newNames_; }
    const std::vector<std::string>& oldUtf8Names() const { return oldUtf8Names_; }

    // Before a round: the next fresh folder for each of the contenders.
    void make(const std::vector<std::string>& contenders);

    const std::filesystem::path& folderOf(const std::string& contender) const;
    // An empty text when every file of the contender's folder bears its new name and none its
    // old one; otherwise what is wrong.
    std::string checkRenamed(const std::string& contender) const;

private:
    std::filesystem::path root_;
    std::int64_t n_;
    std::vector<std::wstring> oldNames_;
    std::vector<std::wstring> newNames_;
    std::vector<std::string> oldUtf8Names_;
    std::map<std::string, std::filesystem::path> folders_;
    int made_ = 0;
};

// The names of the folder's files, as FindFirstFileExW gives them.
std::vector<std::wstring> filesIn(const std::filesystem::path& folder);

// How many of the folder's files end in the suffix, as a reader that only counts them sees.
std::int64_t filesEndingIn(const std::filesystem::path& folder, const std::wstring& suffix);

}  // namespace bastrel::bench
