#include "rename/rename_run.h"

#include <chrono>
#include <filesystem>
#include <limits>
#include <memory>
#include <string_view>

#include "rename/entry_progress.h"
#include "rename/number_text.h"
#include "rename/rename_job.h"
#include "rename/rename_report.h"
#include "rename/runtime_error.h"

namespace bastrel {

namespace {

constexpr std::string_view confirmationPrompt = "Вы действительно хотите этого?";
constexpr std::string_view confirmationTitle = "Ответь!";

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

// The folder that the folder list shows, opened once for as long as it stays the same. Every
// call goes through the open folder, so nothing outside it can be touched between two checks
// that the folder at the path is still that one: the folder is checked before the first file
// after a yield that handled anything, and at least once a frame.
class RunFolder {
public:
    explicit RunFolder(FileSystem& fileSystem) : fileSystem_(fileSystem) {}

    // The window handled events: the next file checks the folder first.
    void checkBeforeNextFile() { checkDue_ = true; }

    // Takes the folder that the folder list shows now, for the next file.
    void follow(const ChosenFolder& shown) {
        if (!isSameFolder(shown, shown_)) {
            shown_ = shown;
        }
    }

    // Nothing, with the reason, when the folder at its path is not the one the folder
    // list opened.
    OpenFolder* forNextFile(std::error_code& error) {
        const auto now = std::chrono::steady_clock::now();
        if (open_ && isSameFolder(open_->chosen(), shown_)) {
            if (checkDue_ || now - checkedAt_ >= checkInterval) {
                error = open_->check();
                checkedAt_ = now;
                // While another folder or none is at the path, every file checks again.
                checkDue_ = static_cast<bool>(error);
            }
        } else {
            open_.reset();
            open_ = fileSystem_.openFolder(shown_, error);
            checkedAt_ = now;
            checkDue_ = false;
        }
        return error ? nullptr : open_.get();
    }

private:
    static constexpr std::chrono::milliseconds checkInterval{16};  // a frame

    FileSystem& fileSystem_;
    ChosenFolder shown_;
    std::unique_ptr<OpenFolder> open_;
    std::chrono::steady_clock::time_point checkedAt_;
    bool checkDue_ = false;
};

// What the file calls of one entry came to.
struct EntryResult {
    std::error_code renameError;  // the file kept its old name
    bool attributesRestored = true;
    std::error_code attributeError;            // the renamed file did not get its attributes
    AttributeWord before = attribute::normal;  // what the file bore when it was read
    bool attributesReset = false;              // the reset to normal answered success
};

// Everything that the file calls of one entry use and give, in one block: the calls may be
// left running on their own when the user gives the wait up, so they own it.
struct EntryCalls {
    EntryCalls(FileSystem& fileSystem, std::shared_ptr<LateOutcomes> late)
        : runFolder(std::make_shared<RunFolder>(fileSystem)), late(std::move(late)) {}

