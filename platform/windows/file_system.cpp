#include "platform/windows/file_system.h"

#include <windows.h>

#include <memory>
#include <mutex>

#include "platform/windows/folder_handle.h"
#include "platform/windows/held_folder.h"
#include "platform/windows/long_paths.h"
#include "platform/windows/moves.h"
#include "platform/windows/names.h"
#include "platform/windows/nt_files.h"
#include "platform/windows/wide_text.h"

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

// Why a run leaves the entry under the name alone, found before any call: it is not a file,
// the name cannot be used, or it stands for several entries.
bool isRefusal(const std::error_code& error) {
    return error == FileError::folderEntry || error == FileError::specialEntry ||
           error == FileError::nameNotUnique || error == FileError::oldNameUnusable;
}

// One directory entry as it was read, held open for the calls to come; or, refused, not
// opened at all.
class WindowsEntry : public EntryAttributes {
public:
    explicit WindowsEntry(std::shared_ptr<HeldEntry> held) : held(std::move(held)) {}
    explicit WindowsEntry(std::error_code refusal)
        : held(std::make_shared<HeldEntry>()), refusal_(refusal) {}

    AttributeWord word() const override {
        if (refusal_ || isLink(held->attributes)) {
            return attribute::normal;
        }
        return reportedAttributes(held->attributes);
    }
    std::error_code refusal() const override { return refusal_; }

    // What the calls learn of the entry on the way (its name after a move) is kept with it.
    const std::shared_ptr<HeldEntry> held;

private:
    std::error_code refusal_;
};

class WindowsOpenFolder : public OpenFolder {
public:
    WindowsOpenFolder(ChosenFolder chosen, OwnedHandle handle)
        : folder_(std::move(chosen), std::move(handle)) {}

    const ChosenFolder& chosen() const override { return folder_.chosen(); }

    std::error_code check() override { return folder_.check(); }

    std::unique_ptr<EntryAttributes> readAttributes(const std::string& name,
                                                    AttributeWord) override {
        auto held = std::make_shared<HeldEntry>();
        const std::error_code error = open(name, *held);
        if (isRefusal(error)) {
            return std::make_unique<WindowsEntry>(error);
        }
        if (error) {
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
        const auto* read = dynamic_cast<const WindowsEntry*>(known);
        std::shared_ptr<HeldEntry> entry = read != nullptr ? read->held : heldUnder(name);
        if (!entry || !entry->handle) {
            entry = std::make_shared<HeldEntry>();
            if (const std::error_code error = open(name, *entry)) {
                // What is not a file is given no attributes; to want none is no error.
                const bool notAFile =
                    error == FileError::folderEntry || error == FileError::specialEntry;
                if (!notAFile) {
                    return error;
                }
                return knownAttributes(word) == 0 ? std::error_code{} : FileError::notRegularFile;
            }
        }
        if (isLink(entry->attributes)) {
            return knownAttributes(word) == 0 ? std::error_code{}
                                              : FileError::linkKeepsNoAttributes;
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
        return moveReadEntry(from, to, nullptr);
    }

    std::error_code moveReadEntry(const std::string& from, const std::string& to,
                                  const EntryAttributes* known) override {
        if (from == to) {
            return {};
        }
        const auto* read = dynamic_cast<const WindowsEntry*>(known);
        std::shared_ptr<HeldEntry> entry = read != nullptr ? read->held : heldUnder(from);
        if (!entry || !entry->handle) {
            entry = std::make_shared<HeldEntry>();
            if (const std::error_code error = open(from, *entry)) {
                return error;
            }
        }
        return moveHeldEntry(folder_, *entry, wideFromUtf8(to));
    }

private:
    // The entry under the name, held open; the name must be one that Windows can reach.
    std::error_code open(const std::string& name, HeldEntry& entry) const {
        const std::wstring wide = wideFromUtf8(name);
        if (!isAddressableName(wide)) {
            return FileError::oldNameUnusable;
        }
        return folder_.open(wide, entry);
    }

    // The entry read last while it is still held and bears the name: a call that is not given
    // the entry reaches it through its handle too, where an open of its own would meet the
    // held handle, which lets nobody rename the file meanwhile.
    std::shared_ptr<HeldEntry> heldUnder(const std::string& name) {
        const std::lock_guard lock(mutex_);
        std::shared_ptr<HeldEntry> held = lastRead_.lock();
        return held && held->name == wideFromUtf8(name) ? held : nullptr;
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
