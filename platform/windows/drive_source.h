#pragma once

#include <filesystem>
#include <vector>

namespace bastrel {

// Where the drive list and the folder list learn which drives the machine has.
class DriveSource {
public:
    virtual ~DriveSource();
    // The roots of the drives ("C:\"), asked anew whenever the lists need them.
    virtual std::vector<std::filesystem::path> drives() = 0;
};

// The drives of this machine now: the roots that GetLogicalDriveStringsW gives, but those
// that GetDriveTypeW knows no root folder of. No drive is touched: a drive without a medium
// or a network drive that hangs is listed as fast as any.
class LogicalDrives : public DriveSource {
public:
    std::vector<std::filesystem::path> drives() override;
};

}  // namespace bastrel
