#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/property.h"
#include "rename/number_text.h"
#include "rename/runtime_error.h"

namespace bastrel::fuzz {

// The leading number of a text, or nothing for the overflow error. Any other exception,
// or a value that is not finite, breaks the rule.
inline std::optional<double> leadingNumberOrOverflow(std::string_view text) {
    try {
        const double value = leadingNumber(text);
        require(std::isfinite(value), "leadingNumber gives a finite value");
        return value;
    } catch (const RuntimeError& error) {
        require(error.number() == overflowErrorNumber, "leadingNumber raises only error 6");
        return std::nullopt;
    } catch (...) {
        fail("leadingNumber throws nothing but RuntimeError");
    }
}

inline bool sameOutcome(std::optional<double> left, std::optional<double> right) {
    if (!left || !right) {
        return left.has_value() == right.has_value();
    }
    return *left == *right && std::signbit(*left) == std::signbit(*right);
}

// Whole-number rounding: the nearest whole number, halves to the even one, and the
// overflow error exactly when that number lies outside the signed 32-bit range.
inline void checkWholeNumberRounding(double value) {
    // -2147483648.5 goes to the even -2147483648; 2147483647.5 goes to 2147483648.
    const bool inRange = value >= -2147483648.5 && value < 2147483647.5;  // false for NaN
    std::int32_t whole = 0;
    try {
        whole = roundToWhole(value);
    } catch (const RuntimeError& error) {
        require(error.number() == overflowErrorNumber, "roundToWhole raises only error 6");
        require(!inRange, "roundToWhole overflows only outside the 32-bit range");
        return;
    } catch (...) {
        fail("roundToWhole throws nothing but RuntimeError");
    }
    require(inRange, "roundToWhole overflows outside the 32-bit range");
    // For the right whole number the difference is exact (the two are within a factor of
    // two of each other, or the whole number is 0); a wrong neighbour lies at least half
    // away and, where that distance rounds to one half, is odd.
    const double distance = std::fabs(value - whole);
    require(distance < 0.5 || (distance == 0.5 && whole % 2 == 0),
            "roundToWhole gives the nearest whole number, halves to even");
}

// Significant digits of a display text: those before the exponent, less leading zeros.
inline std::size_t significantDigitCount(std::string_view shown) {
    shown = shown.substr(0, shown.find('E'));
    const auto first = shown.find_first_of("123456789");
    if (first == std::string_view::npos) {
        return 0;
    }
    return static_cast<std::size_t>(
        std::ranges::count_if(shown.substr(first), [](char c) { return c >= '0' && c <= '9'; }));
}

// The display text of a finite value reads back as a value that shows the same text,
// differs by no more than the rounding to 15 digits, and keeps the sign.
inline void checkDisplayRoundTrip(double value) {
    const std::string shown = displayText(value, ".");
    require(significantDigitCount(shown) <= 15, "displayText shows at most 15 digits");

    std::string withComma = shown;
    std::ranges::replace(withComma, '.', ',');
    require(displayText(value, ",") == withComma, "the separator is the only difference");

    const auto readBack = leadingNumberOrOverflow(shown);
    require(readBack.has_value(), "a display text reads back without overflow");
    require(displayText(*readBack, ".") == shown, "a display text reads back as itself");

    // Half a unit in the 15th digit, plus half a step between the smallest doubles.
    const double tolerance = 5.2e-15 * std::fabs(value) + std::numeric_limits<double>::denorm_min();
    require(std::fabs(*readBack - value) <= tolerance, "a display text is close to its value");
    require(value == 0 || (*readBack < 0) == (value < 0), "a display text keeps the sign");
}

}  // namespace bastrel::fuzz
