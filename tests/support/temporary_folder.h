#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace bastrel::testing {

// A fresh folder below the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bastrel-XXXXXX").native();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        root_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }

    // Each takes a path relative to the root, with the exact bytes of its names.
    std::filesystem::path file(const std::string& relative) const {
        const auto path = root_ / relative;
        std::ofstream(path) << relative;
        return path;
    }
    std::filesystem::path folder(const std::string& relative) const {
        const auto path = root_ / relative;
        std::filesystem::create_directories(path);
        return path;
    }
    std::filesystem::path link(const std::string& relative, const std::string& target) const {
        const auto path = root_ / relative;
        std::filesystem::create_symlink(target, path);
        return path;
    }

private:
    std::filesystem::path root_;
};

// Makes the folder the working folder for as long as it lives.
class WorkingFolderScope {
public:
    explicit WorkingFolderScope(const std::filesystem::path& folder)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~WorkingFolderScope() { std::filesystem::current_path(previous_); }
    WorkingFolderScope(const WorkingFolderScope&) = delete;
    WorkingFolderScope& operator=(const WorkingFolderScope&) = delete;

private:
    std::filesystem::path previous_;
};

}  // namespace bastrel::testing
