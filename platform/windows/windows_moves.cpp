#include "windows_moves.h"

#include <windows.h>

#include "folder_handle.h"
#include "rename_run.h"
#include "wide_text.h"
#include "windows_errors.h"
#include "windows_names.h"

namespace bastrel {

namespace {

std::error_code moveOnce(const std::wstring& from, const std::wstring& to) {
    if (::MoveFileExW(from.c_str(), to.c_str(), 0)) {
        return {};
    }
    return lastWindowsError();
}

bool differInCaseOnly(const std::wstring& left, const std::wstring& right) {
    return left != right &&
           ::CompareStringOrdinal(left.data(), static_cast<int>(left.size()), right.data(),
                                  static_cast<int>(right.size()), TRUE) == CSTR_EQUAL;
}

// Both paths name one directory entry: two spellings of one name. A file with several hard
// links is excluded, as two of its names share the index without being one entry.
bool isSameEntry(const std::wstring& first, const std::wstring& second) {
    BY_HANDLE_FILE_INFORMATION a{};
    BY_HANDLE_FILE_INFORMATION b{};
    return entryInformation(first, a) && entryInformation(second, b) &&
           identityOf(a) == identityOf(b) && a.nNumberOfLinks == 1 && b.nNumberOfLinks == 1;
}

// Whether the folder lists the entry under exactly this spelling.
bool isSpelledAs(const std::wstring& folderPrefix, const std::wstring& name) {
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileExW((folderPrefix + name).c_str(), FindExInfoBasic, &found,
                                             FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        return false;
    }
    ::FindClose(search);
    return name == found.cFileName;
}

std::error_code moveThroughTemporaryName(const std::wstring& folderPrefix, const std::wstring& from,
                                         const std::wstring& to) {
    constexpr int attempts = 100;
    const std::wstring pid = std::to_wstring(::GetCurrentProcessId());
    for (int n = 0; n < attempts; ++n) {
        const std::wstring temporary =
            folderPrefix + L".bastrel-" + pid + L"-" + std::to_wstring(n) + L".tmp";
        const std::error_code toTemporary = moveOnce(from, temporary);
        if (toTemporary == std::errc::file_exists) {
            continue;
        }
        if (toTemporary) {
            return toTemporary;
        }
        const std::error_code toNew = moveOnce(temporary, to);
        if (toNew) {
            moveOnce(temporary, from);
        }
        return toNew;
    }
    return std::make_error_code(std::errc::file_exists);
}

}  // namespace

std::error_code moveEntryNoReplace(const std::wstring& folderPrefix, const std::string& from,
                                   const std::string& to) {
    if (from == to) {
        return {};
    }
    const std::wstring oldName = wideFromUtf8(from);
    const std::wstring newName = wideFromUtf8(to);
    if (!isWindowsFileName(newName)) {
        return invalidNameError();
    }
    const std::wstring oldPath = folderPrefix + oldName;
    const std::wstring newPath = folderPrefix + newName;
    const std::error_code error = moveOnce(oldPath, newPath);
    if (!differInCaseOnly(oldName, newName)) {
        return error;
    }
    if (!error) {
        if (isSpelledAs(folderPrefix, newName)) {
            return {};
        }
    } else if (error != std::errc::file_exists || !isSameEntry(oldPath, newPath)) {
        return error;
    }
    return moveThroughTemporaryName(folderPrefix, oldPath, newPath);
}

}  // namespace bastrel
