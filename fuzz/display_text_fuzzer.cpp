// Any double through the number-display rule and back, and through rounding.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/number_properties.h"

namespace {

using namespace bastrel::fuzz;

void checkValue(double value) {
    checkWholeNumberRounding(value);
    if (std::isfinite(value)) {
        checkDisplayRoundTrip(value);
        return;
    }
    try {
        bastrel::displayText(value, ".");
    } catch (const bastrel::RuntimeError& error) {
        require(error.number() == bastrel::overflowErrorNumber, "displayText raises only error 6");
        return;
    } catch (...) {
        fail("displayText throws nothing but RuntimeError");
    }
    fail("displayText refuses infinities and NaN");
}

}  // namespace

// Every eight bytes of the first 32 are one double, read three ways: as its bits, and as a
// 64-bit whole number halved and quartered, which gives the halfway cases of rounding in
// plenty. Longer inputs would only slow the search down.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    size = std::min<std::size_t>(size, 32);
    for (std::size_t offset = 0; offset + 8 <= size; offset += 8) {
        double bits = 0;
        std::memcpy(&bits, data + offset, sizeof bits);
        std::int64_t whole = 0;
        std::memcpy(&whole, data + offset, sizeof whole);
        checkValue(bits);
        checkValue(static_cast<double>(whole) / 2);
        checkValue(static_cast<double>(whole) / 4);
    }
    return 0;
}
