#pragma once

#include <windows.h>
#include <winternl.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/windows/folder_handle.h"

// The native calls through which a run reaches the entries of a folder that it holds open:
// every name is opened relative to the folder's handle, and what is read or set about an
// entry goes through the entry's own handle.
namespace bastrel::nt {

inline constexpr NTSTATUS success = 0;
inline constexpr NTSTATUS noMemory = static_cast<NTSTATUS>(0xC0000017);
inline constexpr NTSTATUS nameInvalid = static_cast<NTSTATUS>(0xC0000033);
inline constexpr NTSTATUS nameNotFound = static_cast<NTSTATUS>(0xC0000034);
inline constexpr NTSTATUS nameCollision = static_cast<NTSTATUS>(0xC0000035);
inline constexpr NTSTATUS pathNotFound = static_cast<NTSTATUS>(0xC000003A);
inline constexpr NTSTATUS fileIsADirectory = static_cast<NTSTATUS>(0xC00000BA);

// True when the program runs under Wine, told by what its ntdll exports.
bool runningUnderWine();

// Opens the entry `name` of the folder, not following a reparse point (a link is opened
// as itself), never a folder (fileIsADirectory, which errorOf() gives as
// FileError::folderEntry). Others may read and write it meanwhile, and
// with Sharing::all rename or delete it too.
enum class Sharing { all, noDelete };
NTSTATUS openEntry(HANDLE folder, std::wstring_view name, ACCESS_MASK access, Sharing sharing,
                   OwnedHandle& opened);

// Makes the entry `name` in the folder, a new empty file: fails with nameCollision when any
// entry bears the name, in any letter case.
NTSTATUS createEntry(HANDLE folder, std::wstring_view name, OwnedHandle& created);

// The folder itself, opened anew for one listing.
NTSTATUS openForListing(HANDLE folder, OwnedHandle& opened);

// The file index of the entry (the inode under Wine).
NTSTATUS fileId(HANDLE entry, std::uint64_t& id);

// The entry's attributes.
NTSTATUS attributes(HANDLE entry, DWORD& attributes);

// Sets the entry's attributes (never 0: none is FILE_ATTRIBUTE_NORMAL) and nothing else.
NTSTATUS setAttributes(HANDLE entry, DWORD attributes);

// The entry's size in bytes and its number of names (hard links).
NTSTATUS sizeAndLinks(HANDLE entry, std::uint64_t& bytes, std::uint32_t& links);

// Gives the entry the name `name` in the folder; `replace` lets it take the place of a file
// that bears the name.
NTSTATUS rename(HANDLE entry, HANDLE folder, std::wstring_view name, bool replace);

// Marks the entry to be removed once its last handle is closed.
NTSTATUS markForRemoval(HANDLE entry);

// An entry of a folder as a listing gives it.
struct ListedEntry {
    std::uint64_t id = 0;  // 0 where the file system gives none
    std::wstring name;
};

// The entries of the folder that the system takes `name` for: one for a name that only one
// entry answers to.
NTSTATUS entriesNamed(HANDLE folder, std::wstring_view name, std::vector<ListedEntry>& entries);

// Whether the folder can be listed: a listing of its own asked for the one entry `name`,
// which need not be there. A name without wildcards is looked up alone, where Wine reads the
// whole folder for a listing with them.
bool listingAnswers(HANDLE folder, std::wstring_view name);

// The longest name, in UTF-16 units, that the folder's volume takes (255 where it does not
// say).
std::size_t longestName(HANDLE folder);

// The error of a status, in the conditions that the rename report words.
std::error_code errorOf(NTSTATUS status);

}  // namespace bastrel::nt
