#include "rename/rename_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <utility>

#include "rename/rename_job.h"
#include "tests/rename/fake_file_system.h"
#include "tests/rename/scripted_window.h"

namespace bastrel {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using testing::FakeFileSystem;
using ::testing::IsEmpty;
using testing::ScriptedWindow;
using ::testing::UnorderedElementsAre;

using Ending = RenameOutcome::Ending;

constexpr int okCancelQuestion = 33;
constexpr int critical = 16;

std::vector<std::string> fileNames(const FakeFileSystem& fs) {
    std::vector<std::string> names;
    for (const auto& [path, file] : fs.files) {
        names.push_back(path);
    }
    return names;
}

class RenameRunTest : public ::testing::Test {
protected:
    void addEntries(const std::vector<std::string>& names) {
        for (const auto& name : names) {
            fs.add(window.folder.string() + "/" + name, "content of " + name);
            window.entries.emplace_back(name);
        }
    }

    ScriptedWindow window;
    FakeFileSystem fs;
};

TEST_F(RenameRunTest, RenamesEveryEntryInOrderAndCountsThem) {
    addEntries({"a.jpg", "b.jpg", "c.jpg"});

    const RenameOutcome outcome = runRename(window, fs);

    EXPECT_EQ(outcome.ending, Ending::completed);
    EXPECT_THAT(outcome.failures, IsEmpty());
    EXPECT_EQ(fs.files.at("/photos/pix0.jpg").content, "content of a.jpg");
    EXPECT_EQ(fs.files.at("/photos/pix1.jpg").content, "content of b.jpg");
    EXPECT_EQ(fs.files.at("/photos/pix2.jpg").content, "content of c.jpg");
    EXPECT_THAT(fileNames(fs),
                UnorderedElementsAre("/photos/pix0.jpg", "/photos/pix1.jpg", "/photos/pix2.jpg"));
    EXPECT_THAT(window.progress, ElementsAre("1 из 3", "2 из 3", "3 из 3", "3 из 3"));
    EXPECT_EQ(window.refreshes, 1);
    ASSERT_EQ(window.boxes.shown.size(), 1u);
    EXPECT_EQ(window.boxes.shown[0].prompt, "Вы действительно хотите этого?");
    EXPECT_EQ(window.boxes.shown[0].title, "Ответь!");
    EXPECT_EQ(window.boxes.shown[0].style, okCancelQuestion);
}

TEST_F(RenameRunTest, ResetsAttributesThenMovesThenSetsTheWordOnTheNewName) {
    addEntries({"a.jpg"});
    window.checks = {CheckValue::ticked, CheckValue::clear, CheckValue::clear};

    runRename(window, fs);

    EXPECT_THAT(fs.calls,
                ElementsAre("open /photos", "read /photos/a.jpg", "set /photos/a.jpg 128",
                            "move /photos/a.jpg /photos/pix0.jpg", "set /photos/pix0.jpg 1"));
}

TEST_F(RenameRunTest, CancelReadsAndTouchesNothing) {
    addEntries({"a.jpg"});
    window.progress.clear();
    for (const int answer : {2, 0}) {  // Cancel, or the box closed
        window.boxes.answers = {static_cast<MessageAnswer>(answer)};
        const RenameOutcome outcome = runRename(window, fs);
        EXPECT_EQ(outcome.ending, Ending::cancelled);
    }
    EXPECT_EQ(window.valuesRead, 0);
    EXPECT_THAT(fs.calls, IsEmpty());
    EXPECT_THAT(window.progress, IsEmpty());
    EXPECT_EQ(window.refreshes, 0);
}

TEST_F(RenameRunTest, EmptyListCallsNoFileOperation) {
    const RenameOutcome outcome = runRename(window, fs);

    EXPECT_EQ(outcome.ending, Ending::completed);
    EXPECT_THAT(fs.calls, IsEmpty());
    EXPECT_THAT(window.progress, ElementsAre("0 из 0"));
    EXPECT_EQ(window.refreshes, 1);
}

struct NamingCase {
    const char* title;
    std::string folder;
    std::string prefix;
    std::string startNumber;
    std::string extension;
    std::vector<std::string> expected;  // full new paths, in order
};

class NamingTest : public ::testing::TestWithParam<NamingCase> {};

TEST_P(NamingTest, BuildsPrefixNumberExtensionInTheFolder) {
    const NamingCase& c = GetParam();
    ScriptedWindow window;
    FakeFileSystem fs;
    window.folder = c.folder;
    window.prefix = c.prefix;
    window.startNumber = c.startNumber;
    window.extension = c.extension;
    const std::string separator = c.folder.ends_with('/') ? "" : "/";
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        const std::string name = "old" + std::to_string(i);
        fs.add(c.folder + separator + name, name);
        window.entries.emplace_back(name);
    }

