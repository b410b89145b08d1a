#include "platform/linux/folder_probe.h"

#include <dirent.h>

#include <cerrno>

namespace bastrel {

bool folderAnswers(const std::filesystem::path& folder) {
    DIR* open = ::opendir(folder.c_str());
    if (open == nullptr) {
        return false;
    }
    errno = 0;
    const bool read = ::readdir(open) != nullptr || errno == 0;
    ::closedir(open);
    return read;
}

}  // namespace bastrel
