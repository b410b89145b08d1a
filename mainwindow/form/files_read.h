#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bastrel::form {

// The pattern (UTF-8) and the show-hidden switch for which File1's files are read.
struct FilesWanted {
    std::string pattern;
    bool showHidden = false;

    bool operator==(const FilesWanted&) const = default;
};

// The files of a folder that Dir1 read along with its own read of that folder.
struct FilesRead {
    std::filesystem::path folder;
    FilesWanted wanted;
    std::vector<std::string> names;
};

}  // namespace bastrel::form