    runRename(window, fs);

    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        ASSERT_TRUE(fs.files.contains(c.expected[i])) << c.expected[i];
        EXPECT_EQ(fs.files.at(c.expected[i]).content, "old" + std::to_string(i));
    }
    EXPECT_EQ(fs.files.size(), c.expected.size());
}

INSTANTIATE_TEST_SUITE_P(
    Names, NamingTest,
    ::testing::Values(
        NamingCase{"RootFolder", "/", "pix", "0", ".jpg", {"/pix0.jpg", "/pix1.jpg"}},
        NamingCase{"FolderEndingInSeparator", "/photos/", "pix", "0", ".jpg", {"/photos/pix0.jpg"}},
        NamingCase{"HalfRoundsDown", "/p", "pix", "2.5", ".jpg", {"/p/pix2.jpg"}},
        NamingCase{"HalfRoundsUp", "/p", "pix", "3.5", ".jpg", {"/p/pix4.jpg"}},
        NamingCase{
            "Negative", "/p", "pix", "-1", ".jpg", {"/p/pix-1.jpg", "/p/pix0.jpg", "/p/pix1.jpg"}},
        NamingCase{"EmptyStart", "/p", "pix", "", ".jpg", {"/p/pix0.jpg"}},
        NamingCase{"NoLeadingNumber", "/p", "pix", "abc", ".jpg", {"/p/pix0.jpg"}},
        NamingCase{"Hexadecimal", "/p", "pix", "&H10", ".jpg", {"/p/pix16.jpg"}},
        NamingCase{"ExtensionWithoutDot", "/p", "pix", "0", "jpg", {"/p/pix0jpg"}},
        NamingCase{"EmptyPrefix", "/p", "", "0", ".jpg", {"/p/0.jpg", "/p/1.jpg"}},
        NamingCase{"NoZeroFill", "/p", "pix", "9", ".jpg", {"/p/pix9.jpg", "/p/pix10.jpg"}},
        NamingCase{"CyrillicPrefix", "/p", "фото", "1", ".jpg", {"/p/фото1.jpg"}}),
    [](const auto& info) { return std::string(info.param.title); });

struct AttributeCase {
    CheckValue readOnly, hidden, archive;
    AttributeWord word;
};

class AttributeWordTest : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(AttributeWordTest, GoesOntoTheRenamedFile) {
    const AttributeCase& c = GetParam();
    ScriptedWindow window;
    FakeFileSystem fs;
    fs.add("/photos/a.jpg", "a");
    window.entries = {"a.jpg"};
    window.checks = {c.readOnly, c.hidden, c.archive};

    runRename(window, fs);

    EXPECT_EQ(attributeWordOf(c.readOnly, c.hidden, c.archive), c.word);
    EXPECT_EQ(fs.calls.back(), "set /photos/pix0.jpg " + std::to_string(c.word));
}

constexpr auto clear = CheckValue::clear;
constexpr auto ticked = CheckValue::ticked;
constexpr auto greyed = CheckValue::greyed;

