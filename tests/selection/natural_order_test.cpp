#include "selection/natural_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bastrel {
namespace {

struct OrderCase {
    std::string before;
    std::string after;
};

void PrintTo(const OrderCase& c, std::ostream* out) {
    *out << '"' << c.before << "\" before \"" << c.after << '"';
}

// The order that sorting by keys gives: the keys' bytes, then the names' bytes.
int keyOrder(const std::string& left, const std::string& right) {
    const int byKeys = naturalSortKey(left).compare(naturalSortKey(right));
    const int order = byKeys != 0 ? byKeys : left.compare(right);
    return (order > 0) - (order < 0);
}

class NaturalOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(NaturalOrderTest, ComesBefore) {
    const OrderCase& c = GetParam();
    EXPECT_LT(naturalCompare(c.before, c.after), 0);
    EXPECT_GT(naturalCompare(c.after, c.before), 0);
    EXPECT_EQ(keyOrder(c.before, c.after), -1);
    EXPECT_EQ(keyOrder(c.after, c.before), 1);
}

INSTANTIATE_TEST_SUITE_P(
    DigitRunsByValue, NaturalOrderTest,
    ::testing::Values(OrderCase{"img2.jpg", "img10.jpg"}, OrderCase{"img9", "img10"},
                      OrderCase{"2", "10"}, OrderCase{"a1b2", "a1b10"},
                      OrderCase{"x99999999999999999999", "x100000000000000000000"},
                      OrderCase{"pix007.jpg", "pix8.jpg"}, OrderCase{"file", "file1"},
                      OrderCase{"img10.jpg", "img10a.jpg"}));

INSTANTIATE_TEST_SUITE_P(LettersWithoutCase, NaturalOrderTest,
                         ::testing::Values(OrderCase{"apple", "Banana"},
                                           OrderCase{"Apple", "banana"}, OrderCase{"IMG2", "img10"},
                                           OrderCase{"арбуз", "Банан"}, OrderCase{"ель", "Ёж"},
                                           OrderCase{"Ёж", "жук"}, OrderCase{"zebra", "арбуз"}));

// Names that differ only by case or leading zeros still have a fixed order: their bytes.
INSTANTIATE_TEST_SUITE_P(TiesByBytes, NaturalOrderTest,
                         ::testing::Values(OrderCase{"A", "a"}, OrderCase{"Img1", "img1"},
                                           OrderCase{"01", "1"}, OrderCase{"a001", "a01"},
                                           OrderCase{"ЖУК", "жук"}));

INSTANTIATE_TEST_SUITE_P(DigitsAgainstOtherCharacters, NaturalOrderTest,
                         ::testing::Values(OrderCase{"a.txt", "a1.txt"}, OrderCase{"a 1", "a1"},
                                           OrderCase{"a1", "a_1"}, OrderCase{"a9", "aa"},
                                           OrderCase{"", "a"}, OrderCase{"zz", "\xff"},
                                           OrderCase{"\xd0", "\xff"}));

TEST(NaturalOrder, EqualOnlyForTheSameBytes) {
    EXPECT_EQ(naturalCompare("img10.jpg", "img10.jpg"), 0);
    EXPECT_EQ(naturalCompare("", ""), 0);
}

// std::sort needs a strict weak order; with ties broken by bytes it is even a total order.
const std::vector<std::string> sample = {"",
                                         "0",
                                         "00",
                                         "000",
                                         "1",
                                         "01",
                                         "10",
                                         "2",
                                         "a",
                                         "A",
                                         "a0",
                                         "a00",
                                         "a1",
                                         "a01",
                                         "a10",
                                         "a2",
                                         "a.1",
                                         "a 1",
                                         "a_1",
                                         "ab",
                                         "aB",
                                         "Ab",
                                         "b",
                                         "B1",
                                         "img2",
                                         "img10",
                                         "IMG2",
                                         "img02",
                                         "img2a",
                                         "img2.",
                                         "я",
                                         "Я",
                                         "ё",
                                         "Ё",
                                         "е",
                                         "ж1",
                                         "ж01",
                                         "\xff",
                                         "\xfe\xff",
                                         "a\xff",
                                         "\xd0",
                                         "\xd0\xb6",
                                         "9999999999999999999999",
                                         "10000000000000000000000",
                                         "\u212a",  // the Kelvin sign folds to "k"
                                         "k",
                                         "\u0450",
                                         "\u0452",
                                         "a9",
                                         "aa",
                                         "a:",
                                         "a/",
                                         "x0099y",
                                         "x99y",
                                         "x99"};

TEST(NaturalOrder, IsAStrictTotalOrderOnASample) {
    const auto less = [](const std::string& l, const std::string& r) { return naturalLess(l, r); };
    for (const auto& a : sample) {
        EXPECT_FALSE(less(a, a)) << a;
        for (const auto& b : sample) {
            if (a != b) {
                EXPECT_NE(less(a, b), less(b, a)) << '"' << a << "\" \"" << b << '"';
            }
            for (const auto& c : sample) {
                if (less(a, b) && less(b, c)) {
                    EXPECT_TRUE(less(a, c)) << '"' << a << "\" \"" << b << "\" \"" << c << '"';
                }
            }
        }
    }
}

// Sorting by keys made once per name gives the same order as comparing names.
TEST(NaturalOrder, SortKeysAgreeWithTheComparisonOnASample) {
    for (const auto& a : sample) {
        for (const auto& b : sample) {
            const int compared = naturalCompare(a, b);
            EXPECT_EQ(keyOrder(a, b), (compared > 0) - (compared < 0))
                << '"' << a << "\" \"" << b << '"';
        }
    }
}

// The key head is the key's first bytes, padded with zeros, so two names whose heads differ
// are ordered by them as by their keys, and names whose keys differ only past the head have
// equal heads. Camera names, which share their first eight key bytes, differ in the head.
struct HeadCase {
    std::string name;
    std::string headBytes;  // the key's first bytes as naturalSortKey gives them
};

std::string headBytesOf(const NaturalKeyHead& head) {
    std::string bytes;
    for (int shift = 56; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<char>((head.high >> shift) & 0xFF));
    }
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<char>((head.low >> shift) & 0xFF));
    }
    return bytes;
}

