// Rename runs on a FUSE file system that fails half-way, lies or is slow, as network shares
// and USB sticks through FUSE do: afterwards every file is under exactly one name with its
// content, nothing that another program saved meanwhile is gone, and the report says what
// is true.
#include <stdio.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/file_system.h"
#include "rename/rename_run.h"
#include "tests/fuse/fuse_folder.h"
#include "tests/rename/scripted_window.h"

namespace bastrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Files = std::map<std::string, std::string>;  // name -> content

// Another program saves a file the atomic way while a link of the run is answered slowly.
struct SaveDuringLink {
    enum class From { anotherClientOfTheShare, thisMachine };
    From from;
    std::string name;  // the run's entry that is being linked, which the save replaces
    std::string content;
};

struct FuseRow {
    std::string label;
    std::vector<std::string> setUp;  // commands to the file system before the run
    Files files;                     // in the mounted folder, written through the mount
    std::vector<std::string> entries;
    std::optional<SaveDuringLink> save = {};
    Files after;  // every file afterwards
    // The report box's text; empty where nothing is to be reported. A row where the order
    // in which the kernel lets two programs at one folder decides may name a second one.
    std::set<std::string> reports = {""};
};

void PrintTo(const FuseRow& row, std::ostream* out) {
    *out << row.label;
}

const std::string renameFailures = "Не удалось переименовать файлов: ";

std::vector<FuseRow> fuseRows() {
    return {
        // Neither the no-replace flag nor hard links (exFAT through FUSE): the plain rename
        // over the placeholder does its work and answers an I/O error, as a share that
        // times out does. The file is renamed, and nothing is removed.
        {.label = "renameOverThePlaceholderDoneButAnsweredEio",
         .setUp = {"refuse noreplace", "refuse link", "lie rename EIO"},
         .files = {{"a.jpg", "photo a"}, {"b.jpg", "photo b"}},
         .entries = {"a.jpg", "b.jpg"},
         .after = {{"pix0.jpg", "photo a"}, {"pix1.jpg", "photo b"}}},
        // Hard links without the flag: what takes the old name away does its work and
        // answers an I/O error. The file keeps its new name.
        {.label = "oldNameTakenAwayButAnsweredEio",
         .setUp = {"refuse noreplace", "lie unlink EIO"},
         .files = {{"a.jpg", "photo a"}, {"b.jpg", "photo b"}},
         .entries = {"a.jpg", "b.jpg"},
         .after = {{"pix0.jpg", "photo a"}, {"pix1.jpg", "photo b"}}},
        {.label = "linkMadeButAnsweredEio",
         .setUp = {"refuse noreplace", "lie link EIO"},
         .files = {{"a.jpg", "photo a"}, {"b.jpg", "photo b"}},
         .entries = {"a.jpg", "b.jpg"},
         .after = {{"pix0.jpg", "photo a"}, {"pix1.jpg", "photo b"}}},
        {.label = "noReplaceRenameDoneButAnsweredEio",
         .setUp = {"lie rename EIO"},
         .files = {{"a.jpg", "photo a"}, {"b.jpg", "photo b"}},
         .entries = {"a.jpg", "b.jpg"},
         .after = {{"pix0.jpg", "photo a"}, {"pix1.jpg", "photo b"}}},
        // An honest but slow share (half a second per link, as NFS or sshfs): an editor on
        // another machine saves a.jpg while the run links it. Its version stays under a.jpg,
        // the file that was linked is under the new name, and the report says so.
        {.label = "editorOnAnotherMachineSavesDuringASlowLink",
         .setUp = {"refuse noreplace", "delay link 300000"},
         .files = {{"a.jpg", "photo a"}, {"b.jpg", "photo b"}},
         .entries = {"a.jpg", "b.jpg"},
         .save = SaveDuringLink{SaveDuringLink::From::anotherClientOfTheShare, "a.jpg",
                                "photo a, edited"},
         .after = {{"a.jpg", "photo a, edited"}, {"pix0.jpg", "photo a"}, {"pix1.jpg", "photo b"}},
         .reports = {renameFailures +
                     "1\na.jpg -> pix0.jpg: другая программа сохранила файл под прежним именем, "
                     "прежний файл теперь под новым именем"}},
        // The same editor on this machine: its rename waits for the folder until the link
        // is answered, and then comes before or after the run's next call.
        {.label = "editorOnThisMachineSavesDuringASlowLink",
         .setUp = {"refuse noreplace", "delay link 300000"},
         .files = {{"a.jpg", "photo a"}, {"b.jpg", "photo b"}, {".a.jpg.swp", "photo a, edited"}},
         .entries = {"a.jpg", "b.jpg"},
         .save = SaveDuringLink{SaveDuringLink::From::thisMachine, "a.jpg", ".a.jpg.swp"},
         .after = {{"a.jpg", "photo a, edited"}, {"pix0.jpg", "photo a"}, {"pix1.jpg", "photo b"}},
         .reports = {"", renameFailures +
                             "1\na.jpg -> pix0.jpg: другая программа сохранила файл под прежним "
                             "именем, прежний файл теперь под новым именем"}},
        // A case-insensitive file system through FUSE gives each spelling of a name an
        // inode number of its own: the folder, which lists one spelling only, tells that
        // they are one entry, and the new spelling goes through a temporary name.
        {.label = "caseOnlyRenameOnACaseInsensitiveShare",
         .setUp = {"casefold"},
         .files = {{"PIX0.JPG", "photo 0"}, {"PIX1.JPG", "photo 1"}},
         .entries = {"PIX0.JPG", "PIX1.JPG"},
         .after = {{"pix0.jpg", "photo 0"}, {"pix1.jpg", "photo 1"}}},
        {.label = "caseOnlyRenameWithoutTheFlagOrHardLinks",
         .setUp = {"casefold", "refuse noreplace", "refuse link"},
         .files = {{"PIX0.JPG", "photo 0"}, {"PIX1.JPG", "photo 1"}},
         .entries = {"PIX0.JPG", "PIX1.JPG"},
         .after = {{"pix0.jpg", "photo 0"}, {"pix1.jpg", "photo 1"}}},
        // Another file that bears the new name in another spelling is another entry.
        {.label = "otherFileUnderAnotherSpellingOfTheNewName",
         .setUp = {"casefold"},
         .files = {{"b.jpg", "same size"}, {"PIX0.JPG", "SAME SIZE"}},
         .entries = {"b.jpg"},
         .after = {{"b.jpg", "same size"}, {"PIX0.JPG", "SAME SIZE"}},
         .reports = {renameFailures + "1\nb.jpg -> pix0.jpg: файл с таким именем уже есть"}},
    };
}

