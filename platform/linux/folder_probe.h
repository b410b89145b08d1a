#pragma once

#include <filesystem>

namespace bastrel {

// Whether the folder answers: it opens, and its first entry (or its end) can be read. A drive
// that hangs does not return from this; a missing folder gives false at once.
bool folderAnswers(const std::filesystem::path& folder);

}  // namespace bastrel
