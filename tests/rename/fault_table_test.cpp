// Rename runs over a real folder in which a file system fault strikes: whatever happens,
// every file ends up under its old or its new name with its content, the attributes go
// only onto files that were renamed, and every file that kept its name is reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "fault_calls.h"
#include "fault_folder.h"
#include "linux_file_system.h"
#include "rename_run.h"
#include "scripted_window.h"

namespace bastrel {
namespace {

namespace fs = std::filesystem;
using testing::FaultFolder;
using testing::FileState;
using testing::InjectedErrors;
using testing::Tree;

struct ExpectedFailure {
    std::string oldName;
    std::error_code error;
    std::string reason;
    std::string shownOldName = {};  // how the report shows an old name that is not UTF-8
};

// One fault. The run folder is "photos" inside a fresh root, so that a file moved out of
// it is still seen. Every run: prefix, numbers from 0, ".jpg", read-only and hidden ticked.
struct FaultRow {
    std::string label;
    std::map<std::string, FileState> files;  // relative to the run folder
    std::vector<std::string> entries;        // what the file list shows
    std::string prefix = "pix";
    InjectedErrors injected = {};
    bool readOnlyMount = false;
    std::vector<std::string> immutable = {};
    std::vector<std::string> deletedBeforeRun = {};
    std::vector<std::string> deletedAtFirstYield = {};
    std::optional<std::size_t> listLengthAtFirstYield = {};
    bool userAttributesStored = true;  // false: a renamed file cannot be given user.DOSATTRIB
    std::vector<ExpectedFailure> failures = {};
    // Files that kept their names but, as their report line says, not their attributes.
    std::map<std::string, FileState> attributesLost = {};
};

void PrintTo(const FaultRow& row, std::ostream* out) {
    *out << row.label;
}

constexpr const char* runFolder = "photos";
constexpr const char* errorTitle = "Обшибочка вышла";
// The run's attribute word: read-only and hidden.
const std::array<CheckValue, 3> readOnlyHidden{CheckValue::ticked, CheckValue::ticked,
                                               CheckValue::clear};

FileState photo(std::string content, mode_t mode = 0644,
                std::optional<std::string> dosAttrib = std::nullopt) {
    return {std::move(content), mode, std::move(dosAttrib)};
}
// A file that the fault keeps from being renamed: read-only, hidden and archive before the
// run, which is what it must bear again afterwards.
FileState keeper(std::string content) {
    return photo(std::move(content), 0444, "0x22");
}
// A file that already bears a name the run will give.
FileState bystander() {
    return photo("bystander", 0644, "0x20");
}

// What a renamed file bears: its content, read-only, and hidden where user attributes are
// stored.
FileState renamed(const FileState& before, bool userAttributesStored) {
    return {before.content, static_cast<mode_t>(before.mode & ~0222),
            userAttributesStored ? std::optional<std::string>("0x2") : std::nullopt};
}

std::string systemWords(std::errc error) {
    return std::make_error_code(error).message();
}

std::error_code code(std::errc error) {
    return std::make_error_code(error);
}

std::vector<FaultRow> faultRows() {
    const std::string tooLongPrefix(300, 'p');
    return {
        {.label = "targetNameExists",
         .files = {{"a.jpg", keeper("a")}, {"b.jpg", photo("b")}, {"pix0.jpg", bystander()}},
         .entries = {"a.jpg", "b.jpg"},
         .failures = {{"a.jpg", code(std::errc::file_exists), "файл с таким именем уже есть"}}},
        {.label = "fileDeletedBeforeTheRun",
         .files = {{"a.jpg", photo("a")}, {"gone.jpg", photo("gone")}, {"c.jpg", photo("c")}},
         .entries = {"a.jpg", "gone.jpg", "c.jpg"},
         .deletedBeforeRun = {"gone.jpg"},
         .failures = {{"gone.jpg", code(std::errc::no_such_file_or_directory), "файл не найден"}}},
        {.label = "fileDeletedDuringAYield",
         .files = {{"a.jpg", photo("a")}, {"b.jpg", photo("b")}, {"c.jpg", photo("c")}},
         .entries = {"a.jpg", "b.jpg", "c.jpg"},
         .deletedAtFirstYield = {"b.jpg"},
         .failures = {{"b.jpg", code(std::errc::no_such_file_or_directory), "файл не найден"}}},
        {.label = "listShrinksDuringAYield",
         .files = {{"a.jpg", photo("a")}, {"b.jpg", keeper("b")}, {"c.jpg", keeper("c")}},
         .entries = {"a.jpg", "b.jpg", "c.jpg"},
         .listLengthAtFirstYield = 1},
        {.label = "immutableFile",
         .files = {{"a.jpg", photo("a")}, {"b.jpg", keeper("b")}, {"c.jpg", photo("c")}},
         .entries = {"a.jpg", "b.jpg", "c.jpg"},
         .immutable = {"b.jpg"},
         .failures = {{"b.jpg", code(std::errc::operation_not_permitted), "нет доступа"}}},
        {.label = "readOnlyMount",
         .files = {{"a.jpg", keeper("a")}, {"b.jpg", photo("b")}},
         .entries = {"a.jpg", "b.jpg"},
         .readOnlyMount = true,
         .failures = {{"a.jpg", code(std::errc::read_only_file_system),
                       systemWords(std::errc::read_only_file_system)},
                      {"b.jpg", code(std::errc::read_only_file_system),
                       systemWords(std::errc::read_only_file_system)}}},
        {.label = "newNameTooLong",
         .files = {{"a.jpg", keeper("a")}, {"b.jpg", photo("b")}},
         .entries = {"a.jpg", "b.jpg"},
         .prefix = tooLongPrefix,
         .failures = {{"a.jpg", code(std::errc::filename_too_long),
                       systemWords(std::errc::filename_too_long)},
                      {"b.jpg", code(std::errc::filename_too_long),
                       systemWords(std::errc::filename_too_long)}}},
        {.label = "userAttributesUnsupported",
         .files = {{"a.jpg", keeper("a")}, {"b.jpg", photo("b")}, {"pix0.jpg", bystander()}},
         .entries = {"a.jpg", "b.jpg"},
         .injected = {.getxattr = ENOTSUP, .setxattr = ENOTSUP, .removexattr = ENOTSUP},
         .userAttributesStored = false,
         .failures = {{"a.jpg", code(std::errc::file_exists), "файл с таким именем уже есть"}}},
        {.label = "noSpaceForUserAttributes",
         .files = {{"a.jpg", keeper("a")}, {"b.jpg", photo("b")}, {"pix0.jpg", bystander()}},
         .entries = {"a.jpg", "b.jpg"},
         .injected = {.setxattr = ENOSPC},
         .userAttributesStored = false,
         .failures = {{"a.jpg", code(std::errc::file_exists),
                       "файл с таким именем уже есть, прежние атрибуты вернуть не удалось"}},
         .attributesLost = {{"a.jpg", photo("a", 0444)}}},
        {.label = "noReplaceFlagUnsupported",
         .files = {{"a.jpg", keeper("a")}, {"b.jpg", photo("b")}, {"pix0.jpg", bystander()}},
         .entries = {"a.jpg", "b.jpg"},
         .injected = {.renameNoReplace = EINVAL},
         .failures = {{"a.jpg", code(std::errc::file_exists), "файл с таким именем уже есть"}}},
        {.label = "namesThatAreNotUtf8",
         .files = {{"\xff\xfe.jpg", photo("ff fe")},
                   {"\xc0"
                    "b.jpg",
                    keeper("c0 b")},
                   {"pix1.jpg", bystander()}},
         .entries = {"\xff\xfe.jpg",
                     "\xc0"
                     "b.jpg"},
         .failures = {{"\xc0"
                       "b.jpg",
                       code(std::errc::file_exists), "файл с таким именем уже есть",
                       "\uFFFD"
                       "b.jpg"}}},
        {.label = "prefixIntoASubfolder",
         .files = {{"a.jpg", keeper("a")}, {"sub/keep.jpg", photo("keep")}},
         .entries = {"a.jpg"},
         .prefix = "sub/",
         .failures = {{"a.jpg", invalidNameError(), "недопустимое имя"}}},
        {.label = "prefixOutOfTheFolder",
         .files = {{"a.jpg", keeper("a")}},
         .entries = {"a.jpg"},
         .prefix = "../",
         .failures = {{"a.jpg", invalidNameError(), "недопустимое имя"}}},
        {.label = "prefixWithNul",
         .files = {{"a.jpg", keeper("a")}},
         .entries = {"a.jpg"},
         .prefix = std::string("pi\0x", 4),
         .failures = {{"a.jpg", invalidNameError(), "недопустимое имя"}}},
        {.label = "prefixOfTwoDotsIsAName",
         .files = {{"a.jpg", photo("a")}},
         .entries = {"a.jpg"},
         .prefix = ".."},
    };
}

std::string newNameAt(const FaultRow& row, std::size_t position) {
    return row.prefix + std::to_string(position) + ".jpg";
}

std::size_t positionOf(const FaultRow& row, const std::string& entry) {
    return static_cast<std::size_t>(std::find(row.entries.begin(), row.entries.end(), entry) -
                                    row.entries.begin());
}

bool failsToRename(const FaultRow& row, const std::string& entry) {
    return std::any_of(row.failures.begin(), row.failures.end(),
                       [&](const ExpectedFailure& failure) { return failure.oldName == entry; });
}

// Where every file must be after the run: each entry that the run reached and renamed
// under its new name with the run's attributes; every other file as it was.
Tree expectedTree(const FaultRow& row, Tree before) {
    const std::string folder = std::string(runFolder) + "/";
    for (const std::string& name : row.deletedAtFirstYield) {
        before.erase(folder + name);
    }
    Tree after = before;
    for (std::size_t position = 0; position < row.entries.size(); ++position) {
        const std::string& entry = row.entries[position];
        const bool reached =
            position == 0 || !row.listLengthAtFirstYield || position < *row.listLengthAtFirstYield;
        const auto old = before.find(folder + entry);
        if (!reached || old == before.end() || failsToRename(row, entry)) {
            continue;
        }
        after.erase(old->first);
        after[folder + newNameAt(row, position)] = renamed(old->second, row.userAttributesStored);
    }
    for (const auto& [name, state] : row.attributesLost) {
        after[folder + name] = state;
    }
    return after;
}

std::string expectedReport(const FaultRow& row) {
    std::string text = "Не удалось переименовать файлов: " + std::to_string(row.failures.size());
    for (const ExpectedFailure& failure : row.failures) {
        const std::string& shown =
            failure.shownOldName.empty() ? failure.oldName : failure.shownOldName;
        text += "\n" + shown + " -> " + newNameAt(row, positionOf(row, failure.oldName)) + ": " +
                failure.reason;
    }
    return text;
}

class FaultTableTest : public ::testing::TestWithParam<FaultRow> {
protected:
    fs::path folder() const { return root_.root() / runFolder; }

