#pragma once

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "rename/rename_window.h"
#include "tests/support/scripted_boxes.h"

namespace bastrel::testing {

// A window whose values a test sets and whose outputs it records.
class ScriptedWindow : public RenameWindow {
public:
    ScriptedBoxes boxes;

    std::string prefix = "pix";
    std::string startNumber = "0";
    std::string extension = ".jpg";
    std::array<CheckValue, 3> checks{CheckValue::clear, CheckValue::clear, CheckValue::clear};
    std::filesystem::path folder = "/photos";
    FolderIdentity folderIdentity;  // as the folder list took it when it opened the folder
    std::vector<std::string> entries;

    std::vector<std::string> progress;
    int refreshes = 0;
    int valuesRead = 0;  // reads of the fields, boxes, folder and list
    bool stop = false;
    std::function<void()> onYield;

    MessageAnswer messageBox(std::string_view prompt, std::string_view title,
                             MessageStyle style) override {
        return boxes.messageBox(prompt, title, style);
    }
    std::string prefixText() override { return ++valuesRead, prefix; }
    std::string startNumberText() override { return ++valuesRead, startNumber; }
    std::string extensionText() override { return ++valuesRead, extension; }
    CheckValue checkValue(AttributeBox box) override {
        return ++valuesRead, checks.at(static_cast<std::size_t>(box));
    }
    const ChosenFolder& chosenFolder() override {
        ++valuesRead;
        shownFolder_ = {folder, folderIdentity};
        return shownFolder_;
    }
    std::int64_t entryCount() override {
        ++valuesRead;
        return static_cast<std::int64_t>(entries.size());
    }
    std::string entryAt(std::int64_t position) override {
        ++valuesRead;
        if (position < 0 || position >= static_cast<std::int64_t>(entries.size())) {
            return {};
        }
        return entries[static_cast<std::size_t>(position)];
    }
    void showProgress(const std::string& text) override { progress.push_back(text); }
    // Handled something when there was a hook to run.
    bool yield() override {
        if (onYield) {
            onYield();
            return true;
        }
        return false;
    }
    bool stopRequested() override { return stop; }
    void refreshFileList() override { ++refreshes; }

private:
    ChosenFolder shownFolder_;
};

}  // namespace bastrel::testing