    std::shared_ptr<RunFolder> runFolder;
    std::shared_ptr<LateOutcomes> late;
    std::string oldName;
    std::string newName;
    AttributeWord word = attribute::normal;
    EntryResult result;
    EntryProgress progress;
};

// The file calls of one entry, in their order, each that changes the file only while the run
// still waits for them. The attribute word goes only onto the file that now bears the new
// name; a file whose rename failed gets back the attributes it had. An entry that the file
// system refuses at its read (not a file, or mounted on) gets no further call.
void renameInFolder(OpenFolder& folder, EntryCalls& calls) {
    EntryResult& result = calls.result;
    EntryProgress& progress = calls.progress;
    const std::unique_ptr<EntryAttributes> previous =
        folder.readAttributes(calls.oldName, calls.word);
    if (previous) {
        // Not a file, or something mounted on it: no call changes it.
        result.renameError = previous->refusal();
        if (result.renameError) {
            return;
        }
    }
    result.before = previous ? previous->word() : attribute::normal;
    if (!progress.begin(EntryStep::resettingAttributes)) {
        return;
    }
    result.attributesReset =
        !folder.setAttributes(calls.oldName, attribute::normal, previous.get());
    if (!progress.begin(EntryStep::moving)) {
        return;
    }
    result.renameError = folder.moveReadEntry(calls.oldName, calls.newName, previous.get());
    if (result.renameError) {
        if (!progress.begin(EntryStep::restoringAttributes)) {
            return;
        }
        result.attributesRestored =
            !previous || !folder.setAttributes(calls.oldName, result.before, previous.get());
        return;
    }
    if (!progress.begin(EntryStep::settingAttributes)) {
        return;
    }
    result.attributeError = folder.setAttributes(calls.newName, calls.word, previous.get());
}

// Which of its two names the file bears now, by a look at both.
LateOutcome::Name nameBorne(OpenFolder& folder, const EntryCalls& calls) {
    if (folder.readAttributes(calls.oldName, attribute::normal)) {
        return LateOutcome::Name::old;
    }
    return folder.readAttributes(calls.newName, attribute::normal) ? LateOutcome::Name::renamed
                                                                   : LateOutcome::Name::neither;
}

// What became of the file whose calls the run stopped waiting for while `underWay` was under
// way, once they have returned.
LateOutcome lateOutcome(OpenFolder& folder, const EntryCalls& calls, EntryStep underWay) {
    const EntryResult& result = calls.result;
    LateOutcome late{calls.oldName, calls.newName};
    late.before = result.before;
    late.asked = calls.word;
    late.attributes = result.attributesReset ? attribute::normal : result.before;
    switch (underWay) {
        case EntryStep::moving:
            late.name = nameBorne(folder, calls);
            break;
        case EntryStep::settingAttributes:
            late.name = LateOutcome::Name::renamed;
            if (!result.attributeError) {
                late.attributes = calls.word;
            }
            break;
        case EntryStep::restoringAttributes:
            if (result.attributesRestored) {
                late.attributes = result.before;
            }
            break;
        default:
            break;
    }
    return late;
}

// The calls of one entry on the worker, then, where the run stopped waiting while one of them
// changed the file, what became of it.
void makeEntryCalls(EntryCalls& calls) {
    calls.result = {};
    OpenFolder* folder = calls.runFolder->forNextFile(calls.result.renameError);
    if (folder != nullptr) {
        renameInFolder(*folder, calls);
    }
    const EntryStep underWay = calls.progress.finish();
    if (folder != nullptr && underWay != EntryStep::untouched && underWay != EntryStep::done &&
        calls.late) {
        calls.late->tell(lateOutcome(*folder, calls, underWay));
    }
}

// The block for the next entry: the last one again once its calls have let it go, so that
// no block is made per file; a copy, with the same open folder, while they still hold it.
EntryCalls& callsForNextEntry(std::shared_ptr<EntryCalls>& calls) {
    if (calls.use_count() > 1) {
        calls = std::make_shared<EntryCalls>(*calls);
    }
    calls->progress.reset();
    return *calls;
}

// Where a file whose calls were given up goes in the report, as far as they had come. What
// the calls found before the step under way began is theirs to read; nothing after it.
void reportGivenUp(const EntryCalls& calls, EntryStep underWay, RenameOutcome& outcome) {
    RenameFailure failure{calls.oldName, calls.newName,
                          std::make_error_code(std::errc::operation_canceled)};
    failure.pending = underWay != EntryStep::untouched;
    if (underWay == EntryStep::restoringAttributes) {
        failure.error = calls.result.renameError;
    }
    switch (underWay) {
        case EntryStep::moving:
            outcome.unsure.push_back(failure);
            break;
        case EntryStep::settingAttributes:
            outcome.attributeFailures.push_back(failure);
            break;
        default:
            outcome.failures.push_back(failure);
            break;
    }
}

// Renames one entry; false when the user gave up waiting for its file calls.
bool renameEntry(RenameWindow& window, std::shared_ptr<EntryCalls>& shared, const RenameJob& job,
                 std::int64_t position, std::int32_t number, RenameOutcome& outcome) {
    EntryCalls& calls = callsForNextEntry(shared);
    calls.oldName = window.entryAt(position);
    if (calls.oldName.empty()) {
        return true;  // the list has no such entry now
    }
    calls.newName.assign(job.prefix).append(wholeNumberText(number)).append(job.extension);
    if (!isSingleName(calls.oldName)) {
        outcome.failures.push_back(
            {calls.oldName, calls.newName, make_error_code(FileError::oldNameUnusable)});
        return true;
    }
    if (!isSingleName(calls.newName)) {
        outcome.failures.push_back({calls.oldName, calls.newName, invalidNameError()});
        return true;
    }
    calls.word = job.attributes;
    calls.runFolder->follow(window.chosenFolder());
    // One shared pointer: small enough for the function to hold without an allocation.
    const bool answered =
        window.runFileCalls([held = shared] { makeEntryCalls(*held); }, calls.progress);
    if (!answered) {
        // From here on no call for this file begins; the one under way may still end.
        const EntryStep underWay = calls.progress.stop();
        if (underWay != EntryStep::done) {
            reportGivenUp(calls, underWay, outcome);
            return false;
        }
    }
    const EntryResult& result = calls.result;
    if (result.renameError) {
        outcome.failures.push_back(
            {calls.oldName, calls.newName, result.renameError, result.attributesRestored});
    } else if (result.attributeError) {
        outcome.attributeFailures.push_back({calls.oldName, calls.newName, result.attributeError});
    }
    return answered;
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
        auto calls = std::make_shared<EntryCalls>(fileSystem, window.lateOutcomes());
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
            if (window.yield()) {
                calls->runFolder->checkBeforeNextFile();
            }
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
        window.messageBox(errorBoxText(error), errorBoxTitle, errorStyle);
        outcome.ending = RenameOutcome::Ending::runtimeError;
    }
    // Once the program is ending there is nobody to tell.
    const bool anyFailure =
        !outcome.failures.empty() || !outcome.attributeFailures.empty() || !outcome.unsure.empty();
    if (anyFailure && !window.stopRequested()) {
        window.messageBox(
            failureReportText(outcome.failures, outcome.attributeFailures, outcome.unsure),
            errorBoxTitle, errorStyle);
    }
    return outcome;
}

}  // namespace bastrel
