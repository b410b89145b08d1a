#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "attributes.h"

namespace bastrel {

// Tells, for the files of one folder, whether each bears the hidden attribute.
class HiddenAttributeCheck {
public:
    virtual ~HiddenAttributeCheck() = default;
    virtual bool isHidden(const std::string& name) const = 0;
    // True when isHidden() may be called from several threads at once.
    virtual bool concurrent() const { return false; }
};

// The file operations of a rename run and of the file list.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // A check for the files of the folder; what all of them share is found out once.
    // By default it reads each file's attributes.
    virtual std::unique_ptr<HiddenAttributeCheck> hiddenCheckFor(
        const std::filesystem::path& folder);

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
