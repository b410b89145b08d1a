// Rename runs over a real folder in which a file system fault strikes: whatever happens,
// every file ends up under its old or its new name with its content, the attributes go
// only onto files that were renamed, no attribute write reaches a file outside the folder,
// and every file that kept its name is reported.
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

#include "platform/linux/file_system.h"
#include "rename/rename_run.h"
#include "tests/platform/linux/fault_calls.h"
#include "tests/platform/linux/fault_folder.h"
#include "tests/rename/scripted_window.h"

namespace bastrel {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::EntryKind;
using testing::FaultFolder;
using testing::FileState;
using testing::InjectedErrors;
using testing::Tree;

struct ExpectedFailure {
    std::string oldName;
    std::error_code error;
    std::string reason;
    std::string shownOldName = {};  // how the report shows an old name that is not UTF-8
    std::string shownNewName = {};  // how the report shows a long new name
};

// The run's attribute word: read-only and hidden, unless a row says otherwise.
const std::array<CheckValue, 3> readOnlyHidden{CheckValue::ticked, CheckValue::ticked,
                                               CheckValue::clear};
const std::array<CheckValue, 3> nothingTicked{CheckValue::clear, CheckValue::clear,
                                              CheckValue::clear};

// One fault. The run folder is "photos" inside a fresh root, so that a file moved out of
// it is still seen. Every run: prefix, numbers from 0, ".jpg".
struct FaultRow {
    std::string label;
    std::map<std::string, FileState> files;  // relative to the run folder
    std::vector<std::string> entries;        // what the file list shows
    std::string prefix = "pix";
    std::array<CheckValue, 3> checks = readOnlyHidden;
    std::map<std::string, FileState> outside = {};  // files elsewhere, relative to the root
    std::map<std::string, std::string> links = {};  // in the run folder, to a path in the root
    // At the first yield each of these entries is replaced by a link to a path in the root.
    std::map<std::string, std::string> linkedAtFirstYield = {};
    // At the first yield the run folder moves away and a link to this folder in the root
    // takes its path.
    std::optional<std::string> folderSwappedAtFirstYield = {};
    InjectedErrors injected = {};
    bool readOnlyMount = false;
    std::vector<std::string> immutable = {};
    std::vector<std::string> deletedBeforeRun = {};
    std::vector<std::string> deletedAtFirstYield = {};
    std::optional<std::size_t> listLengthAtFirstYield = {};
    // Entries that something other than a file replaces before the run, or at its first yield.
    std::map<std::string, EntryKind> replacedBeforeRun = {};
    std::map<std::string, EntryKind> replacedAtFirstYield = {};
    // Entries onto which a file elsewhere (a path in the root) is mounted before the run.
    std::map<std::string, std::string> boundOnto = {};
    bool userAttributesStored = true;  // false: a renamed file cannot be given user.DOSATTRIB
    std::vector<ExpectedFailure> failures = {};
    // Files that kept their names but, as their report line says, not their attributes.
    std::map<std::string, FileState> attributesLost = {};
    // Renamed files whose attribute word could not be set.
    std::vector<ExpectedFailure> attributeFailures = {};
    // What files bear after the run, by their names then, where the row tells it itself.
    std::map<std::string, FileState> after = {};
};

void PrintTo(const FaultRow& row, std::ostream* out) {
    *out << row.label;
}

constexpr const char* runFolder = "photos";
constexpr const char* movedRunFolder = "photos-moved";
constexpr const char* errorTitle = "Обшибочка вышла";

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

bool isLink(const FileState& state) {
    return state.content.starts_with("-> ");
}

// A link as the tree shows it.
FileState linkTo(const fs::path& target) {
    return {"-> " + target.native(), 0777, std::nullopt};
}

// What a renamed file bears: its content and the run's attributes, the hidden bit where
// user attributes are stored. Rows that tick nothing give writable files only. A link
// keeps what it has.
FileState renamed(const FileState& before, const FaultRow& row) {
    if (isLink(before)) {
        return before;
    }
    const bool readOnly = row.checks[0] == CheckValue::ticked;
    const bool hidden = row.checks[1] == CheckValue::ticked;
    return {before.content, static_cast<mode_t>(readOnly ? before.mode & ~0222 : before.mode),
            hidden && row.userAttributesStored ? std::optional<std::string>("0x2") : std::nullopt};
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
                       "файловая система только для чтения"},
                      {"b.jpg", code(std::errc::read_only_file_system),
                       "файловая система только для чтения"}}},
        {.label = "newNameTooLong",
         .files = {{"a.jpg", keeper("a")}, {"b.jpg", photo("b")}},
         .entries = {"a.jpg", "b.jpg"},
         .prefix = tooLongPrefix,
         .failures = {{"a.jpg", code(std::errc::filename_too_long), "слишком длинное имя", "",
                       tooLongPrefix.substr(0, 30) + "…" + tooLongPrefix.substr(0, 24) + "0.jpg"},
                      {"b.jpg", code(std::errc::filename_too_long), "слишком длинное имя", "",
                       tooLongPrefix.substr(0, 30) + "…" + tooLongPrefix.substr(0, 24) + "1.jpg"}}},
        // The report of a prefix far beyond any file name's length shows each name
        // shortened in the middle.
        {.label = "prefixOfThirtyThousandCharacters",
         .files = {{"a.jpg", keeper("a")}},
         .entries = {"a.jpg"},
         .prefix = std::string(30000, 'x'),
         .failures = {{"a.jpg", code(std::errc::filename_too_long), "слишком длинное имя", "",
                       std::string(30, 'x') + "…" + std::string(24, 'x') + "0.jpg"}}},
        {.label = "userAttributesUnsupported",
         .files = {{"a.jpg", keeper("a")}, {"b.jpg", photo("b")}, {"pix0.jpg", bystander()}},
         .entries = {"a.jpg", "b.jpg"},
         .injected = {.getxattr = ENOTSUP, .setxattr = ENOTSUP, .removexattr = ENOTSUP},
         .userAttributesStored = false,
         .failures = {{"a.jpg", code(std::errc::file_exists), "файл с таким именем уже есть"}},
         .attributeFailures = {{"b.jpg", FileError::attributesNotStored,
                                "файловая система не хранит атрибуты"}}},
        {.label = "noSpaceForUserAttributes",
         .files = {{"a.jpg", keeper("a")}, {"b.jpg", photo("b")}, {"pix0.jpg", bystander()}},
         .entries = {"a.jpg", "b.jpg"},
         .injected = {.setxattr = ENOSPC},
         .userAttributesStored = false,
         .failures = {{"a.jpg", code(std::errc::file_exists),
                       "файл с таким именем уже есть, прежние атрибуты вернуть не удалось"}},
         .attributesLost = {{"a.jpg", photo("a", 0444)}},
         .attributeFailures = {{"b.jpg", code(std::errc::no_space_on_device),
                                "нет места на диске"}}},
        {.label = "noReplaceFlagUnsupported",
         .files = {{"a.jpg", keeper("a")}, {"b.jpg", photo("b")}, {"pix0.jpg", bystander()}},
         .entries = {"a.jpg", "b.jpg"},
         .injected = {.renameNoReplace = EINVAL},
         .failures = {{"a.jpg", code(std::errc::file_exists), "файл с таким именем уже есть"}}},
        {.label = "noReplaceFlagAnsweredWithEnosys",
         .files = {{"a.jpg", keeper("a")}, {"b.jpg", photo("b")}, {"pix0.jpg", bystander()}},
         .entries = {"a.jpg", "b.jpg"},
         .injected = {.renameNoReplace = ENOSYS},
         .failures = {{"a.jpg", code(std::errc::file_exists), "файл с таким именем уже есть"}}},
        {.label = "noReplaceFlagAnsweredWithEnotty",
         .files = {{"a.jpg", keeper("a")}, {"b.jpg", photo("b")}, {"pix0.jpg", bystander()}},
         .entries = {"a.jpg", "b.jpg"},
         .injected = {.renameNoReplace = ENOTTY},
         .failures = {{"a.jpg", code(std::errc::file_exists), "файл с таким именем уже есть"}}},
        // Neither the no-replace flag nor hard links: the new name is reserved by an empty
        // file, and only that one is replaced.
        {.label = "noHardLinksEither",
         .files = {{"a.jpg", keeper("a")}, {"b.jpg", photo("b")}, {"pix0.jpg", bystander()}},
         .entries = {"a.jpg", "b.jpg"},
         .injected = {.renameNoReplace = EINVAL, .link = EPERM},
         .failures = {{"a.jpg", code(std::errc::file_exists), "файл с таким именем уже есть"}}},
        {.label = "renameOverThePlaceholderFails",
         .files = {{"a.jpg", keeper("a")}, {"b.jpg", photo("b")}, {"pix0.jpg", bystander()}},
         .entries = {"a.jpg", "b.jpg"},
         .injected = {.renameNoReplace = EINVAL, .link = EPERM, .plainRename = EPERM},
         .failures = {{"a.jpg", code(std::errc::file_exists), "файл с таким именем уже есть"},
                      {"b.jpg", FileError::noReplaceUnsupported,
                       "файловая система не умеет переименовывать без замены"}}},
        {.label = "placeholderCannotBeMade",
         .files = {{"a.jpg", photo("a")}},
         .entries = {"a.jpg"},
         .injected = {.renameNoReplace = EINVAL, .link = EOPNOTSUPP, .createFile = EPERM},
         .failures = {{"a.jpg", FileError::noReplaceUnsupported,
                       "файловая система не умеет переименовывать без замены"}}},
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
        // A link is renamed as itself; the file it points to, outside the folder, keeps
        // its content, mode and user attributes.
        {.label = "linkToAFileOutsideWithNothingTicked",
         .files = {{"a.jpg", photo("a")}},
         .entries = {"a.jpg", "link.jpg"},
         .checks = nothingTicked,
         .outside = {{"outside/target.jpg", keeper("target")}},
         .links = {{"link.jpg", "outside/target.jpg"}}},
        {.label = "linkToAFileOutsideWithReadOnlyTicked",
         .files = {{"a.jpg", photo("a")}},
         .entries = {"a.jpg", "link.jpg"},
         .outside = {{"outside/target.jpg", photo("target")}},
         .links = {{"link.jpg", "outside/target.jpg"}},
         .attributeFailures = {{"link.jpg", FileError::linkKeepsNoAttributes,
                                "ссылка, атрибуты не хранятся"}}},
        {.label = "linkSwappedInDuringAYield",
         .files = {{"a.jpg", photo("a")}, {"b.jpg", photo("b")}},
         .entries = {"a.jpg", "b.jpg"},
         .outside = {{"outside/target.jpg", photo("target")}},
         .linkedAtFirstYield = {{"b.jpg", "outside/target.jpg"}},
         .attributeFailures = {{"b.jpg", FileError::linkKeepsNoAttributes,
                                "ссылка, атрибуты не хранятся"}}},
        // Only files and links are renamed: whatever else takes a listed name is left
        // alone before any call changes it, and reported.
        {.label = "folderInPlaceOfAFile",
         .files = {{"a.jpg", photo("a")}, {"b.jpg", photo("b")}, {"c.jpg", photo("c")}},
         .entries = {"a.jpg", "b.jpg", "c.jpg"},
         .replacedBeforeRun = {{"b.jpg", EntryKind::folder}},
         .failures = {{"b.jpg", FileError::folderEntry, "это папка, а не файл"}}},
        {.label = "pipeInPlaceOfAFileAtAYieldWithNothingTicked",
         .files = {{"a.jpg", photo("a")}, {"b.jpg", photo("b")}, {"c.jpg", photo("c")}},
         .entries = {"a.jpg", "b.jpg", "c.jpg"},
         .checks = nothingTicked,
         .replacedAtFirstYield = {{"b.jpg", EntryKind::pipe}},
         .failures = {{"b.jpg", FileError::specialEntry,
                       "это не файл, а канал, сокет или устройство"}}},
        {.label = "pipeInPlaceOfAFileAtAYield",
         .files = {{"a.jpg", photo("a")}, {"b.jpg", photo("b")}},
         .entries = {"a.jpg", "b.jpg"},
         .replacedAtFirstYield = {{"b.jpg", EntryKind::pipe}},
         .failures = {{"b.jpg", FileError::specialEntry,
                       "это не файл, а канал, сокет или устройство"}}},
        {.label = "socketAndDeviceInPlaceOfFiles",
         .files = {{"a.jpg", photo("a")}, {"b.jpg", photo("b")}, {"c.jpg", photo("c")}},
         .entries = {"a.jpg", "b.jpg", "c.jpg"},
         .replacedBeforeRun = {{"a.jpg", EntryKind::socket}, {"c.jpg", EntryKind::device}},
         .failures = {{"a.jpg", FileError::specialEntry,
                       "это не файл, а канал, сокет или устройство"},
                      {"c.jpg", FileError::specialEntry,
                       "это не файл, а канал, сокет или устройство"}}},
        // A file from elsewhere mounted onto a listed name is not the folder's: its
        // attributes are never reset, not even for a moment.
        {.label = "fileMountedOntoAListedName",
         .files = {{"a.jpg", photo("a")}, {"b.jpg", photo("b")}, {"c.jpg", photo("c")}},
         .entries = {"a.jpg", "b.jpg", "c.jpg"},
         .outside = {{"outside/target.jpg", keeper("target")}},
         .boundOnto = {{"b.jpg", "outside/target.jpg"}},
         .failures = {{"b.jpg", FileError::mountPoint,
                       "на это имя смонтирована другая файловая система"}}},
        {.label = "fileMountedOntoAListedNameWithNothingTicked",
         .files = {{"a.jpg", photo("a")}, {"b.jpg", photo("b")}},
         .entries = {"a.jpg", "b.jpg"},
         .checks = nothingTicked,
         .outside = {{"outside/target.jpg", keeper("target")}},
         .boundOnto = {{"a.jpg", "outside/target.jpg"}},
         .failures = {{"a.jpg", FileError::mountPoint,
                       "на это имя смонтирована другая файловая система"}}},
        // Samba's records get the word in their hex text and their block alike; sizes and
        // time stamps stay. One of a version that the program does not know is left as it
        // is and reported.
        {.label = "sambaRecordsGetTheWord",
         .files = {{"a.jpg",
                    photo("a", 0644,
                          "\0\0"s + "\x05\0\x05\0\0\0"s + "\x11\0\0\0\x22\0\0\0"s + "TIMESTMP")},
                   {"b.jpg", photo("b", 0644,
                                   "0x20\0\0"s + "\x03\0\x03\0\0\0"s + "\x11\0\0\0\x20\0\0\0"s +
                                       std::string(36, 'z'))}},
         .entries = {"a.jpg", "b.jpg"},
         .checks = {CheckValue::clear, CheckValue::ticked, CheckValue::clear},
         .after = {{"pix0.jpg",
                    photo("a", 0644,
                          "\0\0"s + "\x05\0\x05\0\0\0"s + "\x11\0\0\0\x02\0\0\0"s + "TIMESTMP")},
                   {"pix1.jpg", photo("b", 0644,
                                      "0x2\0"s + "\x03\0\x03\0"s + "\x11\0\0\0\x02\0\0\0"s +
                                          std::string(36, 'z'))}}},
        {.label = "sambaRecordsToNormal",
         .files = {{"a.jpg", photo("a", 0644,
                                   "\0\0"s + "\x04\0\x04\0\0\0"s + "\x51\0\0\0\x26\0\0\0"s +
                                       "ITIMESTPTIMESTMP")}},
         .entries = {"a.jpg"},
         .checks = nothingTicked,
         .after = {{"pix0.jpg", photo("a", 0644,
                                      "\0\0"s + "\x04\0\x04\0\0\0"s + "\x51\0\0\0\0\0\0\0"s +
                                          "ITIMESTPTIMESTMP")}}},
        {.label = "sambaRecordOfAnUnknownVersion",
         .files = {{"a.jpg", photo("a")},
                   {"b.jpg", photo("b", 0644, "0x22\0\0"s + "\x09\0\x09\0\0\0"s + "BLOCK")}},
         .entries = {"a.jpg", "b.jpg"},
         .checks = nothingTicked,
         .attributeFailures = {{"b.jpg", FileError::attributeRecordUnknown,
                                "запись атрибутов Samba незнакомой версии"}},
         .after = {{"pix1.jpg", photo("b", 0644, "0x22\0\0"s + "\x09\0\x09\0\0\0"s + "BLOCK")}}},
        // The folder list opened "photos"; another folder at its path is not it.
        {.label = "folderSwappedForALinkDuringAYield",
         .files = {{"a.jpg", photo("a")}, {"b.jpg", photo("b")}, {"c.jpg", photo("c")}},
         .entries = {"a.jpg", "b.jpg", "c.jpg"},
         .outside = {{"other/b.jpg", photo("other b")}, {"other/c.jpg", photo("other c")}},
         .folderSwappedAtFirstYield = "other",
         .failures = {{"b.jpg", FileError::folderReplaced, "папка заменена"},
                      {"c.jpg", FileError::folderReplaced, "папка заменена"}}},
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
Tree expectedTree(const FaultRow& row, const fs::path& root, Tree before) {
    const std::string folder = std::string(runFolder) + "/";
    for (const std::string& name : row.deletedAtFirstYield) {
        before.erase(folder + name);
    }
    for (const auto& [name, target] : row.linkedAtFirstYield) {
        before[folder + name] = linkTo(root / target);
    }
    for (const auto& [name, kind] : row.replacedAtFirstYield) {
        before[folder + name] = testing::stateOf(kind);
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
        after[folder + newNameAt(row, position)] = renamed(old->second, row);
    }
    for (const auto& [name, state] : row.attributesLost) {
        after[folder + name] = state;
    }
    for (const auto& [name, state] : row.after) {
        after[folder + name] = state;
    }
    if (row.folderSwappedAtFirstYield) {
        Tree moved;
        for (auto& [path, state] : after) {
            const bool inRunFolder = path == runFolder || path.starts_with(folder);
            moved[inRunFolder ? movedRunFolder + path.substr(std::string(runFolder).size())
                              : path] = state;
        }
        moved[runFolder] = linkTo(root / *row.folderSwappedAtFirstYield);
        after = moved;
    }
    return after;
}

