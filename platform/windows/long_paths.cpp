#include "platform/windows/long_paths.h"

#include <algorithm>

#include "platform/windows/wide_text.h"
#include "selection/folder_paths.h"

namespace bastrel {

namespace {

constexpr std::wstring_view verbatim = L"\\\\?\\";
constexpr std::wstring_view verbatimUnc = L"\\\\?\\UNC\\";

}  // namespace

std::wstring longFolderPrefix(const std::filesystem::path& folder) {
    std::wstring text = folder.native();
    if (!text.starts_with(verbatim)) {
        text = normalFolderPath(folder).native();
        std::replace(text.begin(), text.end(), L'/', L'\\');
        if (text.starts_with(L"\\\\")) {
            text = std::wstring(verbatimUnc) + text.substr(2);
        } else {
            text = std::wstring(verbatim) + text;
        }
    }
    if (!text.ends_with(L'\\')) {
        text += L'\\';
    }
    return text;
}

std::wstring longFolderPath(const std::filesystem::path& folder) {
    std::wstring text = longFolderPrefix(folder);
    // A root keeps its backslash: "\\?\C:" names the volume, not its root folder, and so
    // does a share without one.
    const bool driveRoot = text.ends_with(L":\\");
    const bool shareRoot =
        text.starts_with(verbatimUnc) &&
        std::count(text.begin() + static_cast<std::ptrdiff_t>(verbatimUnc.size()), text.end(),
                   L'\\') <= 2;
    if (!driveRoot && !shareRoot) {
        text.pop_back();
    }
    return text;
}

std::wstring entryPath(const std::wstring& folderPrefix, std::string_view name) {
    return folderPrefix + wideFromUtf8(name);
}

}  // namespace bastrel
