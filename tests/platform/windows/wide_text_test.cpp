// The names of the file system carried as the program's text and back without loss.
#include "platform/windows/wide_text.h"

#include <gtest/gtest.h>

namespace bastrel {
namespace {

struct RoundTripCase {
    const char* name;
    std::wstring wide;
    std::string text;  // its bytes as the program carries them
};

class WideTextTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(WideTextTest, GoesToTextAndBackUnchanged) {
    EXPECT_EQ(utf8FromWide(GetParam().wide), GetParam().text);
    EXPECT_EQ(wideFromUtf8(GetParam().text), GetParam().wide);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WideTextTest,
    ::testing::Values(RoundTripCase{"empty", L"", ""},
                      RoundTripCase{"ascii", L"pix0.jpg", "pix0.jpg"},
                      RoundTripCase{"cyrillic", L"\u0444\u043E\u0442\u043E.jpg", "фото.jpg"},
                      RoundTripCase{"pair", L"\xD83D\xDE00.jpg", "\xF0\x9F\x98\x80.jpg"},
                      RoundTripCase{"replacement_character", L"b\xFFFD.jpg", "b\xEF\xBF\xBD.jpg"},
                      // A surrogate without its partner, as NTFS keeps it in a name.
                      RoundTripCase{"lone_high", L"a\xD800.jpg", "a\xED\xA0\x80.jpg"},
                      RoundTripCase{"lone_low", L"a\xDC00.jpg", "a\xED\xB0\x80.jpg"},
                      RoundTripCase{"low_then_high", L"\xDC00\xD800", "\xED\xB0\x80\xED\xA0\x80"},
                      RoundTripCase{"high_at_the_end", L"a\xDBFF", "a\xED\xAF\xBF"}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) {
        return std::string(info.param.name);
    });

TEST(WideText, TwoNamesThatDifferOnlyInALoneSurrogateStayApart) {
    EXPECT_NE(utf8FromWide(L"a\xD800.jpg"), utf8FromWide(L"a\xD801.jpg"));
    EXPECT_NE(utf8FromWide(L"a\xD800.jpg"), utf8FromWide(L"a\xFFFD.jpg"));
}

// Bytes that no name of the system gives read as U+FFFD, one for each byte that starts no
// sequence; two surrogates of a pair written apart are not how UTF-16 text is written.
struct ForeignCase {
    const char* name;
    std::string text;
    std::wstring wide;
};

class ForeignBytesTest : public ::testing::TestWithParam<ForeignCase> {};

TEST_P(ForeignBytesTest, ReadAsReplacementCharacters) {
    EXPECT_EQ(wideFromUtf8(GetParam().text), GetParam().wide);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ForeignBytesTest,
    ::testing::Values(
        ForeignCase{"stray_byte", "b\xFF.jpg", L"b\xFFFD.jpg"},
        ForeignCase{"cut_short", "a\xD0", L"a\xFFFD"},
        ForeignCase{"overlong", "\xC0\xAF", L"\xFFFD\xFFFD"},
        ForeignCase{"past_the_last_code_point", "\xF4\x90\x80\x80", L"\xFFFD\xFFFD\xFFFD\xFFFD"},
        ForeignCase{"pair_written_apart", "\xED\xA0\xBD\xED\xB8\x80", L"\xFFFD\xFFFD"}),
    [](const ::testing::TestParamInfo<ForeignCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bastrel
