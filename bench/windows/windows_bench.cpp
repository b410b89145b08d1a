// The Windows program under Wine, taking turns with the calls the system needs for the same
// work. Rename runs of n files, each on a fresh folder made untimed before its round: through
// the core with the Windows adapter, and through the real Win32 window, against a bare loop
// of the calls that the adapter must make per file, with a bare MoveFileExW loop beside them.
// A keystroke in oldname over a folder of n pictures against a bare FindFirstFileExW loop
// over the same folder.
#include <windows.h>
#include <winternl.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>

#include "bench/options.h"
#include "bench/turns.h"
#include "bench/windows/fresh_folders.h"
#include "bench/windows/window_subject.h"

namespace {

using namespace bastrel::bench;

constexpr std::int64_t renameFiles = 10'000;
constexpr std::int64_t listedFiles = 100'000;

// The entries of a folder as the adapter reaches them: relative to the folder's handle.
class NtFolder {
public:
    explicit NtFolder(const std::filesystem::path& folder)
        : handle_(::CreateFileW(folder.c_str(),
                                FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr)) {}
    ~NtFolder() { ::CloseHandle(handle_); }
    NtFolder(const NtFolder&) = delete;
    NtFolder& operator=(const NtFolder&) = delete;

    HANDLE open(const std::wstring& name, ACCESS_MASK access, ULONG sharing, ULONG disposition,
                ULONG options) const {
        UNICODE_STRING text{static_cast<USHORT>(name.size() * 2),
                            static_cast<USHORT>(name.size() * 2),
                            const_cast<wchar_t*>(name.data())};
        OBJECT_ATTRIBUTES object;
        InitializeObjectAttributes(&object, &text, OBJ_CASE_INSENSITIVE, handle_, nullptr);
        IO_STATUS_BLOCK io{};
        HANDLE opened = nullptr;
        ::NtCreateFile(&opened, access | SYNCHRONIZE, &object, &io, nullptr, FILE_ATTRIBUTE_NORMAL,
                       sharing, disposition, options | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
        return opened;
    }
    HANDLE handle() const { return handle_; }

private:
    HANDLE handle_;
};

constexpr ULONG shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

template <typename Information>
void query(HANDLE entry, Information& information, FILE_INFORMATION_CLASS kind) {
    IO_STATUS_BLOCK io{};
    ::NtQueryInformationFile(entry, &io, &information, sizeof information, kind);
}

void renameEntry(HANDLE entry, HANDLE folder, const std::wstring& name, bool replace) {
    alignas(8) unsigned char buffer[offsetof(FILE_RENAME_INFORMATION, FileName) + 512];
    auto* information = reinterpret_cast<FILE_RENAME_INFORMATION*>(buffer);
    information->ReplaceIfExists = replace ? TRUE : FALSE;
    information->RootDirectory = folder;
    information->FileNameLength = static_cast<ULONG>(name.size() * 2);
    std::memcpy(information->FileName, name.data(), name.size() * 2);
    IO_STATUS_BLOCK io{};
    ::NtSetInformationFile(entry, &io, information,
                           offsetof(FILE_RENAME_INFORMATION, FileName) + name.size() * 2,
                           FileRenameInformation);
}

// The calls that the Windows adapter must make per file under Wine with nothing ticked, bare,
// each relative to the folder's handle:
// - the old entry opened (NtCreateFile), its type asked (GetFileType: under Wine a pipe looks
//   like a file but for its handle), its file id and attributes read (2 NtQueryInformationFile);
//   its attributes reset to normal (NtSetInformationFile) where it bears any;
// - the new name reserved (NtCreateFile FILE_CREATE, its file id read, NtClose): Wine's
//   rename cannot refuse to replace, so the name is first made the program's own;
// - the reservation proved still the program's own just before the move (NtCreateFile, file
//   id, size and links, NtClose), the entry moved over it (NtSetInformationFile rename);
// - the move looked after: the new name opened and its file id compared (NtCreateFile,
//   NtQueryInformationFile, NtClose), since Wine renames by the path it saved; the old
//   entry closed (NtClose).
std::string adapterCallsLoop(const std::filesystem::path& folder,
                             const WindowsFreshFolders& fixture) {
    const NtFolder open(folder);
    const auto& from = fixture.oldNames();
    const auto& to = fixture.newNames();
    for (std::size_t i = 0; i < from.size(); ++i) {
        const HANDLE entry =
            open.open(from[i], FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES | DELETE,
                      FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_OPEN,
                      FILE_NON_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT);
        ::GetFileType(entry);
        FILE_INTERNAL_INFORMATION id{};
        query(entry, id, FileInternalInformation);
        FILE_BASIC_INFORMATION basic{};
        query(entry, basic, FileBasicInformation);
        if ((basic.FileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                     FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE)) != 0) {
            FILE_BASIC_INFORMATION normal{};
            normal.FileAttributes = FILE_ATTRIBUTE_NORMAL;
            IO_STATUS_BLOCK io{};
            ::NtSetInformationFile(entry, &io, &normal, sizeof normal, FileBasicInformation);
        }
        const HANDLE reserved = open.open(to[i], FILE_READ_ATTRIBUTES | DELETE, shareAll,
                                          FILE_CREATE, FILE_NON_DIRECTORY_FILE);
        FILE_INTERNAL_INFORMATION reservedId{};
        query(reserved, reservedId, FileInternalInformation);
        ::NtClose(reserved);
        const HANDLE proof = open.open(to[i], FILE_READ_ATTRIBUTES, shareAll, FILE_OPEN,
                                       FILE_NON_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT);
        FILE_INTERNAL_INFORMATION proofId{};
        query(proof, proofId, FileInternalInformation);
        FILE_STANDARD_INFORMATION standard{};
        query(proof, standard, FileStandardInformation);
        ::NtClose(proof);
        renameEntry(entry, open.handle(), to[i], true);
        const HANDLE after = open.open(to[i], FILE_READ_ATTRIBUTES, shareAll, FILE_OPEN,
                                       FILE_NON_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT);
        FILE_INTERNAL_INFORMATION afterId{};
        query(after, afterId, FileInternalInformation);
        ::NtClose(after);
        ::NtClose(entry);
    }
    return {};
}

// The least that the renames need: one MoveFileExW per file, by paths, which may replace
// nothing (no MOVEFILE_REPLACE_EXISTING) but checks nothing either.
std::string moveFileLoop(const std::filesystem::path& folder, const WindowsFreshFolders& fixture) {
    const auto& from = fixture.oldNames();
    const auto& to = fixture.newNames();
    const std::wstring prefix = folder.native() + L"\\";
    for (std::size_t i = 0; i < from.size(); ++i) {
        ::MoveFileExW((prefix + from[i]).c_str(), (prefix + to[i]).c_str(), 0);
    }
    return {};
}

class RenameContenders {
public:
    RenameContenders(const std::filesystem::path& root, WindowSubject& window)
        : fixture_(root, renameFiles), window_(window), size_("/" + std::to_string(renameFiles)) {}