INSTANTIATE_TEST_SUITE_P(EveryCombination, AttributeWordTest,
                         ::testing::Values(AttributeCase{clear, clear, clear, 128},
                                           AttributeCase{ticked, clear, clear, 1},
                                           AttributeCase{clear, ticked, clear, 130},
                                           AttributeCase{ticked, ticked, clear, 3},
                                           AttributeCase{clear, clear, ticked, 160},
                                           AttributeCase{ticked, clear, ticked, 33},
                                           AttributeCase{clear, ticked, ticked, 162},
                                           AttributeCase{ticked, ticked, ticked, 35},
                                           AttributeCase{greyed, greyed, greyed, 128},
                                           AttributeCase{greyed, ticked, clear, 130}));

class StartOverflowTest : public ::testing::TestWithParam<std::string> {};

TEST_P(StartOverflowTest, ShowsTheErrorBoxBeforeAnyFile) {
    ScriptedWindow window;
    FakeFileSystem fs;
    fs.add("/photos/a.jpg", "a");
    window.entries = {"a.jpg"};
    window.startNumber = GetParam();

    const RenameOutcome outcome = runRename(window, fs);

    EXPECT_EQ(outcome.ending, Ending::runtimeError);
    EXPECT_THAT(fs.calls, IsEmpty());
    ASSERT_EQ(window.boxes.shown.size(), 2u);
    EXPECT_EQ(window.boxes.shown[1].prompt, "Ошибка Переполнение 6");
    EXPECT_EQ(window.boxes.shown[1].title, "Обшибочка вышла");
    EXPECT_EQ(window.boxes.shown[1].style, critical);
    EXPECT_THAT(window.progress, IsEmpty());
    EXPECT_EQ(window.refreshes, 0);
}

INSTANTIATE_TEST_SUITE_P(OutOfRange, StartOverflowTest,
                         ::testing::Values("3000000000", "1E+20", "-2147483649", "1e400",
                                           "9999999999999999"));

TEST_F(RenameRunTest, IncrementPastTheLargestNumberEndsAfterTheFirstFile) {
    addEntries({"a.jpg", "b.jpg"});
    window.startNumber = "2147483647";
    window.checks = {clear, ticked, clear};

    const RenameOutcome outcome = runRename(window, fs);

    EXPECT_EQ(outcome.ending, Ending::runtimeError);
    ASSERT_TRUE(fs.files.contains("/photos/pix2147483647.jpg"));
    EXPECT_EQ(fs.files.at("/photos/pix2147483647.jpg").attributes, attribute::hidden);
    EXPECT_TRUE(fs.files.contains("/photos/b.jpg"));
    EXPECT_THAT(window.progress, IsEmpty());
    EXPECT_EQ(window.refreshes, 0);
    ASSERT_EQ(window.boxes.shown.size(), 2u);
    EXPECT_EQ(window.boxes.shown[1].prompt, "Ошибка Переполнение 6");
}

TEST_F(RenameRunTest, ExistingNameLeavesBothFilesAsTheyWereAndIsReported) {
    addEntries({"a.jpg", "b.jpg"});
    fs.add("/photos/pix0.jpg", "bystander", attribute::archive);
    fs.files.at("/photos/a.jpg").attributes = attribute::hidden | attribute::system;
    window.checks = {ticked, ticked, ticked};

    const RenameOutcome outcome = runRename(window, fs);

    EXPECT_EQ(outcome.ending, Ending::completed);
    EXPECT_EQ(fs.files.at("/photos/pix0.jpg").content, "bystander");
    EXPECT_EQ(fs.files.at("/photos/pix0.jpg").attributes, attribute::archive);
    EXPECT_EQ(fs.files.at("/photos/a.jpg").content, "content of a.jpg");
    EXPECT_EQ(fs.files.at("/photos/a.jpg").attributes, attribute::hidden | attribute::system);
    EXPECT_EQ(fs.files.at("/photos/pix1.jpg").content, "content of b.jpg");
    EXPECT_EQ(fs.files.at("/photos/pix1.jpg").attributes, 35u);
    EXPECT_THAT(window.progress, ElementsAre("1 из 2", "2 из 2", "2 из 2"));
    ASSERT_EQ(window.boxes.shown.size(), 2u);
    EXPECT_EQ(window.boxes.shown[1].prompt,
              "Не удалось переименовать файлов: 1\n"
              "a.jpg -> pix0.jpg: файл с таким именем уже есть");
    EXPECT_EQ(window.boxes.shown[1].title, "Обшибочка вышла");
    EXPECT_EQ(window.boxes.shown[1].style, critical);
}