std::string expectedSection(const FaultRow& row, const std::string& heading,
                            const std::vector<ExpectedFailure>& failures) {
    std::string text = heading + std::to_string(failures.size());
    for (const ExpectedFailure& failure : failures) {
        const std::string& oldName =
            failure.shownOldName.empty() ? failure.oldName : failure.shownOldName;
        const std::string newName = failure.shownNewName.empty()
                                        ? newNameAt(row, positionOf(row, failure.oldName))
                                        : failure.shownNewName;
        text += "\n" + oldName + " -> " + newName + ": " + failure.reason;
    }
    return text;
}

// The report of the failed renames and of the attributes that could not be set; empty when
// there is neither.
std::string expectedReport(const FaultRow& row) {
    std::string text;
    if (!row.failures.empty()) {
        text = expectedSection(row, "Не удалось переименовать файлов: ", row.failures);
    }
    if (!row.attributeFailures.empty()) {
        text += (text.empty() ? "" : "\n\n") +
                expectedSection(row, "Не удалось задать атрибуты файлов: ", row.attributeFailures);
    }
    return text;
}

void expectFailures(const FaultRow& row, const std::vector<RenameFailure>& found,
                    const std::vector<ExpectedFailure>& expected) {
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(found[i].oldName, expected[i].oldName);
        EXPECT_EQ(found[i].newName, newNameAt(row, positionOf(row, expected[i].oldName)));
        EXPECT_EQ(found[i].error, expected[i].error) << found[i].error.message();
    }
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
        for (const auto& [name, state] : row.outside) {
            fs::create_directories((root_.root() / name).parent_path());
            if (!FaultFolder::write(root_.root() / name, state)) {
                GTEST_SKIP() << "cannot give " << name
                             << " its mode and user.DOSATTRIB here: " << std::strerror(errno);
            }
        }
        for (const auto& [name, target] : row.links) {
            fs::create_symlink(root_.root() / target, folder() / name);
        }
        for (const auto& [name, kind] : row.replacedBeforeRun) {
            fs::remove(folder() / name);
            if (!testing::makeEntry(folder() / name, kind)) {
                GTEST_SKIP() << "cannot make " << name << " here: " << std::strerror(errno);
            }
        }
        for (const auto& [name, source] : row.boundOnto) {
            if (!root_.bindMount(root_.root() / source, folder() / name)) {
                GTEST_SKIP() << "cannot mount a file onto another here: " << std::strerror(errno);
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
    struct ::stat opened {};
    ASSERT_EQ(::stat(folder().c_str(), &opened), 0);
    window.folder = folder();
    window.folderIdentity = folderIdentityOf(opened);
    window.entries = row.entries;
    window.prefix = row.prefix;
    window.checks = row.checks;
    int yields = 0;
    window.onYield = [&] {
        if (++yields != 1) {
            return;
        }
        for (const std::string& name : row.deletedAtFirstYield) {
            fs::remove(folder() / name);
        }
        for (const auto& [name, target] : row.linkedAtFirstYield) {
            fs::remove(folder() / name);
            fs::create_symlink(root_.root() / target, folder() / name);
        }
        for (const auto& [name, kind] : row.replacedAtFirstYield) {
            fs::remove(folder() / name);
            ASSERT_TRUE(testing::makeEntry(folder() / name, kind)) << std::strerror(errno);
        }
        if (row.folderSwappedAtFirstYield) {
            fs::rename(folder(), root_.root() / movedRunFolder);
            fs::create_directory_symlink(root_.root() / *row.folderSwappedAtFirstYield, folder());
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
    EXPECT_EQ(testing::treeOf(root_.root()), expectedTree(row, root_.root(), before));
    for (const auto& [name, state] : row.outside) {
        struct ::stat outside {};
        ASSERT_EQ(::stat((root_.root() / name).c_str(), &outside), 0);
        EXPECT_EQ(std::count(calls.written.begin(), calls.written.end(),
                             std::make_pair(outside.st_dev, outside.st_ino)),
                  0)
            << name << " outside the folder got an attribute write";
    }
    expectFailures(row, outcome.failures, row.failures);
    expectFailures(row, outcome.attributeFailures, row.attributeFailures);
    const std::string report = expectedReport(row);
    if (report.empty()) {
        EXPECT_EQ(window.boxes.shown.size(), 1u) << "no report without a failure";
        return;
    }
    ASSERT_EQ(window.boxes.shown.size(), 2u);
    EXPECT_EQ(window.boxes.shown[1].prompt, report);
    EXPECT_EQ(window.boxes.shown[1].title, errorTitle);
    EXPECT_EQ(window.boxes.shown[1].style, errorStyle.value());
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultTableTest, ::testing::ValuesIn(faultRows()),
                         [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace bastrel
