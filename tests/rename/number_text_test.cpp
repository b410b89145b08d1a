#include "rename/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "rename/runtime_error.h"

namespace bastrel {
namespace {

using Limits = std::numeric_limits<double>;
constexpr std::nullopt_t overflows = std::nullopt;

// The number of the run-time error that `action` raises, or nothing when it raises none.
template <typename Action>
std::optional<int> raisedErrorNumber(Action action) {
    try {
        action();
    } catch (const RuntimeError& error) {
        return error.number();
    }
    return std::nullopt;
}

std::optional<std::int32_t> roundedOrOverflow(double value) {
    try {
        return roundToWhole(value);
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), overflowErrorNumber);
        return std::nullopt;
    }
}

// What the start-number field shows after an edit.
std::string fieldRewrite(std::string_view text, std::string_view decimalSeparator = ".") {
    return displayText(leadingNumber(text), decimalSeparator);
}

struct ConversionRow {
    std::string text;
    double leading;
    std::optional<std::int32_t> rounded;
    std::string shownWithPoint;
    std::string shownWithComma;
};

TEST(NumberText, ConvertsEdgeCasesThroughAllFourRules) {
    const std::vector<ConversionRow> rows = {
        {"0", 0, 0, "0", "0"},
        {"05", 5, 5, "5", "5"},
        {"12a", 12, 12, "12", "12"},
        {"a12", 0, 0, "0", "0"},
        {"", 0, 0, "0", "0"},
        {"-", 0, 0, "0", "0"},
        {"-5", -5, -5, "-5", "-5"},
        {"+7", 7, 7, "7", "7"},
        {"1 2", 12, 12, "12", "12"},
        {"2.5", 2.5, 2, "2.5", "2,5"},
        {"3.5", 3.5, 4, "3.5", "3,5"},
        {"2,5", 2, 2, "2", "2"},
        {"1e3", 1000, 1000, "1000", "1000"},
        {"1e", 1, 1, "1", "1"},
        {"9999999999999999", 1e16, overflows, "1E+16", "1E+16"},
        {"2147483647", 2147483647.0, 2147483647, "2147483647", "2147483647"},
        {"2147483648", 2147483648.0, overflows, "2147483648", "2147483648"},
        {"&H10", 16, 16, "16", "16"},
        {"&HFFFF", -1, -1, "-1", "-1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::quoted(row.text));
        const double leading = leadingNumber(row.text);
        EXPECT_EQ(leading, row.leading);
        EXPECT_EQ(roundedOrOverflow(leading), row.rounded);
        EXPECT_EQ(displayText(leading, "."), row.shownWithPoint);
        EXPECT_EQ(displayText(leading, ","), row.shownWithComma);
    }
}

struct LeadingNumberRow {
    std::string text;
    double leading;
};

void expectLeadingNumbers(const std::vector<LeadingNumberRow>& rows) {
    for (const auto& row : rows) {
        SCOPED_TRACE(std::quoted(row.text));
        EXPECT_EQ(leadingNumber(row.text), row.leading);
    }
}

TEST(LeadingNumber, SkipsBlanksTabsAndLineFeedsAnywhere) {
    expectLeadingNumbers({
        {"\t7", 7},
        {"1\t2", 12},
        {"1\n2", 12},
        {" - 5", -5},
        {"1 . 5", 1.5},
        {"1 e 3", 1000},
        {"1e 0 3", 1000},
        {"1\r2", 1},  // a carriage return is not one of them
        {"1\u00a02", 1},
    });
}

TEST(LeadingNumber, ReadsSignDigitsPointAndExponent) {
    expectLeadingNumbers({
        {"007", 7},     {"5-", 5},     {"+-5", 0},     {"--5", 0},    {"2.", 2},
        {".5", 0.5},    {"-.5", -0.5}, {".", 0},       {"-.", 0},     {"1.5.5", 1.5},
        {"1E3", 1000},  {"1D3", 1000}, {"1d-2", 0.01}, {"1e+2", 100}, {"2.5e-1", 0.25},
        {"5.e1", 50},   {"1e+", 1},    {"1e-", 1},     {"1ee2", 1},   {"1e2.5", 100},
        {"1e2e3", 100}, {"e5", 0},     {".e5", 0},     {"0e400", 0},  {"12б", 12},
        {"б12", 0},     {"１２", 0},
    });
}

TEST(LeadingNumber, ConvertsDecimalDigitsCorrectlyRounded) {
    const std::string fourHundredZeros(400, '0');
    expectLeadingNumbers({
        {"0.1", 0.1},
        {"0.30000000000000004", 0.30000000000000004},
        {"123456789012345678901234567890", 1.2345678901234568e29},
        {"9007199254740993", 9007199254740992.0},
        {"2.2250738585072011e-308", 2.2250738585072011e-308},
        {"1.7976931348623157e308", Limits::max()},
        {"4.9e-324", Limits::denorm_min()},
        {"1e-400", 0},
        {"-1e-400", 0},
        {"1e-99999999999999999999", 0},
        {"0.001e310", 1e307},
        {"1" + fourHundredZeros + "e-100", 1e300},
        {"0." + fourHundredZeros + "1e400", 0.1},
        {"0." + fourHundredZeros + fourHundredZeros + "1e400", 0},
    });
}

TEST(LeadingNumber, ReadsHexadecimalAndOctalFormsAtSixteenOrThirtyTwoBits) {
    expectLeadingNumbers({
        {"&H10", 16},
        {"&h10", 16},
        {"&Hff", 255},
        {"&H1E3", 483},
        {"&H7FFF", 32767},
        {"&H8000", -32768},
        {"&HFFFF", -1},
        {"&H0000FFFF", -1},
        {"&H10000", 65536},
        {"&H7FFFFFFF", 2147483647},
        {"&H80000000", -2147483648.0},
        {"&HFFFFFFFF", -1},
        {"&H000000000FFFFFFFF", -1},
        {"& H 1 0", 16},
        {"&H1G", 1},
        {"&H1.5", 1},
        {"&HG", 0},
        {"&H", 0},
        {"&H-1", 0},
        {"-&H10", 0},
        {"&", 0},
        {"&X10", 0},
        {"&O17", 15},
        {"&o17", 15},
        {"&O77777", 32767},
        {"&O177777", -1},
        {"&O200000", 65536},
        {"&O37777777777", -1},
        {"&O78", 7},
        {"&O8", 0},
        {"&O", 0},
    });
}

TEST(LeadingNumber, RaisesOverflowForValuesThatCannotBeHeld) {
    const std::vector<std::string> texts = {
        "1e400",
        "-1e400",
        "1e309",
        "1.7976931348623159e308",
        "1000e306",
        "1" + std::string(309, '0'),
        "-1" + std::string(309, '0') + ".5",
        "1" + std::string(400, '0') + "e-80",
        "1e99999999999999999999",
        // The largest exponent a 64-bit number holds, with digits in front of the point.
        "9999431e9223372036854775807",
        "9999431e00009223372036854775807",
        "&H100000000",
        "&H0100000000",
        "&HFFFFFFFFF",
        "&O40000000000",
        " & h 1 0000 0000",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(std::quoted(text));
        EXPECT_EQ(raisedErrorNumber([&] { leadingNumber(text); }), overflowErrorNumber);
    }
}

TEST(LeadingNumber, OverflowErrorCarriesItsDescription) {
    try {
        leadingNumber("1e400");
        FAIL() << "no error raised";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.description(), "Переполнение");
    }
}

