#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace bastrel {

// The folder's absolute path in the \\?\ form, which takes paths longer than 260 characters
// and hands every name to the file system as it is, with a trailing backslash: "C:\a" gives
// "\\?\C:\a\", "\\server\share\a" gives "\\?\UNC\server\share\a\". The system no longer
// normalises such a path, so the folder is made absolute and normal first.
std::wstring longFolderPrefix(const std::filesystem::path& folder);

// The folder itself in that form, without the trailing backslash but at a drive's root.
std::wstring longFolderPath(const std::filesystem::path& folder);

// The path of an entry of the folder: the prefix and the UTF-8 name.
std::wstring entryPath(const std::wstring& folderPrefix, std::string_view name);

}  // namespace bastrel
