#include "platform/windows/held_folder.h"

#include <vector>

#include "platform/windows/long_paths.h"
#include "platform/windows/nt_files.h"

namespace bastrel {

namespace {

constexpr ACCESS_MASK entryAccess = FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES | DELETE;

bool holdsReplacementCharacter(std::wstring_view name) {
    return name.find(L'\uFFFD') != std::wstring_view::npos;
}

}  // namespace

HeldFolder::HeldFolder(ChosenFolder chosen, OwnedHandle handle)
    : chosen_(std::move(chosen)),
      path_(longFolderPath(chosen_.path)),
      handle_(std::move(handle)),
      longestName_(nt::longestName(handle_.get())) {}

std::error_code HeldFolder::check() const {
    FolderIdentity identity;
    std::error_code error;
    const OwnedHandle now = openFolderHandle(path_, FolderHold::look, identity, error);
    if (error) {
        return error;
    }
    return identity == chosen_.identity ? std::error_code{} : FileError::folderReplaced;
}

std::error_code HeldFolder::open(std::wstring_view name, HeldEntry& entry) const {
    entry = HeldEntry{};
    NTSTATUS status =
        nt::openEntry(handle(), name, entryAccess, nt::Sharing::noDelete, entry.handle);
    if (status != nt::success) {
        return nt::errorOf(status);
    }
    // Under Wine a Linux pipe, socket or device looks like a file but for its handle.
    if (::GetFileType(entry.handle.get()) != FILE_TYPE_DISK) {
        entry.handle.reset();
        return FileError::specialEntry;
    }
    status = nt::fileId(entry.handle.get(), entry.id);
    if (status == nt::success) {
        status = nt::attributes(entry.handle.get(), entry.attributes);
    }
    if (status != nt::success) {
        entry.handle.reset();
        return nt::errorOf(status);
    }
    entry.name = name;
    if (holdsReplacementCharacter(name)) {
        // The name may stand for several entries: only the one that answers to it alone,
        // and is the file just opened, is taken.
        std::vector<nt::ListedEntry> named;
        const bool unique = nt::entriesNamed(handle(), name, named) == nt::success &&
                            named.size() == 1 && (named[0].id == 0 || named[0].id == entry.id);
        if (!unique) {
            entry.handle.reset();
            return FileError::nameNotUnique;
        }
    }
    return {};
}

bool HeldFolder::holds(std::wstring_view name, std::uint64_t id) const {
    OwnedHandle probe;
    std::uint64_t found = 0;
    return nt::openEntry(handle(), name, FILE_READ_ATTRIBUTES, nt::Sharing::all, probe) ==
               nt::success &&
           nt::fileId(probe.get(), found) == nt::success && found == id;
}

bool HeldFolder::holdsAsItsOnlyName(std::wstring_view name, std::uint64_t id) const {
    OwnedHandle probe;
    std::uint64_t found = 0;
    std::uint64_t bytes = 0;
    std::uint32_t links = 0;
    return nt::openEntry(handle(), name, FILE_READ_ATTRIBUTES, nt::Sharing::all, probe) ==
               nt::success &&
           nt::fileId(probe.get(), found) == nt::success && found == id &&
           nt::sizeAndLinks(probe.get(), bytes, links) == nt::success && links == 1;
}

bool HeldFolder::listsSpelled(std::wstring_view name) const {
    std::vector<nt::ListedEntry> named;
    if (nt::entriesNamed(handle(), name, named) != nt::success) {
        return false;
    }
    for (const nt::ListedEntry& entry : named) {
        if (entry.name == name) {
            return true;
        }
    }
    return false;
}

}  // namespace bastrel