    RoundHooks hooks() {
        return {[this](const std::vector<std::string>& running) { fixture_.make(running); }};
    }

    std::vector<Contender> contenders() {
        std::vector<Contender> all;
        add(all, "windows_core_run", [this](const std::string& name) {
            return renameThroughWindowsCore(folderOf(name), fixture_.oldUtf8Names(),
                                            WindowsFreshFolders::newPrefix);
        });
        add(all, "windows_floor_adapter_calls",
            [this](const std::string& name) { return adapterCallsLoop(folderOf(name), fixture_); });
        add(all, "windows_floor_movefileexw",
            [this](const std::string& name) { return moveFileLoop(folderOf(name), fixture_); });
        const std::string window = "windows_window_run" + size_;
        all.push_back({window,
                       [this, window] {
                           window_.openFolder(folderOf(window));
                           boxesBefore_ = window_.boxesShown();
                       },
                       [this] { return window_.renameAll(WindowsFreshFolders::newPrefix); },
                       [this, window] { return checkWindowRun(window); }});
        return all;
    }

private:
    template <typename Run>
    void add(std::vector<Contender>& all, const std::string& tag, Run run) {
        const std::string name = tag + size_;
        all.push_back({name,
                       {},
                       [run, name] { return run(name); },
                       [this, name] { return fixture_.checkRenamed(name); }});
    }

