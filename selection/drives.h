#pragma once

#include <filesystem>
#include <vector>

namespace bastrel {

// Where the drive list and the folder list learn which drives the machine has.
class DriveSource {
public:
    virtual ~DriveSource() = default;
    // The drives' mount points or roots ("/media/usb", "C:\"), asked anew whenever the lists
    // need them.
    virtual std::vector<std::filesystem::path> drives() = 0;
};

}  // namespace bastrel
