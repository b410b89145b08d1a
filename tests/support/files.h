#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace bastrel::testing {

// A path from a test's text: its exact bytes on Linux, UTF-8 on Windows (where a narrow
// path would be read in the ANSI code page).
inline std::filesystem::path pathOfText(const std::string& text) {
#ifdef _WIN32
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
#else
    return std::filesystem::path(text);
#endif
}

// The path as a test's text, the other way round.
inline std::string textOfPath(const std::filesystem::path& path) {
#ifdef _WIN32
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
#else
    return path.native();
#endif
}

inline void writeFile(const std::filesystem::path& path, const std::string& content = {}) {
    std::ofstream(path, std::ios::binary) << content;
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names in the folder, sorted.
inline std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(textOfPath(entry.path().filename()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Every file below the root as "folder/name=content", sorted.
inline std::vector<std::string> treeOf(const std::filesystem::path& root) {
    std::vector<std::string> tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            std::string relative = textOfPath(entry.path().lexically_relative(root));
#ifdef _WIN32
            std::replace(relative.begin(), relative.end(), '\\', '/');
#endif
            tree.push_back(relative + "=" + readFile(entry.path()));
        }
    }
    std::sort(tree.begin(), tree.end());
    return tree;
}

}  // namespace bastrel::testing