    const std::filesystem::path& folderOf(const std::string& name) const {
        return fixture_.folderOf(name);
    }

    std::string checkWindowRun(const std::string& name) {
        if (std::string fault = fixture_.checkRenamed(name); !fault.empty()) {
            return fault;
        }
        const std::string finalProgress =
            std::to_string(renameFiles) + " из " + std::to_string(renameFiles);
        return window_.boxesShown() != boxesBefore_ + 1
                   ? "the run showed a box beside its confirmation"
               : window_.listedFiles() != renameFiles
                   ? "the refreshed list does not hold every file"
               : window_.progressText() != finalProgress ? "the label does not read N из N"
                                                         : "";
    }

    WindowsFreshFolders fixture_;
    WindowSubject& window_;
    std::string size_;
    int boxesBefore_ = 0;
};

// A folder of n pictures and a hundredth as many other files, made by bench/windows.sh.
class ListingContenders {
public:
    ListingContenders(const std::filesystem::path& root, WindowSubject& window)
        : folder_(root / ("list-" + std::to_string(listedFiles))),
          window_(window),
          size_("/" + std::to_string(listedFiles)) {}

    std::vector<Contender> contenders() {
        std::vector<Contender> all;
        all.push_back({.name = "windows_floor_findfirstfileexw" + size_, .run = [this] {
                           const std::int64_t found = filesEndingIn(folder_, L".jpg");
                           return found == listedFiles ? std::string()
                                                       : "the loop found " + std::to_string(found);
                       }});
        all.push_back({.name = "windows_reader" + size_, .run = [this] {
                           const std::int64_t listed = readerListing(folder_);
                           return listed == listedFiles
                                      ? std::string()
                                      : "the reader listed " + std::to_string(listed);
                       }});
        all.push_back({.name = "windows_keystroke" + size_,
                       .prepare =
                           [this] {
                               if (!opened_) {
                                   window_.openFolder(folder_);
                                   window_.focusPatternStart();
                                   opened_ = true;
                               }
                           },
                       .run = [this] { return keystroke(); }});
        return all;
    }

private:
    // Types "*" in front of "*.jpg" and takes it away again, turn by turn, so that every
    // keystroke lists every picture.
    std::string keystroke() {
        window_.typeInPattern(starTyped_);
        starTyped_ = !starTyped_;
        const std::string pattern = starTyped_ ? "**.jpg" : "*.jpg";
        if (window_.filePattern() != pattern) {
            return "the keystroke did not reach the file list";
        }
        const std::int64_t listed = window_.listedFiles();
        return listed == listedFiles ? "" : "the window listed " + std::to_string(listed);
    }

    std::filesystem::path folder_;
    WindowSubject& window_;
    std::string size_;
    bool opened_ = false;
    bool starTyped_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    const Options options = takeOptions(argc, argv);
    Samples samples(options.samples);
    WindowSubject window;
    {
        ListingContenders listing(options.fixtures, window);
        // A keystroke takes under a second: enough paired rounds for a steady median.
        runInTurns(listing.contenders(), 11, 1, samples, options.only);
    }
    RenameContenders renames(options.fixtures, window);
    // A run of 10,000 files takes most of a minute under Wine, which looks through the whole
    // folder for every new name: three paired rounds, the fixtures' count (bench/windows.sh).
    const int rounds = options.rounds > 0 ? options.rounds : 3;
    runInTurns(renames.contenders(), rounds, 0, samples, options.only, renames.hooks());
    return 0;
}
