#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "rename/rename_run.h"
#include "rename/rename_window.h"

// What the Linux and the Windows benchmarks both give a rename run that goes through the
// core alone, and the boxes of the real windows; both toolchains build it.
namespace bastrel::bench {

// Message boxes that answer OK at once and count what they were shown.
class AnsweringMessages : public MessageBoxes {
public:
    int shown = 0;
    MessageAnswer messageBox(std::string_view, std::string_view, MessageStyle) override {
        ++shown;
        return MessageAnswer::ok;
    }
};

// The values a rename run reads, given directly: no screen, every box answered OK, the
// file calls made in place.
class ListedRunWindow : public RenameWindow {
public:
    ListedRunWindow(ChosenFolder chosen, const std::vector<std::string>& names, std::string prefix,
                    bool readOnlyAndHidden)
        : chosen_(std::move(chosen)),
          names_(names),
          prefix_(std::move(prefix)),
          readOnlyAndHidden_(readOnlyAndHidden) {}

    std::function<void(std::int64_t)> onEntry;  // before the run reads an entry

    int boxesShown() const { return boxes_.shown; }

    MessageAnswer messageBox(std::string_view prompt, std::string_view title,
                             MessageStyle style) override {
        return boxes_.messageBox(prompt, title, style);
    }
    std::string prefixText() override { return prefix_; }
    std::string startNumberText() override { return "0"; }
    std::string extensionText() override { return ".jpg"; }
    CheckValue checkValue(AttributeBox box) override {
        const bool ticked =
            readOnlyAndHidden_ && (box == AttributeBox::readOnly || box == AttributeBox::hidden);
        return ticked ? CheckValue::ticked : CheckValue::clear;
    }
    const ChosenFolder& chosenFolder() override { return chosen_; }
    std::int64_t entryCount() override { return static_cast<std::int64_t>(names_.size()); }
    std::string entryAt(std::int64_t position) override {
        if (onEntry) {
            onEntry(position);
        }
        return names_[static_cast<std::size_t>(position)];
    }
    void showProgress(const std::string&) override {}
    bool yield() override { return false; }
    bool stopRequested() override { return false; }
    void refreshFileList() override {}

private:
    AnsweringMessages boxes_;
    ChosenFolder chosen_;
    const std::vector<std::string>& names_;
    std::string prefix_;
    bool readOnlyAndHidden_;
};

// Runs the rename; empty when it completed with every file renamed, with its attributes, and
// no box but the confirmation shown.
inline std::string runToTheEnd(ListedRunWindow& window, FileSystem& fileSystem) {
    const RenameOutcome outcome = runRename(window, fileSystem);
    if (outcome.ending != RenameOutcome::Ending::completed) {
        return "the run did not complete";
    }
    if (!outcome.failures.empty() || !outcome.attributeFailures.empty() ||
        window.boxesShown() != 1) {
        return std::to_string(outcome.failures.size() + outcome.attributeFailures.size()) +
               " files were not renamed or did not get their attributes";
    }
    return {};
}

}  // namespace bastrel::bench
