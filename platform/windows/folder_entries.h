#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "selection/file_pattern.h"
#include "selection/folder_source.h"
#include "selection/name_list.h"

namespace bastrel {

// Whether the folder opens and its first entry (or its end) can be read.
bool folderAnswers(const std::filesystem::path& folder);

// The subfolders of the folder (links to folders among them) in natural order, without those
// that bear the hidden attribute, and which folder the path named: the folder is held open
// from its identity to the end of the listing, so that both are of the same folder. Nothing
// when it cannot be read.
std::optional<FolderListing> listSubfolders(const std::filesystem::path& folder);

// The UTF-8 names of the folder's files that match the pattern, in natural order: every entry
// that is not a folder (links to files among them); without the hidden ones unless
// showHidden is set. The hidden bit comes from the listing itself, with no call per name;
// each name's sort key is made as it comes and the names sorted batch by batch, as on Linux.
// Nothing when the folder cannot be read.
NameList listMatchingFiles(const std::filesystem::path& folder, const FilePattern& pattern,
                           bool showHidden);

}  // namespace bastrel
