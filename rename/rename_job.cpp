#include "rename_job.h"

#include "number_text.h"

namespace bastrel {

AttributeWord attributeWordOf(CheckValue readOnly, CheckValue hidden, CheckValue archive) {
    AttributeWord word = attribute::normal;
    if (readOnly == CheckValue::ticked) {
        word = attribute::readOnly;
    }
    if (hidden == CheckValue::ticked) {
        word += attribute::hidden;
    }
    if (archive == CheckValue::ticked) {
        word += attribute::archive;
    }
    return word;
}

namespace {

std::string separatorFor(const std::filesystem::path& folder) {
    const auto& native = folder.native();
    if (!native.empty() && native.back() == std::filesystem::path::preferred_separator) {
        return {};
    }
    return std::string(1, static_cast<char>(std::filesystem::path::preferred_separator));
}

}  // namespace

RenameJob readRenameJob(RenameWindow& window) {
    RenameJob job;
    job.prefix = window.prefixText();
    job.startNumber = roundToWhole(leadingNumber(window.startNumberText()));
    job.extension = window.extensionText();
    job.separator = separatorFor(window.folderPath());
    job.count = window.entryCount();
    job.attributes =
        attributeWordOf(window.checkValue(1), window.checkValue(2), window.checkValue(3));
    return job;
}

}  // namespace bastrel
