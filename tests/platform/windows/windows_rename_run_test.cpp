// The rename run with the Windows adapter on a real temporary folder.
#include <gtest/gtest.h>

#include "rename_run.h"
#include "scripted_window.h"
#include "support/temporary_folder.h"
#include "windows_file_system.h"
#include "windows_files.h"
#include "windows_folder_source.h"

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
    ASSERT_EQ(window_.boxes.size(), 2u);
    EXPECT_EQ(window_.boxes[1].prompt,
              "Не удалось переименовать файлов: 1\na.jpg -> COM9.jpg: недопустимое имя");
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
