#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

#include "platform/windows/wide_text.h"
#include "tests/support/files.h"

// What the Windows adapter's tests do to real files, through the W calls.
namespace bastrel::testing {

// True when the program runs under Wine, which differs from Windows in a few places.
inline bool underWine() {
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

inline std::filesystem::path childOf(const std::filesystem::path& folder, const std::string& name) {
    return folder / pathOfText(name);
}

// The \\?\ form, so that long paths work in the tests too.
inline std::wstring verbatim(const std::filesystem::path& path) {
    const std::wstring& text = path.native();
    return text.starts_with(L"\\\\?\\") ? text : L"\\\\?\\" + text;
}

inline DWORD attributesOf(const std::filesystem::path& path) {
    return ::GetFileAttributesW(verbatim(path).c_str());
}

inline bool setAttributesOf(const std::filesystem::path& path, DWORD attributes) {
    return ::SetFileAttributesW(verbatim(path).c_str(), attributes) != 0;
}

inline bool existsAt(const std::filesystem::path& path) {
    return attributesOf(path) != INVALID_FILE_ATTRIBUTES;
}

// Writes through CreateFileW, which takes \\?\ paths of any length.
inline void writeLongFile(const std::filesystem::path& path, const std::string& content) {
    const HANDLE file = ::CreateFileW(verbatim(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    DWORD written = 0;
    ::WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    ::CloseHandle(file);
}

inline std::string readLongFile(const std::filesystem::path& path) {
    const HANDLE file = ::CreateFileW(verbatim(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return "<missing>";
    }
    std::string content(4096, '\0');
    DWORD read = 0;
    ::ReadFile(file, content.data(), static_cast<DWORD>(content.size()), &read, nullptr);
    ::CloseHandle(file);
    content.resize(read);
    return content;
}

// The exact names in the folder, in their spelling on disk, sorted.
inline std::vector<std::string> spelledNamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW((verbatim(folder) + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        const std::wstring_view name = found.cFileName;
        if (name != L"." && name != L"..") {
            names.push_back(utf8FromWide(name));
        }
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace bastrel::testing
