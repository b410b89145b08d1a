#pragma once

#include <windows.h>

#include <string>
#include <system_error>
#include <utility>

#include "rename/file_system.h"

namespace bastrel {

// A handle of the file system that is closed with the object.
class OwnedHandle {
public:
    OwnedHandle() = default;
    explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
    ~OwnedHandle() { reset(); }
    OwnedHandle(OwnedHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    OwnedHandle& operator=(OwnedHandle&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }

    HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    void reset();

private:
    HANDLE handle_ = nullptr;
};

// Which file or folder the handle holds: volume serial number and file index.
FolderIdentity identityOf(const BY_HANDLE_FILE_INFORMATION& information);

// How a folder is opened: to hold it where it is, or only to look at its identity.
enum class FolderHold {
    // Others may read and write in the folder meanwhile, but not rename or delete it.
    pinned,
    look,
};

// Opens the folder at the path (a link there is followed, as the folder list follows it) and
// reads which folder it is. FileError::folderReplaced when no folder is there.
OwnedHandle openFolderHandle(const std::wstring& longPath, FolderHold hold,
                             FolderIdentity& identity, std::error_code& error);

// The information of the entry itself (a link is not followed); false when it cannot be read.
bool entryInformation(const std::wstring& longPath, BY_HANDLE_FILE_INFORMATION& information);

}  // namespace bastrel
