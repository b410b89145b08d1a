#include "platform/linux/working_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace bastrel {

namespace {

bool enter(const char* folder) {
    return folder != nullptr && *folder != '\0' && ::chdir(folder) == 0;
}

const char* homeOfUser() {
    const passwd* entry = ::getpwuid(::getuid());
    return entry == nullptr ? nullptr : entry->pw_dir;
}

}  // namespace

void ensureWorkingFolder() {
    std::error_code error;
    if (!std::filesystem::current_path(error).empty()) {
        return;
    }
    if (!enter(std::getenv("HOME")) && !enter(homeOfUser())) {
        enter("/");
    }
}

}  // namespace bastrel
