#include "platform/windows/nt_files.h"

#include <cstring>

#include "platform/windows/errors.h"

extern "C" NTSTATUS NTAPI NtQueryDirectoryFile(HANDLE file, HANDLE event, PVOID apcRoutine,
                                               PVOID apcContext, PIO_STATUS_BLOCK status,
                                               PVOID information, ULONG length,
                                               FILE_INFORMATION_CLASS informationClass,
                                               BOOLEAN singleEntry, PUNICODE_STRING fileName,
                                               BOOLEAN restartScan);

namespace bastrel::nt {

namespace {

// The end of a listing, and a listing that no entry matches.
constexpr NTSTATUS noMoreFiles = static_cast<NTSTATUS>(0x80000006);
constexpr NTSTATUS noSuchFile = static_cast<NTSTATUS>(0xC000000F);

// A name as the native calls take it; it points into `name`, which must outlive it.
UNICODE_STRING unicodeOf(std::wstring_view name) {
    UNICODE_STRING text;
    text.Buffer = const_cast<wchar_t*>(name.data());
    text.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    text.MaximumLength = text.Length;
    return text;
}

NTSTATUS create(HANDLE folder, std::wstring_view name, ACCESS_MASK access, ULONG sharing,
                ULONG disposition, ULONG options, OwnedHandle& opened) {
    // A name longer than a native name can be is no name of this folder.
    if (name.size() > 0x7FFF) {
        return nameInvalid;
    }
    UNICODE_STRING text = unicodeOf(name);
    OBJECT_ATTRIBUTES object;
    InitializeObjectAttributes(&object, &text, OBJ_CASE_INSENSITIVE, folder, nullptr);
    IO_STATUS_BLOCK io{};
    HANDLE handle = nullptr;
    const NTSTATUS status =
        ::NtCreateFile(&handle, access | SYNCHRONIZE, &object, &io, nullptr, FILE_ATTRIBUTE_NORMAL,
                       sharing, disposition, options | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
    opened = OwnedHandle(status == success ? handle : nullptr);
    return status;
}

template <typename Information>
NTSTATUS query(HANDLE entry, Information& information, FILE_INFORMATION_CLASS kind) {
    IO_STATUS_BLOCK io{};
    return ::NtQueryInformationFile(entry, &io, &information, sizeof information, kind);
}

}  // namespace

bool runningUnderWine() {
    static const bool underWine = [] {
        const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
        return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
    }();
    return underWine;
}

NTSTATUS openEntry(HANDLE folder, std::wstring_view name, ACCESS_MASK access, Sharing sharing,
                   OwnedHandle& opened) {
    const ULONG shared = sharing == Sharing::all
                             ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE
                             : FILE_SHARE_READ | FILE_SHARE_WRITE;
    return create(folder, name, access, shared, FILE_OPEN,
                  FILE_NON_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT, opened);
}

NTSTATUS createEntry(HANDLE folder, std::wstring_view name, OwnedHandle& created) {
    return create(folder, name, FILE_READ_ATTRIBUTES | DELETE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_CREATE,
                  FILE_NON_DIRECTORY_FILE, created);
}

NTSTATUS openForListing(HANDLE folder, OwnedHandle& opened) {
    return create(folder, {}, FILE_LIST_DIRECTORY,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_OPEN,
                  FILE_DIRECTORY_FILE, opened);
}

NTSTATUS fileId(HANDLE entry, std::uint64_t& id) {
    FILE_INTERNAL_INFORMATION information{};
    const NTSTATUS status = query(entry, information, FileInternalInformation);
    id = static_cast<std::uint64_t>(information.IndexNumber.QuadPart);
    return status;
}

NTSTATUS attributes(HANDLE entry, DWORD& attributes) {
    FILE_BASIC_INFORMATION information{};
    const NTSTATUS status = query(entry, information, FileBasicInformation);
    attributes = information.FileAttributes;
    return status;
}

NTSTATUS setAttributes(HANDLE entry, DWORD attributes) {
    // Times of 0 are left as they are.
    FILE_BASIC_INFORMATION information{};
    information.FileAttributes = attributes;
    IO_STATUS_BLOCK io{};
    return ::NtSetInformationFile(entry, &io, &information, sizeof information,
                                  FileBasicInformation);
}

NTSTATUS sizeAndLinks(HANDLE entry, std::uint64_t& bytes, std::uint32_t& links) {
    FILE_STANDARD_INFORMATION information{};
    const NTSTATUS status = query(entry, information, FileStandardInformation);
    bytes = static_cast<std::uint64_t>(information.EndOfFile.QuadPart);
    links = information.NumberOfLinks;
    return status;
}

NTSTATUS rename(HANDLE entry, HANDLE folder, std::wstring_view name, bool replace) {
    const std::size_t bytes = name.size() * sizeof(wchar_t);
    std::vector<unsigned char> buffer(offsetof(FILE_RENAME_INFORMATION, FileName) + bytes);
    auto* information = reinterpret_cast<FILE_RENAME_INFORMATION*>(buffer.data());
    information->ReplaceIfExists = replace ? TRUE : FALSE;
    information->RootDirectory = folder;
    information->FileNameLength = static_cast<ULONG>(bytes);
    std::memcpy(information->FileName, name.data(), bytes);
    IO_STATUS_BLOCK io{};
    return ::NtSetInformationFile(entry, &io, information, static_cast<ULONG>(buffer.size()),
                                  FileRenameInformation);
}

NTSTATUS markForRemoval(HANDLE entry) {
    FILE_DISPOSITION_INFORMATION information{};
    information.DoDeleteFile = TRUE;
    IO_STATUS_BLOCK io{};
    return ::NtSetInformationFile(entry, &io, &information, sizeof information,
                                  FileDispositionInformation);
}

NTSTATUS entriesNamed(HANDLE folder, std::wstring_view name, std::vector<ListedEntry>& entries) {
    entries.clear();
    // A handle of its own: the name that a listing matches is fixed at its first call.
    OwnedHandle listing;
    if (const NTSTATUS status = openForListing(folder, listing); status != success) {
        return status;
    }
    UNICODE_STRING mask = unicodeOf(name);
    alignas(8) unsigned char buffer[16 * 1024];
    for (BOOLEAN restart = TRUE;; restart = FALSE) {
        IO_STATUS_BLOCK io{};
        const NTSTATUS status = NtQueryDirectoryFile(
            listing.get(), nullptr, nullptr, nullptr, &io, buffer, sizeof buffer,
            FileIdBothDirectoryInformation, FALSE, &mask, restart);
        if (status == noMoreFiles || status == noSuchFile) {
            return success;
        }
        if (status != success) {
            return status;
        }
        for (std::size_t at = 0;;) {
            const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFORMATION*>(buffer + at);
            entries.push_back(
                {static_cast<std::uint64_t>(entry->FileId.QuadPart),
                 std::wstring(entry->FileName, entry->FileNameLength / sizeof(wchar_t))});
            if (entry->NextEntryOffset == 0) {
                break;
            }
            at += entry->NextEntryOffset;
        }
    }
}

bool listingAnswers(HANDLE folder, std::wstring_view name) {
    OwnedHandle listing;
    if (openForListing(folder, listing) != success) {
        return false;
    }
    UNICODE_STRING mask = unicodeOf(name);
    // Room for one entry of the longest name.
    alignas(8) unsigned char buffer[sizeof(FILE_ID_BOTH_DIR_INFORMATION) + 256 * sizeof(wchar_t)];
    IO_STATUS_BLOCK io{};
    const NTSTATUS status =
        NtQueryDirectoryFile(listing.get(), nullptr, nullptr, nullptr, &io, buffer, sizeof buffer,
                             FileIdBothDirectoryInformation, TRUE, &mask, TRUE);
    return status == success || status == noMoreFiles || status == noSuchFile;
}

std::size_t longestName(HANDLE folder) {
    DWORD longest = 0;
    if (!::GetVolumeInformationByHandleW(folder, nullptr, 0, nullptr, &longest, nullptr, nullptr,
                                         0) ||
        longest == 0) {
        return 255;
    }
    return longest;
}

std::error_code errorOf(NTSTATUS status) {
    if (status == nameCollision) {
        return std::make_error_code(std::errc::file_exists);
    }
    if (status == fileIsADirectory) {
        return FileError::folderEntry;
    }
    return errorOfWindows(::RtlNtStatusToDosError(status));
}

}  // namespace bastrel::nt