TEST_F(RenameRunTest, ReportListsTenFailuresAndCountsTheRest) {
    std::vector<std::string> names;
    for (int i = 0; i < 13; ++i) {
        names.push_back("f" + std::to_string(i));
        fs.add("/photos/pix" + std::to_string(i) + ".jpg", "taken");
    }
    addEntries(names);
    fs.failingMoves["/photos/f12"] = std::make_error_code(std::errc::permission_denied);

    const RenameOutcome outcome = runRename(window, fs);

    EXPECT_EQ(outcome.failures.size(), 13u);
    std::string expected = "Не удалось переименовать файлов: 13";
    for (int i = 0; i < 10; ++i) {
        expected += "\nf" + std::to_string(i) + " -> pix" + std::to_string(i) +
                    ".jpg: файл с таким именем уже есть";
    }
    expected += "\nи ещё 3";
    EXPECT_EQ(window.boxes.shown.back().prompt, expected);
    EXPECT_EQ(fileNames(fs).size(), 26u);
}

TEST_F(RenameRunTest, ReportShowsReasonsAndNamesThatAreNotUtf8Readably) {
    addEntries({"gone.jpg", "locked.jpg", "\xff.jpg"});
    fs.files.erase("/photos/gone.jpg");
    fs.failingMoves["/photos/locked.jpg"] =
        std::make_error_code(std::errc::operation_not_permitted);
    fs.failingMoves["/photos/\xff.jpg"] = std::make_error_code(std::errc::filename_too_long);

    runRename(window, fs);

    EXPECT_EQ(window.boxes.shown.back().prompt,
              "Не удалось переименовать файлов: 3\n"
              "gone.jpg -> pix0.jpg: файл не найден\n"
              "locked.jpg -> pix1.jpg: нет доступа\n"
              "\uFFFD.jpg -> pix2.jpg: слишком длинное имя");
}

struct UnsafeNameCase {
    const char* title;
    std::string prefix;
    std::string extension;
};

class UnsafeNameTest : public ::testing::TestWithParam<UnsafeNameCase> {};

TEST_P(UnsafeNameTest, NewNameOutsideTheFolderTouchesNothing) {
    ScriptedWindow window;
    FakeFileSystem fs;
    fs.add("/photos/a.jpg", "a");
    window.entries = {"a.jpg"};
    window.prefix = GetParam().prefix;
    window.extension = GetParam().extension;

    const RenameOutcome outcome = runRename(window, fs);

    EXPECT_THAT(fs.calls, IsEmpty());
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(outcome.failures[0].error, invalidNameError());
    EXPECT_THAT(window.boxes.shown.back().prompt, ::testing::EndsWith(": недопустимое имя"));
    EXPECT_THAT(window.progress, ElementsAre("1 из 1", "1 из 1"));
}

INSTANTIATE_TEST_SUITE_P(Prefixes, UnsafeNameTest,
                         ::testing::Values(UnsafeNameCase{"ParentFolder", "../", ".jpg"},
                                           UnsafeNameCase{"Subfolder", "sub/pix", ".jpg"},
                                           UnsafeNameCase{"AbsolutePath", "/tmp/pix", ".jpg"},
                                           UnsafeNameCase{"SeparatorInExtension", "pix", "/../x"},
                                           UnsafeNameCase{"Nul", std::string("pi\0x", 4), ".jpg"}),
                         [](const auto& info) { return std::string(info.param.title); });

