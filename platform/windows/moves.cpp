#include "platform/windows/moves.h"

#include <windows.h>

#include "platform/windows/names.h"
#include "platform/windows/nt_files.h"
#include "platform/windows/wide_text.h"
#include "rename/rename_run.h"

namespace bastrel {

namespace {

// The longest name, in bytes, that the Linux file systems behind Wine take.
constexpr std::size_t longestLinuxName = 255;

bool differInCaseOnly(const std::wstring& left, const std::wstring& right) {
    return left != right &&
           ::CompareStringOrdinal(left.data(), static_cast<int>(left.size()), right.data(),
                                  static_cast<int>(right.size()), TRUE) == CSTR_EQUAL;
}

bool isNotFound(NTSTATUS status) {
    return status == nt::nameNotFound || status == nt::pathNotFound;
}

// The system would not make the new name in the folder, though the folder is held and the
// entry is in it: Wine answers "not found" for a name longer than Linux takes.
std::error_code refusedNewName(const HeldFolder& folder, const std::wstring& name) {
    if (utf8FromWide(name).size() > longestLinuxName) {
        return std::make_error_code(std::errc::filename_too_long);
    }
    if (const std::error_code replaced = folder.check()) {
        return replaced;
    }
    return invalidNameError();
}

// On Windows: one call, which never replaces a file.
std::error_code moveOnceOnWindows(const HeldFolder& folder, HeldEntry& entry,
                                  const std::wstring& newName) {
    const NTSTATUS status = nt::rename(entry.handle.get(), folder.handle(), newName, false);
    if (status == nt::success) {
        entry.name = newName;
        return {};
    }
    // An answer of failure is not taken on trust (a share may time out after the move): the
    // move took effect when the file bears the new name and no longer the old one.
    if (!differInCaseOnly(entry.name, newName) && folder.holds(newName, entry.id) &&
        !folder.holds(entry.name, entry.id)) {
        entry.name = newName;
        return {};
    }
    if (isNotFound(status)) {
        return refusedNewName(folder, newName);
    }
    return nt::errorOf(status);
}

// Whether the open file is the program's reservation: the same file, still empty, with no
// other name.
bool isReservation(HANDLE file, std::uint64_t id) {
    std::uint64_t found = 0;
    std::uint64_t bytes = 0;
    std::uint32_t links = 0;
    return nt::fileId(file, found) == nt::success && found == id &&
           nt::sizeAndLinks(file, bytes, links) == nt::success && bytes == 0 && links == 1;
}

bool isOwnReservation(const HeldFolder& folder, const std::wstring& name, std::uint64_t id) {
    OwnedHandle probe;
    return nt::openEntry(folder.handle(), name, FILE_READ_ATTRIBUTES, nt::Sharing::all, probe) ==
               nt::success &&
           isReservation(probe.get(), id);
}

// Removes the reservation where it still is the program's own. Wine removes a file by the
// path it saved, so the folder at the path is checked to be the held one just before; where
// it is not, the empty file stays.
void removeReservation(const HeldFolder& folder, const std::wstring& name, std::uint64_t id) {
    if (folder.check()) {
        return;
    }
    OwnedHandle reservation;
    if (nt::openEntry(folder.handle(), name, FILE_READ_ATTRIBUTES | DELETE, nt::Sharing::all,
                      reservation) == nt::success &&
        isReservation(reservation.get(), id)) {
        nt::markForRemoval(reservation.get());
    }
}

// What a move under Wine came to, from what the held folder shows after it.
std::error_code lookAfterMove(const HeldFolder& folder, HeldEntry& entry,
                              const std::wstring& newName, std::uint64_t reservation,
                              NTSTATUS status) {
    if (folder.holds(newName, entry.id)) {
        entry.name = newName;
        return {};
    }
    if (!folder.holds(entry.name, entry.id)) {
        return FileError::movedOutOfFolder;
    }
    // Wine answers "no memory" when the path of the moved file did not resolve just after
    // the move: that file was moved all the same.
    if (status == nt::success || status == nt::noMemory) {
        return FileError::otherFolderRenamed;
    }
    removeReservation(folder, newName, reservation);
    // The new name was made a moment ago, so its folder was there: an old path that no
    // longer leads to the file is a folder swapped at the path.
    if (isNotFound(status)) {
        return FileError::folderReplaced;
    }
    return nt::errorOf(status);
}

// Under Wine: the new name is reserved first, then the entry moves over the reservation.
std::error_code moveOnceUnderWine(const HeldFolder& folder, HeldEntry& entry,
                                  const std::wstring& newName) {
    std::uint64_t reservation = 0;
    {
        OwnedHandle reserved;
        const NTSTATUS created = nt::createEntry(folder.handle(), newName, reserved);
        if (isNotFound(created)) {
            return refusedNewName(folder, newName);
        }
        if (created != nt::success) {
            return nt::errorOf(created);
        }
        if (const NTSTATUS read = nt::fileId(reserved.get(), reservation); read != nt::success) {
            reserved.reset();
            return nt::errorOf(read);
        }
        // Wine replaces no file that is open.
    }
    if (!isOwnReservation(folder, newName, reservation)) {
        return FileError::entryChanged;
    }
    const NTSTATUS status = nt::rename(entry.handle.get(), folder.handle(), newName, true);
    return lookAfterMove(folder, entry, newName, reservation, status);
}

std::error_code moveOnce(const HeldFolder& folder, HeldEntry& entry, const std::wstring& newName,
                         MoveSteps steps) {
    return steps == MoveSteps::overReservation ? moveOnceUnderWine(folder, entry, newName)
                                               : moveOnceOnWindows(folder, entry, newName);
}

std::error_code moveThroughTemporaryName(const HeldFolder& folder, HeldEntry& entry,
                                         const std::wstring& newName, MoveSteps steps) {
    constexpr int attempts = 100;
    const std::wstring original = entry.name;
    const std::wstring pid = std::to_wstring(::GetCurrentProcessId());
    for (int n = 0; n < attempts; ++n) {
        const std::wstring temporary = L".bastrel-" + pid + L"-" + std::to_wstring(n) + L".tmp";
        const std::error_code toTemporary = moveOnce(folder, entry, temporary, steps);
        if (toTemporary == std::errc::file_exists) {
            continue;
        }
        if (toTemporary) {
            return toTemporary;
        }
        const std::error_code toNew = moveOnce(folder, entry, newName, steps);
        if (toNew) {
            moveOnce(folder, entry, original, steps);
        }
        return toNew;
    }
    return std::make_error_code(std::errc::file_exists);
}

}  // namespace

MoveSteps movesOfThisSystem() {
    return nt::runningUnderWine() ? MoveSteps::overReservation : MoveSteps::oneCall;
}

std::error_code moveHeldEntry(const HeldFolder& folder, HeldEntry& entry,
                              const std::wstring& newName, MoveSteps steps) {
    if (!isWindowsFileName(newName)) {
        return invalidNameError();
    }
    if (newName.size() > folder.longestName()) {
        return std::make_error_code(std::errc::filename_too_long);
    }
    const std::wstring original = entry.name;
    if (newName == original) {
        return {};
    }
    const std::error_code error = moveOnce(folder, entry, newName, steps);
    if (!differInCaseOnly(original, newName)) {
        return error;
    }
    if (!error) {
        if (folder.listsSpelled(newName)) {
            return {};
        }
    } else if (error != std::errc::file_exists || !folder.holdsAsItsOnlyName(newName, entry.id)) {
        return error;
    }
    // The same entry answers to both spellings.
    entry.name = original;
    return moveThroughTemporaryName(folder, entry, newName, steps);
}

}  // namespace bastrel
