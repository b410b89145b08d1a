// The Windows adapter's renames and attributes on real temporary folders.
#include "platform/windows/file_system.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/windows/errors.h"
#include "platform/windows/folder_handle.h"
#include "platform/windows/folder_source.h"
#include "platform/windows/held_folder.h"
#include "platform/windows/long_paths.h"
#include "platform/windows/moves.h"
#include "rename/rename_report.h"
#include "rename/rename_run.h"
#include "tests/platform/windows/files.h"
#include "tests/support/temporary_folder.h"

namespace bastrel {
namespace {

namespace fs = std::filesystem;
using namespace bastrel::testing;

using Files = std::map<std::string, std::string>;  // name -> content

class WindowsFileSystemTest : public ::testing::Test {
protected:
    // The folder as the folder list opens it.
    static ChosenFolder chosen(const fs::path& folder) {
        WindowsFolderSource source(std::make_shared<LogicalDrives>());
        const std::optional<FolderListing> listing = source.readFolder(folder);
        EXPECT_TRUE(listing.has_value()) << textOfPath(folder);
        return {folder, listing ? listing->identity : FolderIdentity{}};
    }
    std::unique_ptr<OpenFolder> open(const fs::path& folder) {
        std::error_code error;
        std::unique_ptr<OpenFolder> opened = fileSystem_.openFolder(chosen(folder), error);
        EXPECT_FALSE(error) << error.message();
        return opened;
    }
    std::unique_ptr<OpenFolder> open() { return open(folder_.root()); }

    void writeFiles(const Files& files) {
        for (const auto& [name, content] : files) {
            writeLongFile(childOf(folder_.root(), name), content);
        }
    }
    Files files() const {
        Files result;
        for (const std::string& name : spelledNamesIn(folder_.root())) {
            result[name] = readLongFile(childOf(folder_.root(), name));
        }
        return result;
    }

    TempFolder folder_;
    WindowsFileSystem fileSystem_;
};

// ---- Moves ----

struct MoveCase {
    const char* name;
    Files before;
    const char* from;
    const char* to;
    std::error_code error;
    Files after;
};

class MoveTest : public WindowsFileSystemTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveTest, RenamesWithoutReplacing) {
    const MoveCase& row = GetParam();
    writeFiles(row.before);
    const std::unique_ptr<OpenFolder> folder = open();
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->moveNoReplace(row.from, row.to), row.error);
    EXPECT_EQ(files(), row.after);
}

const std::error_code none;
const std::error_code exists = std::make_error_code(std::errc::file_exists);

MoveCase invalid(const char* name, const char* to) {
    return {name, {{"a.jpg", "a"}}, "a.jpg", to, invalidNameError(), {{"a.jpg", "a"}}};
}

// 260 UTF-16 units: more than the 255 that a name may have.
const std::string longerThanAnyVolumeTakes = std::string(256, 'x') + ".jpg";

MoveCase accepted(const char* name, const char* to) {
    return {name, {{"a.jpg", "a"}}, "a.jpg", to, none, {{to, "a"}}};
}

