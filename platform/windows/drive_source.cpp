#include "platform/windows/drive_source.h"

#include <windows.h>

#include <string>

namespace bastrel {

std::vector<std::filesystem::path> LogicalDrives::drives() {
    std::wstring strings(128, L'\0');
    DWORD length = ::GetLogicalDriveStringsW(static_cast<DWORD>(strings.size()), strings.data());
    if (length > strings.size()) {
        strings.resize(length);
        length = ::GetLogicalDriveStringsW(static_cast<DWORD>(strings.size()), strings.data());
    }
    strings.resize(length <= strings.size() ? length : 0);
    std::vector<std::filesystem::path> roots;
    for (std::size_t start = 0; start < strings.size();) {
        const std::size_t end = strings.find(L'\0', start);
        const std::wstring root = strings.substr(start, end - start);
        start = end == std::wstring::npos ? strings.size() : end + 1;
        if (root.empty()) {
            continue;
        }
        const UINT type = ::GetDriveTypeW(root.c_str());
        if (type != DRIVE_UNKNOWN && type != DRIVE_NO_ROOT_DIR) {
            roots.emplace_back(root);
        }
    }
    return roots;
}

}  // namespace bastrel