Files filesIn(const fs::path& folder) {
    Files files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_directory()) {
            continue;  // the file system's own "sub"
        }
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().native()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return files;
}

class FuseFaultTest : public ::testing::TestWithParam<FuseRow> {};

TEST_P(FuseFaultTest, EveryFileIsUnderOneNameAndTheReportTellsTheTruth) {
    const FuseRow& row = GetParam();
    testing::FuseFolder fuse(0);
    if (!fuse.whyNot().empty()) {
        GTEST_SKIP() << "no FUSE file system: " << fuse.whyNot();
    }
    for (const auto& [name, content] : row.files) {
        std::ofstream(fuse.root() / name, std::ios::binary) << content;
    }
    ASSERT_EQ(filesIn(fuse.root()), row.files);
    for (const std::string& command : row.setUp) {
        ASSERT_TRUE(fuse.command(command)) << command;
    }
    testing::ScriptedWindow window;
    struct ::stat opened {};
    ASSERT_EQ(::stat(fuse.root().c_str(), &opened), 0);
    window.folder = fuse.root();
    window.folderIdentity = folderIdentityOf(opened);
    window.entries = row.entries;
    bool saved = !row.save;
    std::thread editor;
    if (row.save) {
        editor = std::thread([&] {
            const SaveDuringLink& save = *row.save;
            if (!fuse.saw("delayed link /" + save.name, 10s)) {
                return;
            }
            if (save.from == SaveDuringLink::From::anotherClientOfTheShare) {
                saved = fuse.command("save /" + save.name + " " + save.content);
            } else {
                saved = ::rename((fuse.root() / save.content).c_str(),
                                 (fuse.root() / save.name).c_str()) == 0;
            }
        });
    }
    LinuxFileSystem fileSystem;

    const RenameOutcome outcome = runRename(window, fileSystem);

    if (editor.joinable()) {
        editor.join();
    }
    ASSERT_TRUE(saved) << "the other program could not save";
    EXPECT_EQ(outcome.ending, RenameOutcome::Ending::completed);
    EXPECT_EQ(filesIn(fuse.root()), row.after);
    const std::string report = window.boxes.shown.size() > 1 ? window.boxes.shown[1].prompt : "";
    EXPECT_TRUE(row.reports.contains(report)) << report;
}

INSTANTIATE_TEST_SUITE_P(Shares, FuseFaultTest, ::testing::ValuesIn(fuseRows()),
                         [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace bastrel
