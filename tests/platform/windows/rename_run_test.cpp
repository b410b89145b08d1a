// The rename run with the Windows adapter on a real temporary folder.
#include <gtest/gtest.h>

#include "platform/windows/file_system.h"
#include "platform/windows/folder_source.h"
#include "rename/rename_report.h"
#include "rename/rename_run.h"
#include "tests/platform/windows/files.h"
#include "tests/rename/scripted_window.h"
#include "tests/support/temporary_folder.h"

namespace bastrel {
namespace {

namespace fs = std::filesystem;
using namespace bastrel::testing;

class WindowsRenameRunTest : public ::testing::Test {
protected:
    void SetUp() override { useFolder(folder_.root()); }
    void useFolder(const fs::path& folder) {
        WindowsFolderSource source(std::make_shared<LogicalDrives>());
        window_.folder = folder;
        window_.folderIdentity = source.readFolder(folder).value().identity;
    }
    fs::path at(const std::string& name) const { return childOf(folder_.root(), name); }
    void TearDown() override {
        for (const std::string& name : spelledNamesIn(folder_.root())) {
            setAttributesOf(at(name), FILE_ATTRIBUTE_NORMAL);
        }
    }

    TempFolder folder_;
    ScriptedWindow window_;
    WindowsFileSystem fileSystem_;
};

TEST_F(WindowsRenameRunTest, FailedRenameLeavesTheBystanderAndRestoresTheFailedFile) {
    writeLongFile(at("a.jpg"), "a");
    writeLongFile(at("b.jpg"), "b");
    writeLongFile(at("pix0.jpg"), "bystander");
    ASSERT_TRUE(setAttributesOf(at("a.jpg"), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
    window_.entries = {"a.jpg", "b.jpg"};
    window_.checks = {CheckValue::clear, CheckValue::ticked, CheckValue::clear};

    const RenameOutcome outcome = runRename(window_, fileSystem_);

    EXPECT_EQ(spelledNamesIn(folder_.root()),
              (std::vector<std::string>{"a.jpg", "pix0.jpg", "pix1.jpg"}));
    EXPECT_EQ(readLongFile(at("pix0.jpg")), "bystander");
    EXPECT_EQ(attributesOf(at("pix0.jpg")) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY), 0u);
    EXPECT_EQ(readLongFile(at("a.jpg")), "a");
    EXPECT_EQ(attributesOf(at("a.jpg")) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY),
              static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(readLongFile(at("pix1.jpg")), "b");
    EXPECT_EQ(attributesOf(at("pix1.jpg")) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY),
              static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(outcome.failures[0].error, std::errc::file_exists);
}

// A name of the scheme that Windows does not take ("COM" + 9 + ".jpg" names a device) leaves
// its file as it was and is reported; "COM10.jpg" is an ordinary name.
TEST_F(WindowsRenameRunTest, NamesThatWindowsRefusesAreReportedAndTouchNothing) {
    writeLongFile(at("a.jpg"), "a");
    writeLongFile(at("b.jpg"), "b");
    window_.entries = {"a.jpg", "b.jpg"};
    window_.prefix = "COM";
    window_.startNumber = "9";

    const RenameOutcome outcome = runRename(window_, fileSystem_);

    EXPECT_EQ(spelledNamesIn(folder_.root()), (std::vector<std::string>{"COM10.jpg", "a.jpg"}));
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(outcome.failures[0].newName, "COM9.jpg");
    EXPECT_EQ(outcome.failures[0].error, invalidNameError());
    ASSERT_EQ(window_.boxes.shown.size(), 2u);
    EXPECT_EQ(window_.boxes.shown[1].prompt,
              "Не удалось переименовать файлов: 1\na.jpg -> COM9.jpg: недопустимое имя");
}

// A new name longer than the file system takes: 257 UTF-16 units, more than any volume
// takes; or 205 units that are 405 bytes in UTF-8, more than a Linux file system takes
// (Wine answers "not found" for it).
struct LongNameCase {
    const char* name;
    std::string prefix;
    bool tooLongHere;
};

class LongNameTest : public WindowsRenameRunTest,
                     public ::testing::WithParamInterface<LongNameCase> {};

TEST_P(LongNameTest, IsReportedAsTooLongAndTouchesNothing) {
    writeLongFile(at("a.jpg"), "a");
    window_.entries = {"a.jpg"};
    window_.prefix = GetParam().prefix;
    const std::string newName = GetParam().prefix + "0.jpg";

    const RenameOutcome outcome = runRename(window_, fileSystem_);

    if (!GetParam().tooLongHere) {
        EXPECT_TRUE(outcome.failures.empty());
        EXPECT_EQ(readLongFile(at(newName)), "a");
        return;
    }
    EXPECT_EQ(spelledNamesIn(folder_.root()), std::vector<std::string>{"a.jpg"});
    EXPECT_EQ(readLongFile(at("a.jpg")), "a");
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(outcome.failures[0].error, std::errc::filename_too_long);
    EXPECT_EQ(failureReason(outcome.failures[0].error), "слишком длинное имя");
}

std::string repeated(const std::string& text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) {
        result += text;
    }
    return result;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LongNameTest,
    ::testing::Values(LongNameCase{"longer_than_any_volume_takes", std::string(252, 'x'), true},
                      LongNameCase{"longer_than_linux_takes", repeated("я", 200), underWine()}),
    [](const ::testing::TestParamInfo<LongNameCase>& info) {
        return std::string(info.param.name);
    });

// A listed file that is a folder when its turn comes is left as it is, and reported.
TEST_F(WindowsRenameRunTest, AFolderUnderAListedNameIsLeftAloneAndReported) {
    ASSERT_TRUE(::CreateDirectoryW(verbatim(at("a.jpg")).c_str(), nullptr));
    writeLongFile(at("a.jpg") / "inside.txt", "inside");
    ASSERT_TRUE(setAttributesOf(at("a.jpg"), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN));
    writeLongFile(at("b.jpg"), "b");
    window_.entries = {"a.jpg", "b.jpg"};

    const RenameOutcome outcome = runRename(window_, fileSystem_);

    EXPECT_EQ(spelledNamesIn(folder_.root()), (std::vector<std::string>{"a.jpg", "pix1.jpg"}));
    EXPECT_EQ(attributesOf(at("a.jpg")) & FILE_ATTRIBUTE_HIDDEN,
              static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(readLongFile(at("a.jpg") / "inside.txt"), "inside");
    EXPECT_EQ(readLongFile(at("pix1.jpg")), "b");
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(outcome.failures[0].oldName, "a.jpg");
    EXPECT_EQ(outcome.failures[0].error, std::error_code(FileError::folderEntry));
    EXPECT_EQ(failureReason(outcome.failures[0].error), "это папка, а не файл");
}

TEST_F(WindowsRenameRunTest, AFolderPathEndingInABackslashTakesNoSecondOne) {
    writeLongFile(at("a.jpg"), "a");
    window_.entries = {"a.jpg"};
    window_.folder = folder_.root().native() + L"\\";

    const RenameOutcome outcome = runRename(window_, fileSystem_);

    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_EQ(spelledNamesIn(folder_.root()), std::vector<std::string>{"pix0.jpg"});
}

}  // namespace
}  // namespace bastrel
