#pragma once

#include <filesystem>
#include <vector>

namespace bastrel {

// The folder as an absolute, lexically normal path without a trailing separator; a root
// ("/", "C:\") keeps its own. An empty path stands for the working folder.
std::filesystem::path normalFolderPath(const std::filesystem::path& folder);

// The root of the path's drive: "/" on Linux, "C:\" for a path on drive C:.
std::filesystem::path rootOf(const std::filesystem::path& path);

// Whether the path is the folder or lies below it, by whole components.
bool liesWithin(const std::filesystem::path& path, const std::filesystem::path& folder);

// The drive that holds the path: the longest of the drives that the normal path lies in,
// by whole components; the root of the path when none does.
std::filesystem::path driveHolding(const std::filesystem::path& path,
                                   const std::vector<std::filesystem::path>& drives);

}  // namespace bastrel
