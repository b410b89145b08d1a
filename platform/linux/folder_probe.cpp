#include "platform/linux/folder_probe.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace bastrel {

// The first entries read into a small buffer: a folder of a million names answers as fast as
// an empty one.
bool folderAnswers(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    alignas(8) char entries[1024];
    const bool read = ::getdents64(fd, entries, sizeof entries) >= 0;
    ::close(fd);
    return read;
}

}  // namespace bastrel
