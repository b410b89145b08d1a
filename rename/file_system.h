#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <type_traits>

#include "rename/attributes.h"

namespace bastrel {

// Which folder a path named when it was opened: device and inode on Linux, volume serial
// number and file index on Windows.
struct FolderIdentity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;

    bool operator==(const FolderIdentity&) const = default;
};

// A folder as the folder list opened it: its path and which folder that path named then.
struct ChosenFolder {
    std::filesystem::path path;
    FolderIdentity identity;

    bool operator==(const ChosenFolder&) const = default;
};

// Why a file operation was refused where the system gives no error of its own.
enum class FileError {
    folderReplaced = 1,     // the folder at the path is not the one the folder list opened
    linkKeepsNoAttributes,  // a symbolic link: the system keeps no attributes on it
    notRegularFile,         // neither a file nor a link: its attributes are left alone
    attributesNotStored,    // the file system cannot keep the attributes asked for
    noReplaceUnsupported,   // the file system cannot rename without replacing
    entryChanged,           // another file took the name between two calls
    // Entries that a run leaves alone, found before any call changes them:
    folderEntry,   // a folder, not a file
    specialEntry,  // a pipe, a socket or a device, not a file
    mountPoint,    // another file system (or a file from elsewhere) is mounted on the name
    // What a move that met a fault left, where it is not what the call answered:
    oldNameRetaken,          // renamed; another program has since saved a file under the old name
    leftUnderTemporaryName,  // neither name could be given back: the file has a temporary name
    temporaryNameLeft,       // renamed, and a temporary second name of it could not be removed
    fileNotFound,            // under neither name any more after the calls
    attributeRecordUnknown,  // an attribute record of a kind that the program cannot change
    // Where the system shows the folder otherwise than it is (Windows through Wine):
    oldNameUnusable,     // the system cannot reach the file by the name the list shows
    nameNotUnique,       // several entries answer to the name: none of them is touched
    movedOutOfFolder,    // the folder was swapped during the rename: the file is elsewhere
    otherFolderRenamed,  // the folder was swapped during the rename: another one's file moved
};

const std::error_category& fileErrorCategory();

inline std::error_code make_error_code(FileError error) {
    return {static_cast<int>(error), fileErrorCategory()};
}

}  // namespace bastrel

template <>
struct std::is_error_code_enum<bastrel::FileError> : std::true_type {};

namespace bastrel {

// Tells, for the files of one folder, whether each bears the hidden attribute.
class HiddenAttributeCheck {
public:
    virtual ~HiddenAttributeCheck() = default;
    virtual bool isHidden(const std::string& name) const = 0;
    // True when isHidden() may be called from several threads at once.
    virtual bool concurrent() const { return false; }
};

// The attributes that one directory entry bore when they were read, with what the file
// system learnt on the way, so that setting them needs no second read.
class EntryAttributes {
public:
    virtual ~EntryAttributes() = default;
    // As reportedAttributes() gives them; normal for an entry that keeps none.
    virtual AttributeWord word() const = 0;
    // Why a run must leave the entry alone, known before any call changes it: it is not a
    // file or a link (FileError::folderEntry, FileError::specialEntry), or something is
    // mounted on its name (FileError::mountPoint). Success for an entry to rename.
    virtual std::error_code refusal() const { return {}; }
};

// A folder opened for a rename run. Every call acts on a directory entry of this very
// folder, by its name (exact bytes on Linux, UTF-8 on Windows), and never follows a link:
// a link is renamed as itself and nothing it points to is touched.
class OpenFolder {
public:
    virtual ~OpenFolder() = default;

    // The folder as the folder list opened it.
    virtual const ChosenFolder& chosen() const = 0;

    // Success while the folder at the path is still the one that was opened;
    // FileError::folderReplaced once another folder or none is there.
    virtual std::error_code check() = 0;

    // The attributes the entry bears; nothing when it cannot be read. `planned` is the word
    // that the file is to get: where it asks for attributes, the file system may keep hold
    // of the entry for the writes to come.
    virtual std::unique_ptr<EntryAttributes> readAttributes(const std::string& name,
                                                            AttributeWord planned) = 0;

    // Gives the entry the attributes of the word (its known bits; normal means none) and
    // writes only what changes. `known` is what readAttributes() gave for the same file,
    // perhaps under its name of then; it is kept up to date with what is written. Without
    // it the attributes are read first.
    virtual std::error_code setAttributes(const std::string& name, AttributeWord word,
                                          EntryAttributes* known) = 0;

    // Gives the entry a new name in the same folder. Never replaces an entry that already
    // bears the new name: then it fails with std::errc::file_exists and changes nothing.
    // Old name equal to new name is a success that moves nothing.
    virtual std::error_code moveNoReplace(const std::string& from, const std::string& to) = 0;

    // moveNoReplace() for the entry that readAttributes() gave `known` for (nothing where the
    // read failed): a file system that looks, after a call that answers an error, at what
    // is under both names tells by it which file is whose and answers what became of it.
    virtual std::error_code moveReadEntry(const std::string& from, const std::string& to,
                                          const EntryAttributes* known) {
        (void)known;
        return moveNoReplace(from, to);
    }
};

// The file operations of a rename run and of the file list.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // A check for the files of the folder; what all of them share is found out once.
    virtual std::unique_ptr<HiddenAttributeCheck> hiddenCheckFor(
        const std::filesystem::path& folder) = 0;
    // The same for a folder that the caller holds open while it reads it, with its descriptor
    // where the system has them (-1 otherwise): a check that can reaches each entry through
    // it, whatever the path names by then. By default the check goes by the path.
    virtual std::unique_ptr<HiddenAttributeCheck> hiddenCheckForOpen(
        const std::filesystem::path& folder, int /*descriptor*/) {
        return hiddenCheckFor(folder);
    }

    // Opens the folder at the path, following a link there as the folder list did; fails
    // with FileError::folderReplaced when it is not the identified folder.
    virtual std::unique_ptr<OpenFolder> openFolder(const ChosenFolder& folder,
                                                   std::error_code& error) = 0;
};

}  // namespace bastrel
