#include "rename_run.h"

#include <limits>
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

std::filesystem::path::string_type nativeText(const std::string& utf8) {
    const std::u8string_view text(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size());
    return std::filesystem::path(text).native();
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

// Renames one entry. The attribute word goes only onto the file that now bears the new
// name; a file whose rename failed gets back the attributes it had.
void renameEntry(RenameWindow& window, FileSystem& fileSystem, const RenameJob& job,
                 std::int64_t position, std::int32_t number, std::vector<RenameFailure>& failures) {
    const std::filesystem::path oldName = window.entryAt(position);
    if (!isSingleName(oldName.native())) {
        return;  // the list has no such entry now
    }
    const std::string newName = job.prefix + wholeNumberText(number) + job.extension;
    if (!isSingleName(newName)) {
        failures.push_back({oldName, newName, invalidNameError()});
        return;
    }
    const auto folder = window.folderPath().native() + nativeText(job.separator);
    const std::filesystem::path oldPath = folder + oldName.native();
    const std::filesystem::path newPath = folder + nativeText(newName);

    const std::optional<AttributeWord> previous = fileSystem.readAttributes(oldPath);
    fileSystem.setAttributes(oldPath, attribute::normal);
    if (const std::error_code error = fileSystem.moveNoReplace(oldPath, newPath); error) {
        const bool restored = !previous || !fileSystem.setAttributes(oldPath, *previous);
        failures.push_back({oldName, newName, error, restored});
        return;
    }
    fileSystem.setAttributes(newPath, job.attributes);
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
        std::int32_t number = job.startNumber;
        std::int64_t position = 0;
        for (; position <= job.count - 1; ++position) {
            renameEntry(window, fileSystem, job, position, number, outcome.failures);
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
    if (!outcome.failures.empty()) {
        window.messageBox(failureReportText(outcome.failures), errorTitle, messagebox::critical);
    }
    return outcome;
}

}  // namespace bastrel
