#pragma once

#include <set>
#include <string>
#include <vector>

#include "file_system.h"

namespace bastrel::testing {

// A file system that gives the hidden attribute to the files it was told of and records
// every attribute read; it renames nothing.
class MarkingFileSystem : public FileSystem {
public:
    std::set<std::string> hiddenFiles;  // full paths
    std::vector<std::string> reads;     // full paths, in the order read

    std::optional<AttributeWord> readAttributes(const std::filesystem::path& file) override {
        reads.push_back(file.native());
        return hiddenFiles.contains(file.native()) ? attribute::hidden | attribute::archive
                                                   : attribute::archive;
    }
    std::error_code setAttributes(const std::filesystem::path&, AttributeWord) override {
        return std::make_error_code(std::errc::operation_not_supported);
    }
    std::error_code moveNoReplace(const std::filesystem::path&,
                                  const std::filesystem::path&) override {
        return std::make_error_code(std::errc::operation_not_supported);
    }
};

}  // namespace bastrel::testing
