// Renames the "*.jpg" files that a Linux folder shows under Wine, as the main window would
// list and rename them (prefix "pix", numbers from 0, ".jpg", hidden ticked), and writes
// what the run reports, a line per file, for check-linux-folders.sh to look at from Linux:
//   rename_linux_folder.exe FOLDER REPORT [GO READY PROGRESS]
// Each line: "kept" or "attributes", the old name, the new name and the reason, split by tabs.
// With GO, READY and PROGRESS, it makes GO once the folder is listed and waits for READY
// before the run (a racer starts to work between the two), and after each file it writes
// into PROGRESS how many files the run has handled.
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/windows/file_system.h"
#include "platform/windows/folder_source.h"
#include "platform/windows/wide_text.h"
#include "rename/rename_report.h"
#include "rename/rename_run.h"
#include "selection/file_pattern.h"
#include "tests/rename/scripted_window.h"

namespace {

using namespace bastrel;

void writeLines(const std::wstring& path, const std::string& text) {
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "cannot write the report\n");
        return;
    }
    DWORD written = 0;
    ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    ::CloseHandle(file);
}

std::string linesOf(const char* kind, const std::vector<RenameFailure>& failures) {
    std::string text;
    for (const RenameFailure& failure : failures) {
        text += std::string(kind) + "\t" + failure.oldName + "\t" + failure.newName + "\t" +
                failureReason(failure.error) + "\n";
    }
    return text;
}

bool exists(const wchar_t* path) {
    return ::GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

// Makes `go`, then waits up to ten seconds for `ready`.
bool startRacer(const wchar_t* go, const wchar_t* ready) {
    const HANDLE made =
        ::CreateFileW(go, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (made == INVALID_HANDLE_VALUE) {
        return false;
    }
    ::CloseHandle(made);
    for (int wait = 0; wait < 1000; ++wait) {
        if (exists(ready)) {
            return true;
        }
        ::Sleep(10);
    }
    return false;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3 && argc != 6) {
        std::fprintf(stderr, "usage: rename_linux_folder.exe FOLDER REPORT [GO READY PROGRESS]\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    WindowsFolderSource source(std::make_shared<LogicalDrives>());
    const std::optional<FolderListing> listing = source.readFolder(folder);
    if (!listing) {
        std::fprintf(stderr, "cannot read the folder\n");
        return 2;
    }
    testing::ScriptedWindow window;
    window.folder = folder;
    window.folderIdentity = listing->identity;
    window.entries = source.readMatchingFiles(folder, FilePattern("*.jpg"), false).toStrings();
    window.checks = {CheckValue::clear, CheckValue::ticked, CheckValue::clear};
    if (argc == 6) {
        if (!startRacer(argv[3], argv[4])) {
            std::fprintf(stderr, "the racer did not start\n");
            return 2;
        }
        window.onYield = [&window, progress = std::wstring(argv[5])] {
            writeLines(progress, std::to_string(window.progress.size()));
        };
    }
    WindowsFileSystem fileSystem;
    const RenameOutcome outcome = runRename(window, fileSystem);
    if (outcome.ending != RenameOutcome::Ending::completed) {
        std::fprintf(stderr, "the run did not complete\n");
        return 2;
    }
    writeLines(argv[2], linesOf("kept", outcome.failures) +
                            linesOf("attributes", outcome.attributeFailures));
    std::printf("%s\n", window.progress.empty() ? "" : window.progress.back().c_str());
    return 0;
}