    // Makes the run folder and its files as the row says; skips where the machine
    // cannot make the condition.
    void makeFolder(const FaultRow& row) {
        ASSERT_FALSE(root_.root().empty()) << "no temporary folder: " << std::strerror(errno);
        fs::create_directory(folder());
        if (row.readOnlyMount && !root_.mountTmpfs(folder())) {
            GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
        }
        for (const auto& [name, state] : row.files) {
            fs::create_directories((folder() / name).parent_path());
            if (!FaultFolder::write(folder() / name, state)) {
                GTEST_SKIP() << "cannot give " << name
                             << " its mode and user.DOSATTRIB here: " << std::strerror(errno);
            }
        }
        for (const std::string& name : row.immutable) {
            if (!root_.makeImmutable(folder() / name)) {
                GTEST_SKIP() << "cannot make a file immutable here (needs CAP_LINUX_IMMUTABLE "
                                "and a file system with the flag): "
                             << std::strerror(errno);
            }
        }
        if (row.readOnlyMount && !FaultFolder::remountReadOnly(folder())) {
            GTEST_SKIP() << "cannot remount the tmpfs read-only: " << std::strerror(errno);
        }
    }

    FaultFolder root_;
};

TEST_P(FaultTableTest, EveryFileIsAccountedForAndEveryFailureReported) {
    const FaultRow& row = GetParam();
    makeFolder(row);
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    testing::ScriptedWindow window;
    window.folder = folder();
    window.entries.assign(row.entries.begin(), row.entries.end());
    window.prefix = row.prefix;
    window.checks = readOnlyHidden;
    int yields = 0;
    window.onYield = [&] {
        if (++yields != 1) {
            return;
        }
        for (const std::string& name : row.deletedAtFirstYield) {
            fs::remove(folder() / name);
        }
        if (row.listLengthAtFirstYield) {
            window.entries.resize(*row.listLengthAtFirstYield);
        }
    };
    for (const std::string& name : row.deletedBeforeRun) {
        fs::remove(folder() / name);
    }
    const Tree before = testing::treeOf(root_.root());
    testing::FaultyCalls calls(row.injected);
    LinuxFileSystem fileSystem(calls);

    const RenameOutcome outcome = runRename(window, fileSystem);

    EXPECT_EQ(outcome.ending, RenameOutcome::Ending::completed);
    EXPECT_EQ(testing::treeOf(root_.root()), expectedTree(row, before));
    ASSERT_EQ(outcome.failures.size(), row.failures.size());
    for (std::size_t i = 0; i < row.failures.size(); ++i) {
        const ExpectedFailure& expected = row.failures[i];
        EXPECT_EQ(outcome.failures[i].oldName.native(), expected.oldName);
        EXPECT_EQ(outcome.failures[i].newName, newNameAt(row, positionOf(row, expected.oldName)));
        EXPECT_EQ(outcome.failures[i].error, expected.error) << outcome.failures[i].error.message();
    }
    if (row.failures.empty()) {
        EXPECT_EQ(window.boxes.size(), 1u) << "no report without a failure";
        return;
    }
    ASSERT_EQ(window.boxes.size(), 2u);
    EXPECT_EQ(window.boxes[1].prompt, expectedReport(row));
    EXPECT_EQ(window.boxes[1].title, errorTitle);
    EXPECT_EQ(window.boxes[1].style, messagebox::critical);
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultTableTest, ::testing::ValuesIn(faultRows()),
                         [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace bastrel
