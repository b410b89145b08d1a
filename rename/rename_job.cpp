#include "rename/rename_job.h"

#include "rename/number_text.h"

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

RenameJob readRenameJob(RenameWindow& window) {
    RenameJob job;
    job.prefix = window.prefixText();
    job.startNumber = roundToWhole(leadingNumber(window.startNumberText()));
    job.extension = window.extensionText();
    job.count = window.entryCount();
    job.attributes = attributeWordOf(window.checkValue(AttributeBox::readOnly),
                                     window.checkValue(AttributeBox::hidden),
                                     window.checkValue(AttributeBox::archive));
    return job;
}

}  // namespace bastrel
