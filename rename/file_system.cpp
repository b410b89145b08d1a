#include "file_system.h"

namespace bastrel {

namespace {

class AttributeReadingCheck : public HiddenAttributeCheck {
public:
    AttributeReadingCheck(FileSystem& fileSystem, std::filesystem::path folder)
        : fileSystem_(fileSystem), folder_(std::move(folder)) {}

    bool isHidden(const std::string& name) const override {
        const std::optional<AttributeWord> word = fileSystem_.readAttributes(folder_ / name);
        return word && (*word & attribute::hidden) != 0;
    }

private:
    FileSystem& fileSystem_;
    std::filesystem::path folder_;
};

}  // namespace

std::unique_ptr<HiddenAttributeCheck> FileSystem::hiddenCheckFor(
    const std::filesystem::path& folder) {
    return std::make_unique<AttributeReadingCheck>(*this, folder);
}

}  // namespace bastrel
