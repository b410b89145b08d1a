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

// "N из M", with " из M" made once per run.
class ProgressText {
public:
    explicit ProgressText(std::int64_t count) : ofCount_(" из " + wholeNumberText(count)) {}
    std::string operator()(std::int64_t handled) const {
        return wholeNumberText(handled) + ofCount_;
    }

private:
    std::string ofCount_;
};

// The same identity and the same spelling of the path; a path spelt otherwise opens the
// folder anew, which is never wrong.
bool isSameFolder(const ChosenFolder& a, const ChosenFolder& b) {
    return a.identity == b.identity && a.path.native() == b.path.native();
}

// The folder that the folder list shows, opened once for as long as it stays the same
// and checked before each file.
class RunFolder {
public:
    explicit RunFolder(FileSystem& fileSystem) : fileSystem_(fileSystem) {}

    // Takes the folder that the folder list shows now, for the next file.
    void follow(const ChosenFolder& shown) {
        if (!isSameFolder(shown, shown_)) {
            shown_ = shown;
        }
    }

    // Nothing, with the reason, when the folder at its path is not the one the folder
    // list opened.
    OpenFolder* forNextFile(std::error_code& error) {
        if (open_ && isSameFolder(open_->chosen(), shown_)) {
            error = open_->check();
        } else {
            open_.reset();
            open_ = fileSystem_.openFolder(shown_, error);
        }
        return error ? nullptr : open_.get();
    }

private:
    FileSystem& fileSystem_;
    ChosenFolder shown_;
    std::unique_ptr<OpenFolder> open_;
};

// What the file calls of one entry came to.
struct EntryResult {
    std::error_code renameError;  // the file kept its old name
    bool attributesRestored = true;
    std::error_code attributeError;  // the renamed file did not get its attributes
};

// The file calls of one entry, in their order. The attribute word goes only onto the file
// that now bears the new name; a file whose rename failed gets back the attributes it had.
// An entry that the file system refuses at its read (not a file, or mounted on) gets no
// further call.
EntryResult renameInFolder(RunFolder& runFolder, const std::string& oldName,
                           const std::string& newName, AttributeWord word) {
    EntryResult result;
    OpenFolder* folder = runFolder.forNextFile(result.renameError);
    if (folder == nullptr) {
        return result;
    }
    const std::unique_ptr<EntryAttributes> previous = folder->readAttributes(oldName, word);
    if (previous) {
        result.renameError = previous->refusal();
        if (result.renameError) {
            return result;
        }
    }
    const AttributeWord previousWord = previous ? previous->word() : attribute::normal;
    folder->setAttributes(oldName, attribute::normal, previous.get());
    result.renameError = folder->moveReadEntry(oldName, newName, previous.get());
    if (result.renameError) {
        result.attributesRestored =
            !previous || !folder->setAttributes(oldName, previousWord, previous.get());
        return result;
    }
    result.attributeError = folder->setAttributes(newName, word, previous.get());
    return result;
}

// Everything that the file calls of one entry use and give, in one block: the calls may be
// left running on their own when the user gives the wait up, so they own it.
struct EntryCalls {
    explicit EntryCalls(FileSystem& fileSystem)
        : runFolder(std::make_shared<RunFolder>(fileSystem)) {}

    std::shared_ptr<RunFolder> runFolder;
    std::string oldName;
    std::string newName;
    AttributeWord word = attribute::normal;
    EntryResult result;
};

// The block for the next entry: the last one again once its calls have let it go, so that
// no block is made per file; a copy, with the same open folder, while they still hold it.
EntryCalls& callsForNextEntry(std::shared_ptr<EntryCalls>& calls) {
    if (calls.use_count() > 1) {
        calls = std::make_shared<EntryCalls>(*calls);
    }
    return *calls;
}

// Renames one entry; false when the user gave up waiting for its file calls.
bool renameEntry(RenameWindow& window, std::shared_ptr<EntryCalls>& shared, const RenameJob& job,
                 std::int64_t position, std::int32_t number, RenameOutcome& outcome) {
    EntryCalls& calls = callsForNextEntry(shared);
    calls.oldName = window.entryAt(position);
    if (!isSingleName(calls.oldName)) {
        return true;  // the list has no such entry now
    }
    calls.newName.assign(job.prefix).append(wholeNumberText(number)).append(job.extension);
    if (!isSingleName(calls.newName)) {
        outcome.failures.push_back({calls.oldName, calls.newName, invalidNameError()});
        return true;
    }
    calls.word = job.attributes;
    calls.runFolder->follow(window.chosenFolder());
    // One shared pointer: small enough for the function to hold without an allocation.
    const bool answered = window.runFileCalls([held = shared] {
        held->result = renameInFolder(*held->runFolder, held->oldName, held->newName, held->word);
    });
    const EntryCalls& done = *shared;
    if (!answered) {
        outcome.failures.push_back(
            {done.oldName, done.newName, std::make_error_code(std::errc::operation_canceled)});
        return false;
    }
    const EntryResult& result = done.result;
    if (result.renameError) {
        outcome.failures.push_back(
            {done.oldName, done.newName, result.renameError, result.attributesRestored});
    } else if (result.attributeError) {
        outcome.attributeFailures.push_back({done.oldName, done.newName, result.attributeError});
    }
    return true;
}

}  // namespace

std::error_code invalidNameError() {
    static const InvalidNameCategory category;
    return {1, category};
}

RenameOutcome runRename(RenameWindow& window, FileSystem& fileSystem) {
    RenameOutcome outcome;
    try {
        if (window.messageBox(confirmationPrompt, confirmationTitle, confirmationStyle) !=
            MessageAnswer::ok) {
            return outcome;
        }
        const RenameJob job = readRenameJob(window);
        auto calls = std::make_shared<EntryCalls>(fileSystem);
        const ProgressText progressText(job.count);
        std::int32_t number = job.startNumber;
        std::int64_t position = 0;
        for (; position <= job.count - 1; ++position) {
            if (!renameEntry(window, calls, job, position, number, outcome)) {
                outcome.ending = RenameOutcome::Ending::stopped;
                break;
            }
            number = nextNumber(number);
            window.showProgress(progressText(position + 1));
            window.yield();
            if (window.stopRequested()) {
                outcome.ending = RenameOutcome::Ending::stopped;
                return outcome;
            }
        }
        if (outcome.ending != RenameOutcome::Ending::stopped) {
            window.showProgress(progressText(position));
            window.refreshFileList();
            outcome.ending = RenameOutcome::Ending::completed;
        }
    } catch (const RuntimeError& error) {
        window.messageBox(errorBoxText(error), errorTitle, errorStyle);
        outcome.ending = RenameOutcome::Ending::runtimeError;
    }
    if (!outcome.failures.empty() || !outcome.attributeFailures.empty()) {
        window.messageBox(failureReportText(outcome.failures, outcome.attributeFailures),
                          errorTitle, errorStyle);
    }
    return outcome;
}

}  // namespace bastrel
