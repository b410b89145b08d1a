#pragma once

#include <string>
#include <system_error>

namespace bastrel {

// Gives the entry `from` (UTF-8) of the folder whose \\?\ prefix is given the name `to` in
// the same folder with MoveFileExW and no flag, so that an entry bearing the new name is
// never replaced (std::errc::file_exists then); a link is moved as itself. A new name that
// Windows does not take as a file name fails with the run's invalid-name error and touches
// nothing. A change of letter case alone goes through a temporary name where the file
// system refuses it as an existing name or reports it done without the new spelling.
std::error_code moveEntryNoReplace(const std::wstring& folderPrefix, const std::string& from,
                                   const std::string& to);

}  // namespace bastrel