// The program runs with the user's regional settings in the C library, which may use a
// decimal comma; neither direction may follow them.
TEST(NumberText, IgnoresTheCLibraryNumericLocale) {
    struct LocaleRestorer {
        ~LocaleRestorer() { std::setlocale(LC_ALL, "C"); }
    } restorer;
    const bool commaLocale = [] {
        for (const char* name : {"ru_RU.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
            if (std::setlocale(LC_ALL, name) != nullptr &&
                std::string(std::localeconv()->decimal_point) == ",") {
                return true;
            }
        }
        return false;
    }();
    if (!commaLocale) {
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    EXPECT_EQ(leadingNumber("2.5"), 2.5);
    EXPECT_EQ(leadingNumber("2,5"), 2);
    EXPECT_EQ(leadingNumber("1.5e-7"), 1.5e-7);
    EXPECT_EQ(displayText(2.5, "."), "2.5");
    EXPECT_EQ(displayText(1.5e20, "."), "1.5E+20");
}

TEST(RoundToWhole, RoundsToNearestWithHalvesToEven) {
    const std::vector<std::pair<double, std::optional<std::int32_t>>> rows = {
        {0, 0},
        {-0.0, 0},
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {-3.5, -4},
        {0.49999999999999994, 0},
        {2.4999999, 2},
        {2.5000001, 3},
        {-2.5000001, -3},
        {2147483646.5, 2147483646},
        {2147483647.0, 2147483647},
        {2147483647.4, 2147483647},
        {2147483647.5, overflows},
        {2147483648.0, overflows},
        {-2147483648.0, -2147483648},
        {-2147483648.5, -2147483648},
        {-2147483648.6, overflows},
        {-2147483649.5, overflows},
        {1e300, overflows},
        {Limits::infinity(), overflows},
        {-Limits::infinity(), overflows},
        {Limits::quiet_NaN(), overflows},
    };
    for (const auto& [value, rounded] : rows) {
        SCOPED_TRACE(value);
        EXPECT_EQ(roundedOrOverflow(value), rounded);
    }
}

TEST(WholeNumberText, WritesDigitsWithMinusOnlyForNegatives) {
    const std::vector<std::pair<std::int64_t, std::string>> rows = {
        {0, "0"},
        {7, "7"},
        {-12, "-12"},
        {1000000, "1000000"},
        {32767, "32767"},
        {-32768, "-32768"},
        {2147483647.0, "2147483647"},
        {-2147483648LL, "-2147483648"},
        {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
    };
    for (const auto& [value, text] : rows) {
        SCOPED_TRACE(value);
        EXPECT_EQ(wholeNumberText(value), text);
    }
}

TEST(DisplayText, WritesFifteenSignificantDigitsAndExponentForm) {
    const std::vector<std::pair<double, std::string>> rows = {
        {0.0, "0"},
        {-0.0, "0"},
        {-12, "-12"},
        {0.5, "0.5"},
        {-0.5, "-0.5"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {-2.0 / 3, "-0.666666666666667"},
        {100.25, "100.25"},
        {1234567.125, "1234567.125"},
        {12345678901234.56, "12345678901234.6"},
        {99999.99999999999, "100000"},
        {1e14, "100000000000000"},
        {999999999999999.0, "999999999999999"},
        {123456789012345.6, "123456789012346"},
        {999999999999999.9, "1E+15"},
        {1e15, "1E+15"},
        {9999999999999999.0, "1E+16"},
        {1e16, "1E+16"},
        {-1e16, "-1E+16"},
        {1234567890123456.0, "1.23456789012346E+15"},
        {1.5e20, "1.5E+20"},
        {123456789012345678901.0, "1.23456789012346E+20"},
        {1e100, "1E+100"},
        {1e308, "1E+308"},
        {Limits::max(), "1.79769313486231E+308"},
        {-Limits::max(), "-1.79769313486231E+308"},
        {0.0001, "0.0001"},
        {0.000123456, "0.000123456"},
        {-0.0001, "-0.0001"},
        {0.00001, "1E-05"},
        {0.000099999999999999999, "0.0001"},
        {1.5e-7, "1.5E-07"},
        {-1.5e-7, "-1.5E-07"},
        {1e-300, "1E-300"},
        {Limits::denorm_min(), "4.94065645841247E-324"},
    };
    for (const auto& [value, text] : rows) {
        SCOPED_TRACE(value);
        EXPECT_EQ(displayText(value, "."), text);
    }
}

TEST(DisplayText, InsertsTheGivenDecimalSeparator) {
    struct Row {
        double value;
        std::string separator;
        std::string text;
    };
    const std::vector<Row> rows = {
        {2.5, ",", "2,5"},        {-0.5, ",", "-0,5"},      {0.0001, ",", "0,0001"},
        {1.5e20, ",", "1,5E+20"}, {1e16, ",", "1E+16"},     {12, ",", "12"},
        {2.5, "٫", "2٫5"},        {1.5e-7, "٫", "1٫5E-07"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(displayText(row.value, row.separator), row.text);
    }
}

TEST(DisplayText, RaisesOverflowForValuesBeyondTheDoubles) {
    for (double value : {Limits::infinity(), -Limits::infinity(), Limits::quiet_NaN()}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(raisedErrorNumber([&] { displayText(value, "."); }), overflowErrorNumber);
    }
}

TEST(StartNumberField, ShowsTheDisplayTextOfTheLeadingNumber) {
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"05", "5"},
        {"007", "7"},
        {"12a", "12"},
        {"a12", "0"},
        {"", "0"},
        {"-", "0"},
        {"5-", "5"},
        {"-5", "-5"},
        {"+7", "7"},
        {"2.", "2"},
        {"2.5", "2.5"},
        {"1e3", "1000"},
        {"1e", "1"},
        {"1 2", "12"},
        {"&H10", "16"},
        {"&HFFFF", "-1"},
        {"9999999999999999", "1E+16"},
    };
    for (const auto& [edited, shown] : rows) {
        SCOPED_TRACE(std::quoted(edited));
        EXPECT_EQ(fieldRewrite(edited), shown);
        EXPECT_EQ(fieldRewrite(shown), shown);
    }
}

TEST(StartNumberField, WithADecimalCommaSettlesOnTheWholePart) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> rows = {
        {"2.5", {"2,5", "2", "2"}},
        {"-1.5e20", {"-1,5E+20", "-1", "-1"}},
        {"12", {"12", "12"}},
    };
    for (const auto& [edited, passes] : rows) {
        SCOPED_TRACE(std::quoted(edited));
        std::vector<std::string> shown;
        std::string text = edited;
        for (std::size_t pass = 0; pass < passes.size(); ++pass) {
            text = fieldRewrite(text, ",");
            shown.push_back(text);
        }
        EXPECT_EQ(shown, passes);
    }
}

void expectDisplayTextReadsBack(double value) {
    const std::string text = displayText(value, ".");
    SCOPED_TRACE(std::quoted(text));
    double readBack = 0;
    ASSERT_EQ(raisedErrorNumber([&] { readBack = leadingNumber(text); }), std::nullopt);
    EXPECT_EQ(displayText(readBack, "."), text);
}

TEST(DisplayText, ReadsBackAsTheSameText) {
    const std::vector<double> values = {
        0,
        -0.0,
        1,
        -1,
        0.1,
        1.0 / 3,
        -2.0 / 3,
        2.5,
        123456789012345.6,
        999999999999999.0,
        999999999999999.9,
        9999999999999999.0,
        1.5e20,
        123456789012345678901.0,
        1e308,
        Limits::max(),
        -Limits::max(),
        1.797693134862314e308,
        0.0001,
        0.00001,
        -1.5e-7,
        Limits::min(),
        Limits::denorm_min(),
        9.99988671826831e-321,
        2147483647.5,
        -2147483648.5,
    };
    for (double value : values) {
        expectDisplayTextReadsBack(value);
    }
}

TEST(DisplayText, ReadsBackAsTheSameTextAcrossAllExponents) {
    std::mt19937_64 bitPatterns(20240607);
    for (int drawn = 0; drawn < 20000; ++drawn) {
        const double value = std::bit_cast<double>(bitPatterns());
        if (std::isfinite(value)) {
            expectDisplayTextReadsBack(value);
        }
    }
}

}  // namespace
}  // namespace bastrel
