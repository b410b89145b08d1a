#pragma once

#include <filesystem>
#include <vector>

#include "selection/drives.h"

namespace bastrel::testing {

// Drives that a test chooses; it may change them between calls.
class FixedDrives : public DriveSource {
public:
    explicit FixedDrives(std::vector<std::filesystem::path> mountPoints)
        : mountPoints(std::move(mountPoints)) {}

    std::vector<std::filesystem::path> drives() override { return mountPoints; }

    std::vector<std::filesystem::path> mountPoints;
};

}  // namespace bastrel::testing
