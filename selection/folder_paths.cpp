#include "selection/folder_paths.h"

#include <algorithm>
#include <iterator>

namespace bastrel {

std::filesystem::path normalFolderPath(const std::filesystem::path& folder) {
    std::filesystem::path normal =
        (folder.empty() ? std::filesystem::current_path() : std::filesystem::absolute(folder))
            .lexically_normal();
#ifndef _WIN32
    // Several slashes at the start name the root as one does.
    const std::string& text = normal.native();
    if (const std::size_t first = text.find_first_not_of('/'); first > 1) {
        normal = first == std::string::npos ? std::string("/") : text.substr(first - 1);
    }
#endif
    while (normal.has_relative_path() && !normal.has_filename()) {
        normal = normal.parent_path();
    }
    return normal;
}

std::filesystem::path rootOf(const std::filesystem::path& path) {
    const std::filesystem::path root = normalFolderPath(path).root_path();
    return root.empty() ? std::filesystem::path("/") : root;
}

bool liesWithin(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const std::filesystem::path normalPath = path.lexically_normal();
    const std::filesystem::path normalFolder = normalFolderPath(folder);
    auto inner = normalPath.begin();
    for (auto outer = normalFolder.begin(); outer != normalFolder.end(); ++outer, ++inner) {
        if (outer->empty()) {
            continue;  // the empty last element of a folder written with a trailing separator
        }
        if (inner == normalPath.end() || *inner != *outer) {
            return false;
        }
    }
    return true;
}

std::filesystem::path driveHolding(const std::filesystem::path& path,
                                   const std::vector<std::filesystem::path>& drives) {
    const std::filesystem::path folder = normalFolderPath(path);
    std::filesystem::path holding = rootOf(folder);
    std::size_t longest = 0;
    for (const std::filesystem::path& drive : drives) {
        const std::filesystem::path mountPoint = normalFolderPath(drive);
        const auto length =
            static_cast<std::size_t>(std::distance(mountPoint.begin(), mountPoint.end()));
        if (liesWithin(folder, mountPoint) && length > longest) {
            holding = mountPoint;
            longest = length;
        }
    }
    return holding;
}

}  // namespace bastrel
