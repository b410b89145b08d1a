#include "rename/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "rename/runtime_error.h"

namespace bastrel {

namespace {

bool isSkippedBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

bool isDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view takeDigits(std::string_view& rest) {
    const auto count = std::ranges::find_if_not(rest, isDecimalDigit) - rest.begin();
    const auto digits = rest.substr(0, count);
    rest.remove_prefix(count);
    return digits;
}

bool takeOneOf(std::string_view& rest, std::string_view choices) {
    if (rest.empty() || choices.find(rest.front()) == std::string_view::npos) {
        return false;
    }
    rest.remove_prefix(1);
    return true;
}

// "&H" or "&O" followed by digits of that radix, as a bit pattern of 16 or 32 bits.
double radixFormValue(std::string_view digits, int radix) {
    std::uint32_t bits = 0;
    const auto error =
        std::from_chars(digits.data(), digits.data() + digits.size(), bits, radix).ec;
    if (error == std::errc::result_out_of_range) {
        throw overflowError();
    }
    if (error != std::errc()) {
        return 0;  // no digit at all
    }
    if (bits <= std::numeric_limits<std::uint16_t>::max()) {
        return static_cast<std::int16_t>(bits);
    }
    return static_cast<std::int32_t>(bits);
}

struct DecimalForm {
    bool negative = false;
    std::string_view whole;
    std::string_view fraction;
    std::string_view exponentSign;
    std::string_view exponentDigits;
};

DecimalForm readDecimalForm(std::string_view rest) {
    DecimalForm form;
    form.negative = !rest.empty() && rest.front() == '-';
    takeOneOf(rest, "+-");
    form.whole = takeDigits(rest);
    if (takeOneOf(rest, ".")) {
        form.fraction = takeDigits(rest);
    }
    if (takeOneOf(rest, "EeDd")) {
        // An exponent letter without digits does not belong to the number.
        const auto afterLetter = rest;
        const auto sign = takeOneOf(rest, "+-") ? afterLetter.substr(0, 1) : std::string_view();
        if (const auto digits = takeDigits(rest); !digits.empty()) {
            form.exponentSign = sign;
            form.exponentDigits = digits;
        }
    }
    return form;
}

// Whether a decimal form that a double cannot hold is too large rather than too small.
bool isBeyondLargestDouble(const DecimalForm& form) {
    long long exponent = 0;
    if (!form.exponentDigits.empty()) {
        exponent = std::numeric_limits<int>::max();  // kept when the digits are too many
        std::from_chars(form.exponentDigits.data(),
                        form.exponentDigits.data() + form.exponentDigits.size(), exponent);
        // Far past what a double holds either way; bounded so that adding the digit count
        // below cannot overflow.
        constexpr long long bound = 1LL << 48;
        exponent = std::min(exponent, bound);
    }
    if (form.exponentSign == "-") {
        exponent = -exponent;
    }
    // Move the decimal exponent to the first significant digit.
    if (const auto first = form.whole.find_first_not_of('0'); first != std::string_view::npos) {
        exponent += static_cast<long long>(form.whole.size() - first) - 1;
    } else {
        exponent -= static_cast<long long>(form.fraction.find_first_not_of('0')) + 1;
    }
    return exponent >= 0;
}

double decimalFormValue(const DecimalForm& form) {
    if (form.whole.empty() && form.fraction.empty()) {
        return 0;
    }
    std::string number;
    number.append(form.negative ? "-" : "").append(form.whole).append(".").append(form.fraction);
    if (!form.exponentDigits.empty()) {
        number.append("e").append(form.exponentSign).append(form.exponentDigits);
    }
    double value = 0;
    const auto error = std::from_chars(number.data(), number.data() + number.size(), value).ec;
    if (error == std::errc::result_out_of_range) {
        if (isBeyondLargestDouble(form)) {
            throw overflowError();
        }
        return 0;  // closer to zero than the smallest subnormal
    }
    return value;
}

// The largest magnitude whose 15-digit text still reads back as a double: the greatest
// double would round up to 1.79769313486232E+308, which lies beyond it.
constexpr double largestShownMagnitude = 1.79769313486231e308;
constexpr int shownSignificantDigits = 15;
// Decimal exponents shown in exponent form: from 15 up, and below -4.
constexpr int exponentFormFrom = 15;
constexpr int exponentFormBelow = -4;

struct SignificantDigits {
    bool negative = false;
    std::string digits;  // first digit non-zero, no trailing zeros
    int exponent = 0;    // decimal exponent of the first digit
};

SignificantDigits roundToShownDigits(double value) {
    value = std::clamp(value, -largestShownMagnitude, largestShownMagnitude);
    // "-d.dddddddddddddde-dd", rounded once to the shown digits.
    std::array<char, 32> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                   std::chars_format::scientific, shownSignificantDigits - 1)
                         .ptr;
    std::string_view scientific(buffer.data(), end);