const auto moveCases = ::testing::Values(
    MoveCase{"plain", {{"a.jpg", "a"}}, "a.jpg", "pix0.jpg", none, {{"pix0.jpg", "a"}}},
    MoveCase{"existing_name",
             {{"a.jpg", "a"}, {"pix0.jpg", "b"}},
             "a.jpg",
             "pix0.jpg",
             exists,
             {{"a.jpg", "a"}, {"pix0.jpg", "b"}}},
    MoveCase{"existing_name_in_other_case",
             {{"a.jpg", "a"}, {"PIX0.JPG", "b"}},
             "a.jpg",
             "pix0.jpg",
             exists,
             {{"a.jpg", "a"}, {"PIX0.JPG", "b"}}},
    MoveCase{"missing_file",
             {{"b.jpg", "b"}},
             "a.jpg",
             "pix0.jpg",
             std::make_error_code(std::errc::no_such_file_or_directory),
             {{"b.jpg", "b"}}},
    MoveCase{"same_name", {{"a.jpg", "a"}}, "a.jpg", "a.jpg", none, {{"a.jpg", "a"}}},
    // Wine reports the direct rename done and keeps the old spelling: the temporary name
    // mends that.
    MoveCase{"letter_case_only", {{"m3.txt", "m"}}, "m3.txt", "M3.TXT", none, {{"M3.TXT", "m"}}},
    MoveCase{"cyrillic", {{"я.jpg", "я"}}, "я.jpg", "фото 1.jpg", none, {{"фото 1.jpg", "я"}}},
    MoveCase{
        "outside_every_code_page", {{"😀.jpg", "e"}}, "😀.jpg", "ĳ😀ǅ.jpg", none, {{"ĳ😀ǅ.jpg", "e"}}},
    invalid("colon", "pix:0.jpg"), invalid("question_mark", "pix?.jpg"),
    invalid("star", "pix*.jpg"), invalid("angle", "pix<0>.jpg"), invalid("bar", "a|b.jpg"),
    invalid("quote", "a\"b.jpg"), invalid("control_code", "a\tb.jpg"),
    invalid("trailing_dot", "pix0."), invalid("trailing_blank", "pix0 "), invalid("device", "CON"),
    invalid("device_with_extension", "con.jpg"), invalid("port_with_extension", "COM1.jpg"),
    invalid("printer_port", "lpt9.tar.gz"), invalid("device_then_blank", "NUL .txt"),
    invalid("port_with_superscript", "com¹.jpg"),
    MoveCase{"longer_than_the_volume_takes",
             {{"a.jpg", "a"}},
             "a.jpg",
             longerThanAnyVolumeTakes.c_str(),
             std::make_error_code(std::errc::filename_too_long),
             {{"a.jpg", "a"}}},
    accepted("device_name_inside", "console.jpg"), accepted("two_digit_port", "com10.jpg"),
    accepted("leading_dot", ".pix0.jpg"), accepted("inner_dot_and_blank", "pix 0.x.jpg"));

std::string nameOfMoveCase(const ::testing::TestParamInfo<MoveCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Table, MoveTest, moveCases, nameOfMoveCase);

// The one call that never replaces, which the program makes on Windows, on the same table
// through the held folder: Wine has that call too, with its race, which the reservation of
// the new name closes where the program runs under Wine.
class OneCallMoveTest : public MoveTest {};

TEST_P(OneCallMoveTest, RenamesWithoutReplacing) {
    const MoveCase& row = GetParam();
    writeFiles(row.before);
    FolderIdentity identity;
    std::error_code error;
    OwnedHandle handle =
        openFolderHandle(longFolderPath(folder_.root()), FolderHold::pinned, identity, error);
    ASSERT_FALSE(error) << error.message();
    const HeldFolder folder({folder_.root(), identity}, std::move(handle));
    HeldEntry entry;
    error = folder.open(wideFromUtf8(row.from), entry);
    if (!error) {
        error = moveHeldEntry(folder, entry, wideFromUtf8(row.to), MoveSteps::oneCall);
    }
    EXPECT_EQ(error, row.error);
    entry.handle.reset();
    EXPECT_EQ(files(), row.after);
}

INSTANTIATE_TEST_SUITE_P(Table, OneCallMoveTest, moveCases, nameOfMoveCase);