TEST_F(RenameRunTest, ListThatShrinksDuringAYieldGetsNoFileOperationPastItsEnd) {
    addEntries({"a.jpg", "b.jpg", "c.jpg"});
    window.onYield = [&] { window.entries.resize(1); };

    const RenameOutcome outcome = runRename(window, fs);

    EXPECT_EQ(outcome.ending, Ending::completed);
    EXPECT_THAT(outcome.failures, IsEmpty());
    EXPECT_THAT(fs.calls,
                ElementsAre("open /photos", "read /photos/a.jpg", "set /photos/a.jpg 128",
                            "move /photos/a.jpg /photos/pix0.jpg", "set /photos/pix0.jpg 128"));
    EXPECT_THAT(window.progress, ElementsAre("1 из 3", "2 из 3", "3 из 3", "3 из 3"));
}

// A listed name that is not one name of the folder (Windows lists a Linux name with a
// backslash through Wine) is the old name's fault: it gets no call, is reported as such and
// uses up its number.
TEST_F(RenameRunTest, OldNameThatIsNoSingleNameIsReportedAsTheOldNamesFault) {
    addEntries({"b.jpg"});
    const std::string separated =
        std::string("a") + static_cast<char>(std::filesystem::path::preferred_separator) + "b.jpg";
    window.entries = {separated, "b.jpg"};

    const RenameOutcome outcome = runRename(window, fs);

    EXPECT_THAT(fs.calls,
                ElementsAre("open /photos", "read /photos/b.jpg", "set /photos/b.jpg 128",
                            "move /photos/b.jpg /photos/pix1.jpg", "set /photos/pix1.jpg 128"));
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(outcome.failures[0].oldName, separated);
    EXPECT_EQ(outcome.failures[0].error, std::error_code(FileError::oldNameUnusable));
    EXPECT_THAT(window.boxes.shown.back().prompt,
                ::testing::EndsWith(" -> pix0.jpg: система не принимает прежнее имя"));
}

TEST_F(RenameRunTest, EmptyEntryNeverNamesTheFolderItself) {
    addEntries({"a.jpg"});
    window.entries = {"", ".", "..", "a.jpg"};

    runRename(window, fs);

    ASSERT_GE(fs.calls.size(), 2u);
    EXPECT_EQ(fs.calls[0], "open /photos");
    EXPECT_EQ(fs.calls[1], "read /photos/a.jpg");
    EXPECT_TRUE(fs.files.contains("/photos/pix3.jpg"));
}

TEST_F(RenameRunTest, FolderChangedDuringARunAppliesToTheRemainingFiles) {
    addEntries({"a.jpg", "b.jpg"});
    fs.add("/other/b.jpg", "other b");
    window.onYield = [&] { window.folder = "/other"; };

    runRename(window, fs);

    EXPECT_EQ(fs.files.at("/photos/pix0.jpg").content, "content of a.jpg");
    EXPECT_EQ(fs.files.at("/other/pix1.jpg").content, "other b");
    EXPECT_TRUE(fs.files.contains("/photos/b.jpg"));
    EXPECT_THAT(fs.calls, Contains("open /other").Times(1));
}

TEST_F(RenameRunTest, FolderCheckedAfterEachYieldThatHandledAnythingAndNotReopenedWhileItStays) {
    addEntries({"a.jpg", "b.jpg", "c.jpg"});
    window.onYield = [] {};  // something was handled in every yield

    runRename(window, fs);

    EXPECT_THAT(fs.calls, Contains("open /photos").Times(1));
    EXPECT_THAT(fs.calls, Contains("check /photos").Times(2));
    EXPECT_EQ(fs.calls[5], "check /photos") << "before the second file's first call";
}