    SignificantDigits result;
    result.negative = scientific.front() == '-';
    if (result.negative) {
        scientific.remove_prefix(1);
    }
    const auto exponentLetter = scientific.find('e');
    result.digits.push_back(scientific.front());
    result.digits.append(scientific.substr(2, exponentLetter - 2));
    result.digits.erase(result.digits.find_last_not_of('0') + 1);

    auto exponentText = scientific.substr(exponentLetter + 1);
    const bool negativeExponent = exponentText.front() == '-';
    exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(),
                    result.exponent);
    if (negativeExponent) {
        result.exponent = -result.exponent;
    }
    return result;
}

std::string exponentForm(const SignificantDigits& number, std::string_view decimalSeparator) {
    std::string text(number.negative ? "-" : "");
    text.push_back(number.digits.front());
    if (number.digits.size() > 1) {
        text.append(decimalSeparator).append(number.digits, 1);
    }
    text.append(number.exponent < 0 ? "E-" : "E+");
    const auto exponentDigits = std::to_string(std::abs(number.exponent));
    if (exponentDigits.size() < 2) {
        text.push_back('0');
    }
    return text.append(exponentDigits);
}

std::string positionalForm(const SignificantDigits& number, std::string_view decimalSeparator) {
    std::string text(number.negative ? "-" : "");
    if (number.exponent < 0) {
        return text.append("0")
            .append(decimalSeparator)
            .append(static_cast<std::size_t>(-number.exponent - 1), '0')
            .append(number.digits);
    }
    const auto wholeDigitCount = static_cast<std::size_t>(number.exponent) + 1;
    if (number.digits.size() <= wholeDigitCount) {
        return text.append(number.digits).append(wholeDigitCount - number.digits.size(), '0');
    }
    return text.append(number.digits, 0, wholeDigitCount)
        .append(decimalSeparator)
        .append(number.digits, wholeDigitCount);
}

}  // namespace

double leadingNumber(std::string_view text) {
    std::string kept(text);
    std::erase_if(kept, isSkippedBlank);
    std::string_view rest(kept);
    if (takeOneOf(rest, "&")) {
        if (takeOneOf(rest, "Hh")) {
            return radixFormValue(rest, 16);
        }
        if (takeOneOf(rest, "Oo")) {
            return radixFormValue(rest, 8);
        }
        return 0;
    }
    return decimalFormValue(readDecimalForm(rest));
}

std::int32_t roundToWhole(double value) {
    // The default rounding mode, which the program never changes, sends halves to even.
    const double whole = std::nearbyint(value);
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    if (!(whole >= lowest && whole <= highest)) {  // NaN fails both comparisons
        throw overflowError();
    }
    return static_cast<std::int32_t>(whole);
}

std::string wholeNumberText(std::int64_t value) {
    return std::to_string(value);
}

std::string displayText(double value, std::string_view decimalSeparator) {
    if (!std::isfinite(value)) {
        throw overflowError();
    }
    if (value == 0) {
        return "0";  // also for -0
    }
    const auto number = roundToShownDigits(value);
    if (number.exponent >= exponentFormFrom || number.exponent < exponentFormBelow) {
        return exponentForm(number, decimalSeparator);
    }
    return positionalForm(number, decimalSeparator);
}

}  // namespace bastrel
