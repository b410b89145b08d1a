#pragma once

#include <map>
#include <string>
#include <vector>

#include "file_system.h"

namespace bastrel::testing {

// An in-memory folder tree: each file has a content tag and an attribute word.
class FakeFileSystem : public FileSystem {
public:
    struct File {
        std::string content;
        AttributeWord attributes = attribute::normal;
    };
    std::map<std::string, File> files;                    // by full path
    std::vector<std::string> calls;                       // "read P", "set P W", "move A B"
    std::map<std::string, std::error_code> failingMoves;  // by source path

    void add(const std::string& path, std::string content,
             AttributeWord attributes = attribute::normal) {
        files[path] = {std::move(content), attributes};
    }

    std::error_code setAttributes(const std::filesystem::path& file, AttributeWord word) override {
        calls.push_back("set " + file.native() + " " + std::to_string(word));
        const auto found = files.find(file.native());
        if (found == files.end()) {
            return std::make_error_code(std::errc::no_such_file_or_directory);
        }
        found->second.attributes = reportedAttributes(word);
        return {};
    }
    std::optional<AttributeWord> readAttributes(const std::filesystem::path& file) override {
        calls.push_back("read " + file.native());
        const auto found = files.find(file.native());
        if (found == files.end()) {
            return std::nullopt;
        }
        return found->second.attributes;
    }
    std::error_code moveNoReplace(const std::filesystem::path& from,
                                  const std::filesystem::path& to) override {
        calls.push_back("move " + from.native() + " " + to.native());
        if (const auto failing = failingMoves.find(from.native()); failing != failingMoves.end()) {
            return failing->second;
        }
        const auto source = files.find(from.native());
        if (source == files.end()) {
            return std::make_error_code(std::errc::no_such_file_or_directory);
        }
        if (from == to) {
            return {};
        }
        if (files.contains(to.native())) {
            return std::make_error_code(std::errc::file_exists);
        }
        files[to.native()] = source->second;
        files.erase(from.native());
        return {};
    }
};

}  // namespace bastrel::testing