TEST_F(RenameRunTest, FolderReplacedDuringAYieldLeavesTheRestAloneAndIsReported) {
    addEntries({"a.jpg", "b.jpg", "c.jpg"});
    window.onYield = [&] { fs.folders["/photos"] = {7, 7}; };

    const RenameOutcome outcome = runRename(window, fs);

    EXPECT_EQ(outcome.ending, Ending::completed);
    EXPECT_THAT(fileNames(fs),
                UnorderedElementsAre("/photos/pix0.jpg", "/photos/b.jpg", "/photos/c.jpg"));
    EXPECT_EQ(fs.calls.back(), "check /photos");
    ASSERT_EQ(outcome.failures.size(), 2u);
    EXPECT_EQ(outcome.failures[0].error, FileError::folderReplaced);
    EXPECT_EQ(window.boxes.shown.back().prompt,
              "Не удалось переименовать файлов: 2\n"
              "b.jpg -> pix1.jpg: папка заменена\n"
              "c.jpg -> pix2.jpg: папка заменена");
}

// An entry that the file system refuses at its read (a folder, a pipe, something mounted
// on it) gets no call that could change it; it is reported and its number is used up.
TEST_F(RenameRunTest, EntryRefusedAtItsReadGetsNoOtherCallAndIsReported) {
    addEntries({"a.jpg", "b.jpg", "c.jpg"});
    fs.files.at("/photos/b.jpg").attributes = attribute::hidden;
    fs.refusals["/photos/b.jpg"] = FileError::mountPoint;
    window.checks = {ticked, clear, clear};

    const RenameOutcome outcome = runRename(window, fs);

    EXPECT_EQ(outcome.ending, Ending::completed);
    EXPECT_THAT(fileNames(fs),
                UnorderedElementsAre("/photos/pix0.jpg", "/photos/b.jpg", "/photos/pix2.jpg"));
    EXPECT_EQ(fs.files.at("/photos/b.jpg").attributes, attribute::hidden);
    const std::vector<std::string> callsOfB = {"read /photos/b.jpg"};
    std::vector<std::string> touchingB;
    for (const std::string& call : fs.calls) {
        if (call.find("/photos/b.jpg") != std::string::npos) {
            touchingB.push_back(call);
        }
    }
    EXPECT_EQ(touchingB, callsOfB);
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_TRUE(outcome.failures[0].attributesRestored);
    EXPECT_EQ(window.boxes.shown.back().prompt,
              "Не удалось переименовать файлов: 1\n"
              "b.jpg -> pix1.jpg: на это имя смонтирована другая файловая система");
}

// Another program replaces the folder while the window handles nothing: the check that comes
// at least once a frame finds it, and the files from then on are reported.
TEST_F(RenameRunTest, FolderReplacedWhileTheWindowHandlesNothingIsFoundWithinAFrame) {
    struct SlowFirstFile : ScriptedWindow {
        std::function<void()> afterFirstFile;
        void showProgress(const std::string& text) override {
            ScriptedWindow::showProgress(text);
            if (afterFirstFile) {
                std::exchange(afterFirstFile, nullptr)();
            }
        }
    };
    SlowFirstFile quiet;
    quiet.folder = window.folder;
    quiet.folderIdentity = window.folderIdentity;
    quiet.entries = {"a.jpg", "b.jpg"};
    fs.add("/photos/a.jpg", "content of a.jpg");
    fs.add("/photos/b.jpg", "content of b.jpg");
    quiet.afterFirstFile = [&] {
        fs.folders["/photos"] = {7, 7};
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };

    const RenameOutcome outcome = runRename(quiet, fs);

    EXPECT_EQ(outcome.ending, Ending::completed);
    EXPECT_THAT(fileNames(fs), UnorderedElementsAre("/photos/pix0.jpg", "/photos/b.jpg"));
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(outcome.failures[0].oldName, "b.jpg");
    EXPECT_EQ(outcome.failures[0].error, FileError::folderReplaced);
}

