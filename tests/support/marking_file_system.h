#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "rename/file_system.h"
#include "tests/support/files.h"

namespace bastrel::testing {

// A file system that gives the hidden attribute to the files it was told of and records
// every attribute read; it opens no folder for a run.
class MarkingFileSystem : public FileSystem {
public:
    std::set<std::string> hiddenFiles;  // full paths
    std::vector<std::string> reads;     // full paths, in the order read

    std::unique_ptr<HiddenAttributeCheck> hiddenCheckFor(
        const std::filesystem::path& folder) override {
        return std::make_unique<Check>(*this, folder);
    }
    std::unique_ptr<OpenFolder> openFolder(const ChosenFolder&, std::error_code& error) override {
        error = std::make_error_code(std::errc::operation_not_supported);
        return nullptr;
    }

private:
    class Check : public HiddenAttributeCheck {
    public:
        Check(MarkingFileSystem& marking, std::filesystem::path folder)
            : marking_(marking), folder_(std::move(folder)) {}
        bool isHidden(const std::string& name) const override {
            const std::string path = textOfPath(folder_ / pathOfText(name));
            marking_.reads.push_back(path);
            return marking_.hiddenFiles.contains(path);
        }

    private:
        MarkingFileSystem& marking_;
        std::filesystem::path folder_;
    };
};

}  // namespace bastrel::testing