TEST(NaturalKeyHead, IsTheKeysFirstBytesPaddedWithZeros) {
    for (const std::string& name : sample) {
        std::string expected = naturalSortKey(name).substr(0, naturalKeyHeadBytes);
        expected.resize(naturalKeyHeadBytes, '\0');
        EXPECT_EQ(headBytesOf(naturalKeyHead(name)), expected) << ::testing::PrintToString(name);
    }
}

struct HeadPair {
    std::string before;
    std::string after;
    bool sameHead;  // the head cannot tell them apart: the rest of the name must
};

void PrintTo(const HeadPair& c, std::ostream* out) {
    *out << ::testing::PrintToString(c.before) << " before " << ::testing::PrintToString(c.after);
}

class NaturalKeyHeadTest : public ::testing::TestWithParam<HeadPair> {};

TEST_P(NaturalKeyHeadTest, OrdersAsTheNamesOrTiesWhereOnlyTheRestDecides) {
    const HeadPair& c = GetParam();
    ASSERT_LT(naturalCompare(c.before, c.after), 0);
    const NaturalKeyHead before = naturalKeyHead(c.before);
    const NaturalKeyHead after = naturalKeyHead(c.after);
    if (c.sameHead) {
        EXPECT_EQ(before, after);
    } else {
        EXPECT_LT(before, after);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, NaturalKeyHeadTest,
    ::testing::Values(
        // Camera names: the first eight key bytes are "img_0", a digit count and two digits.
        HeadPair{"IMG_1234.JPG", "IMG_1235.JPG", false},
        HeadPair{"IMG_9999.JPG", "IMG_10000.JPG", false},
        HeadPair{"IMG_123456.JPG", "IMG_123457.JPG", false},
        HeadPair{"DSC01234.JPG", "DSC01235.JPG", false},
        HeadPair{"P1010001.JPG", "P1010002.JPG", false},
        // A short key against a longer one that it begins: the zeros put it first.
        HeadPair{"a", "a1", false}, HeadPair{"", "a", false},
        // A digit run across the head's end: the digits past it decide.
        HeadPair{"img_1234567890", "img_1234567891", true},
        HeadPair{"IMG_12345678.JPG", "IMG_12345679.JPG", true},
        // A long shared beginning: only the rest of the name tells them apart.
        HeadPair{"Photo 2024-05-01 0001.jpg", "Photo 2024-05-01 0002.jpg", true},
        HeadPair{"IMG_20240501_101500.jpg", "IMG_20240501_101501.jpg", true},
        HeadPair{"абвгдеёж1", "абвгдеёж2", true},
        // Names alike but for case or leading zeros: their bytes decide.
        HeadPair{"IMG_1.JPG", "img_1.jpg", true}, HeadPair{"x01", "x1", true}));

struct CharacterCase {
    std::string bytes;
    std::vector<char32_t> characters;
};

void PrintTo(const CharacterCase& c, std::ostream* out) {
    *out << ::testing::PrintToString(c.bytes);
}

class NextCharacterTest : public ::testing::TestWithParam<CharacterCase> {};

TEST_P(NextCharacterTest, ReadsUtf8AndKeepsStrayBytesApart) {
    const CharacterCase& c = GetParam();
    std::vector<char32_t> read;
    for (std::size_t position = 0; position < c.bytes.size();) {
        read.push_back(nextCharacter(c.bytes, position));
    }
    EXPECT_EQ(read, c.characters);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NextCharacterTest,
    ::testing::Values(CharacterCase{"aЖ€😀", {U'a', U'Ж', U'€', U'😀'}},
                      CharacterCase{"\xff\xfe", {0xDCFF, 0xDCFE}},
                      CharacterCase{"\xd0", {0xDCD0}},                          // cut short
                      CharacterCase{"\xd0x", {0xDCD0, U'x'}},                   // no continuation
                      CharacterCase{"\xc0\xaf", {0xDCC0, 0xDCAF}},              // overlong "/"
                      CharacterCase{"\xed\xa0\x80", {0xDCED, 0xDCA0, 0xDC80}},  // surrogate
                      CharacterCase{"\xf4\x90\x80\x80", {0xDCF4, 0xDC90, 0xDC80, 0xDC80}}));

}  // namespace
}  // namespace bastrel