TEST_F(RenameRunTest, AttributeWordThatCannotBeSetIsKeptApartFromFailedRenames) {
    addEntries({"a.jpg", "b.jpg"});
    fs.failingSets["/photos/pix1.jpg"] = FileError::linkKeepsNoAttributes;
    window.checks = {ticked, clear, clear};

    const RenameOutcome outcome = runRename(window, fs);

    EXPECT_THAT(outcome.failures, IsEmpty());
    ASSERT_EQ(outcome.attributeFailures.size(), 1u);
    EXPECT_EQ(outcome.attributeFailures[0].oldName, "b.jpg");
    EXPECT_EQ(outcome.attributeFailures[0].newName, "pix1.jpg");
    EXPECT_EQ(outcome.attributeFailures[0].error, FileError::linkKeepsNoAttributes);
    EXPECT_EQ(fs.files.at("/photos/pix1.jpg").content, "content of b.jpg");
    ASSERT_EQ(window.boxes.shown.size(), 2u) << "a box with only the attributes section";
    EXPECT_EQ(window.boxes.shown[1].prompt,
              "Не удалось задать атрибуты файлов: 1\n"
              "b.jpg -> pix1.jpg: ссылка, атрибуты не хранятся");
    EXPECT_EQ(window.boxes.shown[1].title, "Обшибочка вышла");
    EXPECT_EQ(window.boxes.shown[1].style, critical);
}

TEST_F(RenameRunTest, MoreEntriesThanASixteenBitCountAreAllRenamed) {
    const int count = 40000;
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back("n" + std::to_string(i));
    }
    addEntries(names);

    runRename(window, fs);

    EXPECT_TRUE(fs.files.contains("/photos/pix39999.jpg"));
    EXPECT_FALSE(fs.files.contains("/photos/n39999"));
    EXPECT_EQ(window.progress.back(), "40000 из 40000");
}

TEST_F(RenameRunTest, SecondRunCountsFromTheSameStartNumber) {
    addEntries({"a.jpg"});
    window.startNumber = "5";
    runRename(window, fs);
    window.entries = {"pix5.jpg"};
    window.prefix = "img";

    runRename(window, fs);

    EXPECT_THAT(fileNames(fs), ElementsAre("/photos/img5.jpg"));
    EXPECT_EQ(window.startNumber, "5");
}

TEST_F(RenameRunTest, StopDuringAYieldEndsBetweenTwoFiles) {
    addEntries({"a.jpg", "b.jpg", "c.jpg"});
    window.onYield = [&] { window.stop = true; };

    const RenameOutcome outcome = runRename(window, fs);

    EXPECT_EQ(outcome.ending, Ending::stopped);
    EXPECT_THAT(fileNames(fs),
                UnorderedElementsAre("/photos/pix0.jpg", "/photos/b.jpg", "/photos/c.jpg"));
    EXPECT_EQ(window.refreshes, 0);
    EXPECT_THAT(window.progress, ElementsAre("1 из 3"));
}

TEST_F(RenameRunTest, SecondRunStartedDuringAYieldRunsInsideTheFirst) {
    addEntries({"a.jpg", "b.jpg", "c.jpg"});
    bool nested = false;
    window.onYield = [&] {
        if (!nested) {
            nested = true;
            window.entries = {"b.jpg"};
            window.prefix = "in";
            runRename(window, fs);
            window.entries = {"pix0.jpg", "in0.jpg", "c.jpg"};
        }
    };

    runRename(window, fs);

    // The outer run keeps the prefix it read before its first file.
    EXPECT_THAT(fileNames(fs),
                UnorderedElementsAre("/photos/pix0.jpg", "/photos/pix1.jpg", "/photos/pix2.jpg"));
    EXPECT_EQ(fs.files.at("/photos/pix1.jpg").content, "content of b.jpg");
    EXPECT_EQ(fs.files.at("/photos/pix2.jpg").content, "content of c.jpg");
    EXPECT_THAT(window.progress,
                ElementsAre("1 из 3", "1 из 1", "1 из 1", "2 из 3", "3 из 3", "3 из 3"));
}

}  // namespace
}  // namespace bastrel
