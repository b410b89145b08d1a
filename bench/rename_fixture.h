#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace bastrel::bench {

// The folders of the rename runs of one size: before each round every contender gets a
// fresh folder of n empty files a0.jpg, a1.jpg, ... without stored attributes, made untimed
// (the folders side by side, one thread each, then written out to the disk, so that no run
// pays for the journal of making them) and removed after the round. Every run thus meets
// its folder as a user's run does: made once and never renamed in before. Each run renames
// its files to b0.jpg, b1.jpg, ...
class FreshFolders {
public:
    FreshFolders(std::filesystem::path root, std::int64_t n);
    ~FreshFolders();
    FreshFolders(const FreshFolders&) = delete;
    FreshFolders& operator=(const FreshFolders&) = delete;

    std::int64_t size() const { return n_; }
    static constexpr const char* oldPrefix = "a";
    static constexpr const char* newPrefix = "b";
    // The names in list order, before and after the run.
    const std::vector<std::string>& oldNames() const { return oldNames_; }
    const std::vector<std::string>& newNames() const { return newNames_; }

    // Before a round: one fresh folder for each of the contenders.
    void make(const std::vector<std::string>& contenders);
    // After a round: every folder goes.
    void removeAll();

    const std::filesystem::path& folderOf(const std::string& contender) const;
    // After a run: an empty text when every file of the contender's folder bears its new name
    // and none its old one; otherwise what is wrong.
    std::string checkRenamed(const std::string& contender) const;

private:
    std::filesystem::path root_;
    std::int64_t n_;
    std::vector<std::string> oldNames_;
    std::vector<std::string> newNames_;
    std::map<std::string, std::filesystem::path> folders_;
    int made_ = 0;
};

}  // namespace bastrel::bench
