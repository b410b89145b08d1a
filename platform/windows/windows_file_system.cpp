#include "windows_file_system.h"

#include <windows.h>

#include <memory>
#include <mutex>

#include "folder_handle.h"
#include "held_folder.h"
#include "long_paths.h"
#include "nt_files.h"
#include "wide_text.h"
#include "windows_moves.h"
#include "windows_names.h"

namespace bastrel {

namespace {

// The bits that can be set beside the known ones; a file keeps them.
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

bool isLink(DWORD attributes) {
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool isFolder(DWORD attributes) {
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// One directory entry as it was read, held open for the calls to come.
class WindowsEntry : public EntryAttributes {
public:
    explicit WindowsEntry(std::shared_ptr<HeldEntry> held) : held(std::move(held)) {}

    AttributeWord word() const override {
        const DWORD attributes = held->attributes;
        if (isLink(attributes) || isFolder(attributes)) {
            return attribute::normal;
        }
        return reportedAttributes(attributes);
    }

    std::shared_ptr<HeldEntry> held;
};

class WindowsOpenFolder : public OpenFolder {
public:
    WindowsOpenFolder(ChosenFolder chosen, OwnedHandle handle)
        : folder_(std::move(chosen), std::move(handle)) {}

    const ChosenFolder& chosen() const override { return folder_.chosen(); }

    std::error_code check() override { return folder_.check(); }

    std::unique_ptr<EntryAttributes> readAttributes(const std::string& name,
                                                    AttributeWord) override {
        const std::wstring wide = wideFromUtf8(name);
        if (!isAddressableName(wide)) {
            return nullptr;
        }
        auto held = std::make_shared<HeldEntry>();
        if (folder_.open(wide, *held)) {
            return nullptr;
        }
        {
            const std::lock_guard lock(mutex_);
            lastRead_ = held;
        }
        return std::make_unique<WindowsEntry>(std::move(held));
    }

    std::error_code setAttributes(const std::string& name, AttributeWord word,
                                  EntryAttributes* known) override {
        auto* read = dynamic_cast<WindowsEntry*>(known);
        HeldEntry fresh;
        HeldEntry* entry = read != nullptr ? read->held.get() : &fresh;
        if (read == nullptr) {
            const std::wstring wide = wideFromUtf8(name);
            if (!isAddressableName(wide)) {
                return FileError::oldNameUnusable;
            }
            if (const std::error_code error = folder_.open(wide, fresh)) {
                // A folder is given no attributes; to want none of them is no error.
                const bool folderWithoutAttributes =
                    error == FileError::notRegularFile && knownAttributes(word) == 0;
                return folderWithoutAttributes ? std::error_code{} : error;
            }
        }
        if (isLink(entry->attributes)) {
            return knownAttributes(word) == 0 ? std::error_code{}
                                              : FileError::linkKeepsNoAttributes;
        }
        if (isFolder(entry->attributes)) {
            return knownAttributes(word) == 0 ? std::error_code{} : FileError::notRegularFile;
        }
        const DWORD settable = attribute::known | keptBits;
        const DWORD wanted = (entry->attributes & keptBits) | knownAttributes(word);
        if (wanted == (entry->attributes & settable)) {
            return {};
        }
        const NTSTATUS status =
            nt::setAttributes(entry->handle.get(), wanted == 0 ? FILE_ATTRIBUTE_NORMAL : wanted);
        if (status != nt::success) {
            return nt::errorOf(status);
        }
        entry->attributes = (entry->attributes & ~settable) | wanted;
        return {};
    }

    std::error_code moveNoReplace(const std::string& from, const std::string& to) override {
        if (from == to) {
            return {};
        }
        const std::wstring oldName = wideFromUtf8(from);
        if (!isAddressableName(oldName)) {
            return FileError::oldNameUnusable;
        }
        std::shared_ptr<HeldEntry> held = heldUnder(oldName);
        if (!held) {
            held = std::make_shared<HeldEntry>();
            if (const std::error_code error = folder_.open(oldName, *held)) {
                return error;
            }
        }
        return moveHeldEntry(folder_, *held, wideFromUtf8(to));
    }

private:
    // The entry read last, while the run still holds it and it bears the name.
    std::shared_ptr<HeldEntry> heldUnder(const std::wstring& name) {
        const std::lock_guard lock(mutex_);
        std::shared_ptr<HeldEntry> held = lastRead_.lock();
        return held && held->name == name ? held : nullptr;
    }

    HeldFolder folder_;
    std::mutex mutex_;
    std::weak_ptr<HeldEntry> lastRead_;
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
