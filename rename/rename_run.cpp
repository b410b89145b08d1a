#include "rename_run.h"

#include <filesystem>
#include <limits>
#include <memory>
#include <string_view>

#include "number_text.h"
#include "rename_job.h"
#include "rename_report.h"
#include "runtime_error.h"

namespace bastrel {

namespace {

constexpr std::string_view confirmationPrompt = "Вы действительно хотите этого?";
constexpr std::string_view confirmationTitle = "Ответь!";
constexpr std::string_view errorTitle = "Обшибочка вышла";

class InvalidNameCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "bastrel.name"; }
    std::string message(int) const override { return "invalid name"; }
};

// One name inside the folder: not empty, not "." or "..", no separator and no NUL.
bool isSingleName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    for (const char c : name) {
        if (c == '\0' || c == '/' ||
            c == static_cast<char>(std::filesystem::path::preferred_separator)) {
            return false;
        }
    }
    return true;
}

std::int32_t nextNumber(std::int32_t number) {
    if (number == std::numeric_limits<std::int32_t>::max()) {
        throw overflowError();
    }
    return number + 1;
}

std::string progressText(std::int64_t handled, std::int64_t count) {
    return wholeNumberText(handled) + " из " + wholeNumberText(count);
}

// The folder that the folder list shows, opened once for as long as it stays the same
// and checked before each file.
class RunFolder {
public:
    explicit RunFolder(FileSystem& fileSystem) : fileSystem_(fileSystem) {}

    // Nothing, with the reason, when the folder at its path is not the one the folder
    // list opened.
    OpenFolder* forNextFile(const ChosenFolder& chosen, std::error_code& error) {
        if (open_ && open_->chosen() == chosen) {
            error = open_->check();
        } else {
            open_.reset();
            open_ = fileSystem_.openFolder(chosen, error);
        }
        return error ? nullptr : open_.get();
    }

private:
    FileSystem& fileSystem_;
    std::unique_ptr<OpenFolder> open_;
};

// Renames one entry. The attribute word goes only onto the file that now bears the new
// name; a file whose rename failed gets back the attributes it had.
void renameEntry(RenameWindow& window, RunFolder& runFolder, const RenameJob& job,
                 std::int64_t position, std::int32_t number, RenameOutcome& outcome) {
    const std::string oldName = window.entryAt(position);
    if (!isSingleName(oldName)) {
        return;  // the list has no such entry now
    }
    const std::string newName = job.prefix + wholeNumberText(number) + job.extension;
    if (!isSingleName(newName)) {
        outcome.failures.push_back({oldName, newName, invalidNameError()});
        return;
    }
    std::error_code folderError;
    OpenFolder* folder = runFolder.forNextFile(window.chosenFolder(), folderError);
    if (folder == nullptr) {
        outcome.failures.push_back({oldName, newName, folderError});
        return;
    }

    const std::unique_ptr<EntryAttributes> previous = folder->readAttributes(oldName);
    const AttributeWord previousWord = previous ? previous->word() : attribute::normal;
    folder->setAttributes(oldName, attribute::normal, previous.get());
    if (const std::error_code error = folder->moveNoReplace(oldName, newName); error) {
        const bool restored =
            !previous || !folder->setAttributes(oldName, previousWord, previous.get());
        outcome.failures.push_back({oldName, newName, error, restored});
        return;
    }
    if (const std::error_code error =
            folder->setAttributes(newName, job.attributes, previous.get())) {
        outcome.attributeFailures.push_back({oldName, newName, error});
    }
}

}  // namespace

std::error_code invalidNameError() {
    static const InvalidNameCategory category;
    return {1, category};
}

RenameOutcome runRename(RenameWindow& window, FileSystem& fileSystem) {
    RenameOutcome outcome;
    try {
        const int answer = window.messageBox(confirmationPrompt, confirmationTitle,
                                             messagebox::okCancel + messagebox::question);
        if (answer != messagebox::answerOk) {
            return outcome;
        }
        const RenameJob job = readRenameJob(window);
        RunFolder folder(fileSystem);
        std::int32_t number = job.startNumber;
        std::int64_t position = 0;
        for (; position <= job.count - 1; ++position) {
            renameEntry(window, folder, job, position, number, outcome);
            number = nextNumber(number);
            window.showProgress(progressText(position + 1, job.count));
            window.yield();
            if (window.stopRequested()) {
                outcome.ending = RenameOutcome::Ending::stopped;
                return outcome;
            }
        }
        window.showProgress(progressText(position, job.count));
        window.refreshFileList();
        outcome.ending = RenameOutcome::Ending::completed;
    } catch (const RuntimeError& error) {
        window.messageBox(errorBoxText(error), errorTitle, messagebox::critical);
        outcome.ending = RenameOutcome::Ending::runtimeError;
    }
    if (!outcome.failures.empty() || !outcome.attributeFailures.empty()) {
        window.messageBox(failureReportText(outcome.failures, outcome.attributeFailures),
                          errorTitle, messagebox::critical);
    }
    return outcome;
}

}  // namespace bastrel
