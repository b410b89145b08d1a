#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "rename_window.h"

namespace bastrel::bench {

// The values a rename run reads, given directly: no screen, every box answered OK.
class ListedRunWindow : public RenameWindow {
public:
    ChosenFolder folder;
    std::vector<std::filesystem::path> const* entries = nullptr;
    std::string prefix;
    std::string startNumber = "0";
    std::string extension = ".jpg";
    std::string lastProgress;
    int boxesShown = 0;
    std::function<void(std::int64_t)> onEntry;  // before the run reads an entry

    MessageAnswer messageBox(std::string_view, std::string_view, MessageStyle) override {
        ++boxesShown;
        return MessageAnswer::ok;
    }
    std::string prefixText() override { return prefix; }
    std::string startNumberText() override { return startNumber; }
    std::string extensionText() override { return extension; }
    CheckValue checkValue(AttributeBox) override { return CheckValue::clear; }
    ChosenFolder chosenFolder() override { return folder; }
    std::int64_t entryCount() override { return static_cast<std::int64_t>(entries->size()); }
    std::string entryAt(std::int64_t position) override {
        if (onEntry) {
            onEntry(position);
        }
        return (*entries)[static_cast<std::size_t>(position)].native();
    }
    void showProgress(const std::string& text) override { lastProgress = text; }
    void yield() override {}
    bool stopRequested() override { return false; }
    void refreshFileList() override {}

    // The folder as the folder list opens it.
    void openFolder(const std::filesystem::path& path) {
        struct ::stat status {};
        ::stat(path.c_str(), &status);
        folder = {
            path,
            {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)}};
    }
};

}  // namespace bastrel::bench
