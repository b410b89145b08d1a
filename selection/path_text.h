#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Names and paths as the program's text. On Linux a name is its exact bytes, whatever
// their encoding; on Windows it is UTF-8. Nothing here takes a wide path for a narrow one.
namespace bastrel {

// The path's name text: the exact bytes on Linux, UTF-8 on Windows.
std::string nameBytes(const std::filesystem::path& path);

// The path for a name text of nameBytes()'s kind.
std::filesystem::path pathFromName(std::string_view name);

// The path, or a name text, as UTF-8 to show: on Linux, bytes that are not UTF-8 show as
// U+FFFD.
std::string shownPath(const std::filesystem::path& path);
std::string shownName(std::string_view name);

// A drive as the drive list shows it: its mount point on Linux; on Windows a drive's root
// as its letter in lower case and a colon ("c:"), any other drive as its path.
std::string shownDrive(const std::filesystem::path& drive);

}  // namespace bastrel
