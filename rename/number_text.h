#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bastrel {

// The number a text begins with. Blanks, tabs and line feeds are skipped anywhere;
// then an optional sign, digits, "." and digits, and an exponent ("E" or "D", either
// case); or "&H" / "&O" with hexadecimal or octal digits (up to 16 bits read as a
// signed 16-bit value, up to 32 bits as a signed 32-bit value). A text that does not
// begin with a number gives 0. Throws the overflow error for a value that cannot be
// held (beyond the range of a double, or a hexadecimal or octal form over 32 bits).
double leadingNumber(std::string_view text);

// The nearest signed 32-bit whole number, halves to even. Throws the overflow error
// outside the 32-bit range.
std::int32_t roundToWhole(double value);

// Decimal digits with a leading "-" for negative values; no sign, blank, leading zero
// or grouping otherwise.
std::string wholeNumberText(std::int64_t value);

// The display text of a number: at most 15 significant digits, the given decimal
// separator for fractions, exponent form ("1E+16", "1E-05") from a decimal exponent
// of 15 up or below -4.
std::string displayText(double value, std::string_view decimalSeparator);

}  // namespace bastrel
