#include "windows_file_system.h"

#include <windows.h>

#include "folder_handle.h"
#include "long_paths.h"
#include "windows_errors.h"
#include "windows_moves.h"

namespace bastrel {

namespace {

// The bits that SetFileAttributesW can set beside the known ones; a file keeps them.
constexpr DWORD keptBits =
    FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

class WindowsHiddenCheck : public HiddenAttributeCheck {
public:
    explicit WindowsHiddenCheck(const std::filesystem::path& folder)
        : prefix_(longFolderPrefix(folder)) {}

    bool isHidden(const std::string& name) const override {
        const DWORD attributes = ::GetFileAttributesW(entryPath(prefix_, name).c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN) != 0;
    }
    bool concurrent() const override { return true; }

private:
    std::wstring prefix_;
};

// One directory entry's attributes as they were read.
class WindowsEntry : public EntryAttributes {
public:
    explicit WindowsEntry(DWORD attributes) : attributes(attributes) {}

    bool isLink() const { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
    bool isFolder() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

    AttributeWord word() const override {
        if (isLink() || isFolder()) {
            return attribute::normal;
        }
        return reportedAttributes(attributes);
    }

    DWORD attributes;
};

class WindowsOpenFolder : public OpenFolder {
public:
    WindowsOpenFolder(ChosenFolder chosen, OwnedHandle handle)
        : chosen_(std::move(chosen)),
          path_(longFolderPath(chosen_.path)),
          prefix_(longFolderPrefix(chosen_.path)),
          handle_(std::move(handle)) {}

    const ChosenFolder& chosen() const override { return chosen_; }

    std::error_code check() override {
        FolderIdentity identity;
        std::error_code error;
        const OwnedHandle now = openFolderHandle(path_, FolderHold::look, identity, error);
        if (error) {
            return error;
        }
        return identity == chosen_.identity ? std::error_code{} : FileError::folderReplaced;
    }

    std::unique_ptr<EntryAttributes> readAttributes(const std::string& name,
                                                    AttributeWord) override {
        const DWORD attributes = ::GetFileAttributesW(entryPath(prefix_, name).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            return nullptr;
        }
        return std::make_unique<WindowsEntry>(attributes);
    }

    std::error_code setAttributes(const std::string& name, AttributeWord word,
                                  EntryAttributes* known) override {
        const std::wstring path = entryPath(prefix_, name);
        auto* entry = dynamic_cast<WindowsEntry*>(known);
        WindowsEntry fresh(0);
        if (entry == nullptr) {
            fresh.attributes = ::GetFileAttributesW(path.c_str());
            if (fresh.attributes == INVALID_FILE_ATTRIBUTES) {
                return lastWindowsError();
            }
            entry = &fresh;
        }
        if (entry->isLink()) {
            return knownAttributes(word) == 0 ? std::error_code{}
                                              : FileError::linkKeepsNoAttributes;
        }
        if (entry->isFolder()) {
            return knownAttributes(word) == 0 ? std::error_code{} : FileError::notRegularFile;
        }
        const DWORD settable = attribute::known | keptBits;
        const DWORD wanted = (entry->attributes & keptBits) | knownAttributes(word);
        if (wanted == (entry->attributes & settable)) {
            return {};
        }
        if (!::SetFileAttributesW(path.c_str(), wanted == 0 ? FILE_ATTRIBUTE_NORMAL : wanted)) {
            return lastWindowsError();
        }
        entry->attributes = (entry->attributes & ~settable) | wanted;
        return {};
    }

    std::error_code moveNoReplace(const std::string& from, const std::string& to) override {
        return moveEntryNoReplace(prefix_, from, to);
    }

private:
    ChosenFolder chosen_;
    std::wstring path_;
    std::wstring prefix_;
    OwnedHandle handle_;  // held so that the folder stays where it is during the run
};

}  // namespace

std::unique_ptr<HiddenAttributeCheck> WindowsFileSystem::hiddenCheckFor(
    const std::filesystem::path& folder) {
    return std::make_unique<WindowsHiddenCheck>(folder);
}

std::unique_ptr<OpenFolder> WindowsFileSystem::openFolder(const ChosenFolder& folder,
                                                          std::error_code& error) {
    FolderIdentity identity;
    OwnedHandle handle =
        openFolderHandle(longFolderPath(folder.path), FolderHold::pinned, identity, error);
    if (error) {
        return nullptr;
    }
    if (identity != folder.identity) {
        error = FileError::folderReplaced;
        return nullptr;
    }
    return std::make_unique<WindowsOpenFolder>(folder, std::move(handle));
}

}  // namespace bastrel
