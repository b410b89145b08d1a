#pragma once

#include <filesystem>
#include <vector>

#include "selection/drives.h"

namespace bastrel {

// The drives of this machine now: the roots that GetLogicalDriveStringsW gives, but those
// that GetDriveTypeW knows no root folder of. No drive is touched: a drive without a medium
// or a network drive that hangs is listed as fast as any.
class LogicalDrives : public DriveSource {
public:
    std::vector<std::filesystem::path> drives() override;
};

}  // namespace bastrel
