#pragma once

#include <filesystem>
#include <optional>
#include <system_error>

#include "attributes.h"

namespace bastrel {

// The file operations of a rename run.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Gives the file the attributes of the word (its known bits; normal means none).
    virtual std::error_code setAttributes(const std::filesystem::path& file,
                                          AttributeWord word) = 0;

    // The attributes the file bears, as reportedAttributes() gives them, so that
    // setAttributes() with the result restores them; nothing when they cannot be read.
    virtual std::optional<AttributeWord> readAttributes(const std::filesystem::path& file) = 0;

    // Gives the file a new name. Never replaces a file that already bears the new name:
    // then it fails with std::errc::file_exists and changes nothing. Old name equal to
    // new name is a success that moves nothing.
    virtual std::error_code moveNoReplace(const std::filesystem::path& from,
                                          const std::filesystem::path& to) = 0;
};

}  // namespace bastrel
