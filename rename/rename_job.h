#pragma once

#include <cstdint>
#include <string>

#include "rename/attributes.h"
#include "rename/rename_window.h"

namespace bastrel {

// The values a rename run reads once, before its first file.
struct RenameJob {
    std::string prefix;
    std::int32_t startNumber = 0;
    std::string extension;
    std::int64_t count = 0;
    AttributeWord attributes = attribute::normal;
};

// The attribute word of the three attribute boxes: 128, read-only replacing it, then
// hidden and archive added. Only a ticked box counts; greyed counts as clear.
AttributeWord attributeWordOf(CheckValue readOnly, CheckValue hidden, CheckValue archive);

// Reads the job from the window in its fixed order; throws RuntimeError on overflow of
// the start number.
RenameJob readRenameJob(RenameWindow& window);

}  // namespace bastrel