TEST_F(WindowsFileSystemTest, AFileOpenInAnotherProgramIsBusy) {
    writeFiles({{"a.jpg", "a"}});
    const HANDLE other = ::CreateFileW(verbatim(childOf(folder_.root(), "a.jpg")).c_str(),
                                       GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    const std::unique_ptr<OpenFolder> folder = open();
    const std::error_code error = folder->moveNoReplace("a.jpg", "pix0.jpg");
    ::CloseHandle(other);
    EXPECT_EQ(error, std::errc::device_or_resource_busy);
    EXPECT_EQ(failureReason(error), "файл занят");
    EXPECT_EQ(files(), (Files{{"a.jpg", "a"}}));
}

TEST_F(WindowsFileSystemTest, PathsLongerThanTheOldLimitWork) {
    fs::path deep = folder_.root();
    for (int level = 0; level < 5; ++level) {
        deep /= std::wstring(60, static_cast<wchar_t>(L'a' + level));
        ASSERT_TRUE(::CreateDirectoryW(verbatim(deep).c_str(), nullptr));
    }
    ASSERT_GT(deep.native().size(), 300u);
    writeLongFile(deep / "a.jpg", "deep");
    const std::unique_ptr<OpenFolder> folder = open(deep);
    ASSERT_TRUE(folder);
    std::unique_ptr<EntryAttributes> read = folder->readAttributes("a.jpg", attribute::normal);
    ASSERT_TRUE(read);
    EXPECT_FALSE(folder->setAttributes("a.jpg", attribute::normal, read.get()));
    EXPECT_FALSE(folder->moveNoReplace("a.jpg", "pix0.jpg"));
    EXPECT_FALSE(folder->setAttributes("pix0.jpg", attribute::readOnly, read.get()));
    read.reset();  // the run lets the file go after its calls
    EXPECT_EQ(readLongFile(deep / "pix0.jpg"), "deep");
    EXPECT_EQ(attributesOf(deep / "pix0.jpg") & FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(existsAt(deep / "a.jpg"));
    setAttributesOf(deep / "pix0.jpg", FILE_ATTRIBUTE_NORMAL);
}

// ---- Attributes ----

struct WordCase {
    AttributeWord word;
    DWORD stored;  // read-only, hidden, archive as GetFileAttributesW gives them back
};

class AttributeWordTest : public WindowsFileSystemTest,
                          public ::testing::WithParamInterface<WordCase> {};

TEST_P(AttributeWordTest, TheWordsBitsAreWhatTheFileBears) {
    writeFiles({{"a.jpg", "a"}});
    const fs::path file = childOf(folder_.root(), "a.jpg");
    ASSERT_TRUE(setAttributesOf(file, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    const std::unique_ptr<OpenFolder> folder = open();
    std::unique_ptr<EntryAttributes> read = folder->readAttributes("a.jpg", attribute::normal);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->word(), attribute::hidden | attribute::archive);

    EXPECT_FALSE(folder->setAttributes("a.jpg", GetParam().word, read.get()));

    // Wine stores no archive bit: every file reads back with it.
    const DWORD compared = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                           (underWine() ? 0 : FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(attributesOf(file) & compared, GetParam().stored & compared);
    // What the entry keeps of its writes is what the file reads back once it is let go.
    const AttributeWord kept = read->word();
    read.reset();
    const std::unique_ptr<EntryAttributes> again =
        folder->readAttributes("a.jpg", attribute::normal);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->word() & compared, kept & compared);
    setAttributesOf(file, FILE_ATTRIBUTE_NORMAL);
}

INSTANTIATE_TEST_SUITE_P(Table, AttributeWordTest,
                         ::testing::Values(WordCase{128, 0}, WordCase{1, 1}, WordCase{130, 2},
                                           WordCase{3, 3}, WordCase{160, 32}, WordCase{33, 33},
                                           WordCase{162, 34}, WordCase{35, 35}),
                         [](const ::testing::TestParamInfo<WordCase>& info) {
                             return "word_" + std::to_string(info.param.word);
                         });

// A bit beside the word's own that the file bears (not content indexed) is kept when the
// word is set. The same test runs on Windows and under Wine, which keeps no such bit: what the
// file system stored of it before is what it must bear after, next to the hidden bit asked for.
TEST_F(WindowsFileSystemTest, OtherSettableBitsAreKept) {
    writeFiles({{"a.jpg", "a"}});
    const fs::path file = childOf(folder_.root(), "a.jpg");
    ASSERT_TRUE(setAttributesOf(file, FILE_ATTRIBUTE_NOT_CONTENT_INDEXED));
    const DWORD stored = attributesOf(file) & FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (!underWine()) {
        EXPECT_EQ(stored, static_cast<DWORD>(FILE_ATTRIBUTE_NOT_CONTENT_INDEXED));
    }
    const std::unique_ptr<OpenFolder> folder = open();
    EXPECT_FALSE(folder->setAttributes("a.jpg", attribute::hidden | attribute::normal, nullptr));
    EXPECT_EQ(attributesOf(file) & (FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_HIDDEN),
              stored | FILE_ATTRIBUTE_HIDDEN);
    setAttributesOf(file, FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsFileSystemTest, AFolderInTheFolderGetsNoAttributes) {
    ASSERT_TRUE(::CreateDirectoryW(verbatim(childOf(folder_.root(), "sub.jpg")).c_str(), nullptr));
    const std::unique_ptr<OpenFolder> folder = open();
    EXPECT_FALSE(folder->setAttributes("sub.jpg", attribute::normal, nullptr));
    EXPECT_EQ(folder->setAttributes("sub.jpg", attribute::hidden, nullptr),
              std::error_code(FileError::notRegularFile));
    EXPECT_EQ(attributesOf(childOf(folder_.root(), "sub.jpg")) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST_F(WindowsFileSystemTest, AMissingFileIsNotFound) {
    const std::unique_ptr<OpenFolder> folder = open();
    EXPECT_EQ(folder->readAttributes("none.jpg", attribute::normal), nullptr);
    EXPECT_EQ(folder->setAttributes("none.jpg", attribute::readOnly, nullptr),
              std::errc::no_such_file_or_directory);
}

// ---- The chosen folder ----

TEST_F(WindowsFileSystemTest, AnotherFolderAtThePathIsRefused) {
    const fs::path photos = folder_.folder("photos");
    const ChosenFolder before = chosen(photos);
    ASSERT_TRUE(
        ::MoveFileExW(verbatim(photos).c_str(), verbatim(folder_.root() / "moved").c_str(), 0));
    ASSERT_TRUE(::CreateDirectoryW(verbatim(photos).c_str(), nullptr));
    std::error_code error;
    EXPECT_EQ(fileSystem_.openFolder(before, error), nullptr);
    EXPECT_EQ(error, std::error_code(FileError::folderReplaced));

    fs::remove_all(photos);
    EXPECT_EQ(fileSystem_.openFolder(before, error), nullptr);
    EXPECT_EQ(error, std::error_code(FileError::folderReplaced));
}

// Windows refuses to move a folder that a run holds open (Wine too, with another error); a
// file system that lets it go has the check before the next file find it gone.
TEST_F(WindowsFileSystemTest, AHeldFolderStaysOrIsFoundReplaced) {
    const fs::path photos = folder_.folder("photos");
    writeLongFile(photos / "a.jpg", "a");
    const std::unique_ptr<OpenFolder> folder = open(photos);
    ASSERT_FALSE(folder->check());
    const fs::path moved = folder_.root() / "moved";
    if (!::MoveFileExW(verbatim(photos).c_str(), verbatim(moved).c_str(), 0)) {
        if (!underWine()) {
            EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        }
        EXPECT_TRUE(existsAt(photos / "a.jpg"));
        EXPECT_FALSE(folder->check());
        return;
    }
    ASSERT_TRUE(::CreateDirectoryW(verbatim(photos).c_str(), nullptr));
    EXPECT_EQ(folder->check(), std::error_code(FileError::folderReplaced));
}

// ---- The reasons that the report gives ----

struct ReasonCase {
    DWORD error;
    const char* reason;
};

class WindowsReasonTest : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(WindowsReasonTest, TheReportWordsTheWindowsError) {
    EXPECT_EQ(failureReason(errorOfWindows(GetParam().error)), GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WindowsReasonTest,
    ::testing::Values(ReasonCase{ERROR_ALREADY_EXISTS, "файл с таким именем уже есть"},
                      ReasonCase{ERROR_FILE_EXISTS, "файл с таким именем уже есть"},
                      ReasonCase{ERROR_FILE_NOT_FOUND, "файл не найден"},
                      ReasonCase{ERROR_PATH_NOT_FOUND, "файл не найден"},
                      ReasonCase{ERROR_ACCESS_DENIED, "нет доступа"},
                      ReasonCase{ERROR_SHARING_VIOLATION, "файл занят"},
                      ReasonCase{ERROR_LOCK_VIOLATION, "файл занят"},
                      ReasonCase{ERROR_FILENAME_EXCED_RANGE, "слишком длинное имя"},
                      ReasonCase{ERROR_INVALID_NAME, "недопустимое имя"},
                      ReasonCase{ERROR_WRITE_PROTECT, "файловая система только для чтения"},
                      ReasonCase{ERROR_DISK_FULL, "нет места на диске"}),
    [](const ::testing::TestParamInfo<ReasonCase>& info) {
        return "error_" + std::to_string(info.param.error);
    });

TEST(WindowsReason, AnotherErrorKeepsItsNumber) {
    const std::string reason = failureReason(errorOfWindows(ERROR_NOT_SAME_DEVICE));
    EXPECT_TRUE(reason.starts_with("ошибка 17 (")) << reason;
}

}  // namespace
}  // namespace bastrel
