#pragma once

#include <stdlib.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

#include "tests/support/files.h"

namespace bastrel::testing {

// A fresh folder below the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
#ifdef _WIN32
        std::random_device random;
        for (int attempt = 0; attempt < 100 && root_.empty(); ++attempt) {
            const std::filesystem::path candidate =
                std::filesystem::temp_directory_path() / ("bastrel-" + std::to_string(random()));
            if (std::filesystem::create_directory(candidate)) {
                root_ = candidate;
            }
        }
        if (root_.empty()) {
            throw std::runtime_error("cannot make a temporary folder");
        }
#else
        std::string pattern = (std::filesystem::temp_directory_path() / "bastrel-XXXXXX").native();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        root_ = pattern;
#endif
    }
    ~TempFolder() {
        std::error_code ignored;
#ifdef _WIN32
        // Windows removes no file that bears the read-only attribute.
        for (auto entry = std::filesystem::recursive_directory_iterator(root_, ignored);
             entry != std::filesystem::recursive_directory_iterator(); entry.increment(ignored)) {
            ::SetFileAttributesW(entry->path().c_str(), FILE_ATTRIBUTE_NORMAL);
        }
#endif
        std::filesystem::remove_all(root_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& root() const {
        return root_;
    }

    // Each takes a path relative to the root, with the exact bytes of its names (UTF-8 on
    // Windows).
    std::filesystem::path file(const std::string& relative) const {
        const auto path = root_ / pathOfText(relative);
        std::ofstream(path) << relative;
        return path;
    }
    std::filesystem::path folder(const std::string& relative) const {
        const auto path = root_ / pathOfText(relative);
        std::filesystem::create_directories(path);
        return path;
    }
    std::filesystem::path link(const std::string& relative, const std::string& target) const {
        const auto path = root_ / pathOfText(relative);
        std::filesystem::create_symlink(pathOfText(target), path);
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
