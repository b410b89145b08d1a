#include "platform/windows/folder_handle.h"

#include "platform/windows/errors.h"

namespace bastrel {

void OwnedHandle::reset() {
    if (*this) {
        ::CloseHandle(handle_);
    }
    handle_ = nullptr;
}

FolderIdentity identityOf(const BY_HANDLE_FILE_INFORMATION& information) {
    return {
        information.dwVolumeSerialNumber,
        (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

OwnedHandle openFolderHandle(const std::wstring& longPath, FolderHold hold,
                             FolderIdentity& identity, std::error_code& error) {
    // A handle that may only read attributes takes no part in sharing: only one that may
    // list the folder keeps others from taking it away.
    const DWORD access = hold == FolderHold::pinned
                             ? FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES
                             : FILE_READ_ATTRIBUTES;
    const DWORD sharing = hold == FolderHold::pinned
                              ? FILE_SHARE_READ | FILE_SHARE_WRITE
                              : FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    OwnedHandle handle(::CreateFileW(longPath.c_str(), access, sharing, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle) {
        const DWORD code = ::GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ||
            code == ERROR_DIRECTORY) {
            error = FileError::folderReplaced;
        } else {
            error = errorOfWindows(code);
        }
        return {};
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(handle.get(), &information)) {
        error = lastWindowsError();
        return {};
    }
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        error = FileError::folderReplaced;
        return {};
    }
    identity = identityOf(information);
    error = {};
    return handle;
}

bool entryInformation(const std::wstring& longPath, BY_HANDLE_FILE_INFORMATION& information) {
    const OwnedHandle handle(::CreateFileW(
        longPath.c_str(), FILE_READ_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    return handle && ::GetFileInformationByHandle(handle.get(), &information);
}

}  // namespace bastrel
