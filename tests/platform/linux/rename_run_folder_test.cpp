// The rename run with the Linux adapter on a real temporary folder.
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <gtest/gtest.h>
#include <fstream>

#include "platform/linux/file_system.h"
#include "rename/rename_run.h"
#include "tests/rename/scripted_window.h"

namespace bastrel {
namespace {

namespace fs = std::filesystem;

class RenameRunFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "bastrel-run-XXXXXX").native();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        folder_ = name;
        useFolder(folder_);
    }
    // The folder list opens the folder.
    void useFolder(const fs::path& folder) {
        struct stat status {};
        ASSERT_EQ(::stat(folder.c_str(), &status), 0);
        window_.folder = folder;
        window_.folderIdentity = folderIdentityOf(status);
    }
    void TearDown() override { fs::remove_all(folder_); }

    void write(const std::string& name, const std::string& content) {
        std::ofstream(folder_ / name, std::ios::binary) << content;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(folder_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            result.push_back(entry.path().filename().native());
        }
        std::sort(result.begin(), result.end());
        return result;
    }
    // The raw user.DOSATTRIB text, or "none".
    std::string dosAttributes(const std::string& name) const {
        char value[64];
        const ssize_t length =
            ::getxattr((folder_ / name).c_str(), "user.DOSATTRIB", value, sizeof value);
        return length < 0 ? "none" : std::string(value, static_cast<std::size_t>(length));
    }
    mode_t writeBits(const std::string& name) const {
        struct stat info {};
        ::stat((folder_ / name).c_str(), &info);
        return info.st_mode & 0222;
    }
    bool userAttributesWork() {
        write(".probe", "");
        const bool works =
            ::setxattr((folder_ / ".probe").c_str(), "user.DOSATTRIB", "0x2", 3, 0) == 0;
        fs::remove(folder_ / ".probe");
        return works;
    }

    fs::path folder_;
    testing::ScriptedWindow window_;
    LinuxFileSystem fileSystem_;
};

TEST_F(RenameRunFolderTest, FailedRenameLeavesTheBystanderAndRestoresTheFailedFile) {
    if (!userAttributesWork()) {
        GTEST_SKIP() << "user extended attributes are not supported in /tmp";
    }
    write("a.jpg", "a");
    write("b.jpg", "b");
    write("pix0.jpg", "bystander");
    ASSERT_EQ(::setxattr((folder_ / "a.jpg").c_str(), "user.DOSATTRIB", "0x2", 3, 0), 0);
    ASSERT_EQ(::chmod((folder_ / "a.jpg").c_str(), 0444), 0);
    ASSERT_EQ(::setxattr((folder_ / "pix0.jpg").c_str(), "user.DOSATTRIB", "0x20", 4, 0), 0);
    window_.entries = {"a.jpg", "b.jpg"};
    window_.checks = {CheckValue::clear, CheckValue::ticked, CheckValue::clear};

    const RenameOutcome outcome = runRename(window_, fileSystem_);

    EXPECT_EQ(names(), (std::vector<std::string>{"a.jpg", "pix0.jpg", "pix1.jpg"}));
    EXPECT_EQ(read("pix0.jpg"), "bystander");
    EXPECT_EQ(dosAttributes("pix0.jpg"), "0x20");
    EXPECT_NE(writeBits("pix0.jpg"), 0u);
    EXPECT_EQ(read("a.jpg"), "a");
    EXPECT_EQ(dosAttributes("a.jpg"), "0x2");
    EXPECT_EQ(writeBits("a.jpg"), 0u);
    EXPECT_EQ(read("pix1.jpg"), "b");
    EXPECT_EQ(dosAttributes("pix1.jpg"), "0x2");
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(outcome.failures[0].error, std::errc::file_exists);
}

TEST_F(RenameRunFolderTest, NameThatIsNotUtf8IsRenamed) {
    const std::string name = "\xc0\xff photo.jpg";
    write(name, "bytes");
    window_.entries = {name};

    const RenameOutcome outcome = runRename(window_, fileSystem_);

    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_EQ(names(), (std::vector<std::string>{"pix0.jpg"}));
    EXPECT_EQ(read("pix0.jpg"), "bytes");
}

TEST_F(RenameRunFolderTest, PrefixThatLeavesTheFolderMovesNothing) {
    fs::create_directories(folder_ / "inner");
    useFolder(folder_ / "inner");
    std::ofstream(folder_ / "inner" / "a.jpg") << "a";
    window_.entries = {"a.jpg"};
    window_.prefix = "../";

    const RenameOutcome outcome = runRename(window_, fileSystem_);

    EXPECT_EQ(names(), (std::vector<std::string>{"inner"}));
    EXPECT_TRUE(fs::exists(folder_ / "inner" / "a.jpg"));
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(outcome.failures[0].error, invalidNameError());
}

TEST_F(RenameRunFolderTest, RootLikeFolderEndingInASeparatorGetsNoSecondOne) {
    write("a.jpg", "a");
    useFolder(folder_.native() + "/");
    window_.entries = {"a.jpg"};

    const RenameOutcome outcome = runRename(window_, fileSystem_);

    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_EQ(names(), (std::vector<std::string>{"pix0.jpg"}));
}

}  // namespace
}  // namespace bastrel
