#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "rename/file_system.h"
#include "selection/file_pattern.h"
#include "selection/folder_paths.h"
#include "selection/folder_source.h"

namespace bastrel {

// The names (exact bytes) of the files of the folder that match the pattern, in natural
// order: regular files and links to regular files, not folders. Unless showHidden is set,
// dot-names and names whose attributes carry the hidden bit are left out; the
// attributes are read only for the names that would otherwise be listed. A folder that
// cannot be read has no names.
NameList listMatchingFiles(const std::filesystem::path& folder, const FilePattern& pattern,
                           bool showHidden, FileSystem& fileSystem);

// Opens the folder (a link at the path is followed) and lists it. Nothing when the folder
// cannot be read.
std::optional<FolderListing> listSubfolders(const std::filesystem::path& folder);

// Both of the above from one read of the folder: no listing (and no files) when the folder
// cannot be read.
FolderAndFiles listFolderAndFiles(const std::filesystem::path& folder, const FilePattern& pattern,
                                  bool showHidden, FileSystem& fileSystem);

}  // namespace bastrel
