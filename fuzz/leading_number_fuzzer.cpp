// Any text through the leading-number rule, then through rounding and display.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "fuzz/number_properties.h"

namespace {

using namespace bastrel::fuzz;

bool isSkippedBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

bool startsWithRadixForm(std::string_view text) {
    return text.size() >= 2 && text[0] == '&' &&
           std::string_view("HhOo").find(text[1]) != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = inputText(data, size);
    const auto value = leadingNumberOrOverflow(text);

    std::string withoutBlanks(text);
    std::erase_if(withoutBlanks, isSkippedBlank);
    require(sameOutcome(leadingNumberOrOverflow(withoutBlanks), value),
            "blanks, tabs and line feeds do not change the leading number");

    // A comma never belongs to a number, so reading stops there.
    require(sameOutcome(leadingNumberOrOverflow(std::string(text) + ",9"), value),
            "the text after the number is ignored");

    if (!value) {
        return 0;
    }
    if (startsWithRadixForm(withoutBlanks)) {
        require(*value == std::trunc(*value) && *value >= -2147483648.0 && *value <= 2147483647.0,
                "a hexadecimal or octal form gives a 32-bit whole number");
    }
    checkWholeNumberRounding(*value);
    checkDisplayRoundTrip(*value);
    return 0;
}
