#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "rename/file_system.h"
#include "selection/file_pattern.h"
#include "selection/name_list.h"

namespace bastrel {

// What one opening of a folder read: which folder the path named then, and the names of its
// subfolders and of the links to folders in it, in natural order, without dot-names.
struct FolderListing {
    FolderIdentity identity;
    std::vector<std::string> subfolders;
};

// What one read of a folder gives the folder list and the file list together.
struct FolderAndFiles {
    std::optional<FolderListing> listing;  // nothing when the folder cannot be read
    NameList files;                        // as readMatchingFiles() gives them
};

// Where the drive, folder and file lists read the machine's drives and folders. Names are
// exact bytes on Linux and UTF-8 on Windows. Every call but drives() may block on a file
// system that stops answering, so the form makes them on a worker thread; they may run on
// several threads at once.
class FolderSource {
public:
    virtual ~FolderSource() = default;

    // The drives (mount points or drive roots), asked anew whenever a list needs them.
    virtual std::vector<std::filesystem::path> drives() = 0;
    // Whether the folder answers at all: it opens and its first entry can be read. A missing
    // folder gives false at once; a drive that hangs does not return.
    virtual bool answers(const std::filesystem::path& folder) = 0;
    // Nothing when the folder cannot be read.
    virtual std::optional<FolderListing> readFolder(const std::filesystem::path& folder) = 0;
    // The files of the folder that match the pattern, in natural order, regular files and
    // links to them; hidden files only when showHidden is set. Nothing when the folder
    // cannot be read.
    virtual NameList readMatchingFiles(const std::filesystem::path& folder,
                                       const FilePattern& pattern, bool showHidden) = 0;
    // readFolder() and readMatchingFiles() of one folder, from one read of it where the source
    // can; these two calls, one after the other, where it cannot.
    virtual FolderAndFiles readFolderAndFiles(const std::filesystem::path& folder,
                                              const FilePattern& pattern, bool showHidden) {
        FolderAndFiles result;
        result.listing = readFolder(folder);
        if (result.listing) {
            result.files = readMatchingFiles(folder, pattern, showHidden);
        }
        return result;
    }
};

}  // namespace bastrel
