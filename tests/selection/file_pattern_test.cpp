#include "selection/file_pattern.h"

#include <gtest/gtest.h>

namespace bastrel {
namespace {

struct PatternCase {
    std::string pattern;
    std::string name;
    bool matches;
};

void PrintTo(const PatternCase& c, std::ostream* out) {
    *out << '"' << c.pattern << "\" on \"" << c.name << '"';
}

class FilePatternTest : public ::testing::TestWithParam<PatternCase> {};

TEST_P(FilePatternTest, MatchesAsTheTableSays) {
    const PatternCase& c = GetParam();
    EXPECT_EQ(FilePattern(c.pattern).matches(c.name), c.matches);
}

INSTANTIATE_TEST_SUITE_P(
    Wildcards, FilePatternTest,
    ::testing::Values(PatternCase{"*.jpg", "photo.jpg", true},
                      PatternCase{"*.jpg", "photo.jpeg", false},
                      PatternCase{"*.jpg", "photo.jpg.txt", false},
                      PatternCase{"*.jpg", "jpg", false}, PatternCase{"*.jpg", ".jpg", true},
                      PatternCase{"*", "anything at all", true}, PatternCase{"*", "a*b", true},
                      PatternCase{"a*", "a*b", true}, PatternCase{"*b", "*@b", true},
                      PatternCase{"a*b*c", "a--b--c", true}, PatternCase{"a*b*c", "a--b--", false},
                      PatternCase{"*ab", "aab", true}, PatternCase{"*a*a", "banana", true},
                      PatternCase{"?.txt", "1.txt", true}, PatternCase{"?.txt", "12.txt", false},
                      PatternCase{"?.txt", ".txt", false}, PatternCase{"[a].txt", "[a].txt", true},
                      PatternCase{"[a].txt", "a.txt", false}, PatternCase{"img?", "img", false}));

INSTANTIATE_TEST_SUITE_P(CaseIgnored, FilePatternTest,
                         ::testing::Values(PatternCase{"*.jpg", "PHOTO.JPG", true},
                                           PatternCase{"*.JPG", "photo.jpg", true},
                                           PatternCase{"фото*", "ФОТО_1.jpg", true},
                                           PatternCase{"ЁЛКА.*", "ёлка.png", true},
                                           PatternCase{"été*", "ÉTÉ.txt", true},
                                           PatternCase{"фото*", "фотка.jpg", false}));

INSTANTIATE_TEST_SUITE_P(OneCharacterIsOneCodePoint, FilePatternTest,
                         ::testing::Values(PatternCase{"?.txt", "ж.txt", true},
                                           PatternCase{"??.txt", "ж.txt", false},
                                           PatternCase{"?.txt", "\xff.txt", true},
                                           PatternCase{"??.txt", "\xff\xfe.txt", true},
                                           PatternCase{"?.txt", "\xd0.txt", true},
                                           PatternCase{"*.txt", "\xff\xfe.txt", true}));

INSTANTIATE_TEST_SUITE_P(SeveralParts, FilePatternTest,
                         ::testing::Values(PatternCase{"*.jpg;*.png", "a.png", true},
                                           PatternCase{"*.jpg;*.png", "a.gif", false},
                                           PatternCase{"  *.jpg ;  *.png  ", "a.png", true},
                                           PatternCase{" *.jpg ", "a.jpg", true},
                                           PatternCase{"*.jpg;", "a.jpg", true},
                                           PatternCase{"*.jpg; ", "a.png", false}));

INSTANTIATE_TEST_SUITE_P(EmptyMatchesNothing, FilePatternTest,
                         ::testing::Values(PatternCase{"", "a", false},
                                           PatternCase{"   ", "a", false},
                                           PatternCase{";", "a", false},
                                           PatternCase{" ; ; ", "a.txt", false}));

INSTANTIATE_TEST_SUITE_P(ExtensionOptionalAsOnWindows, FilePatternTest,
                         ::testing::Values(PatternCase{"*.*", "README", true},
                                           PatternCase{"*.*", "a.b.c", true},
                                           PatternCase{"*.*", ".profile", true},
                                           PatternCase{"notes.*", "notes", true},
                                           PatternCase{"notes.*", "notes.txt", true},
                                           PatternCase{"notes.*", "notesX", false},
                                           PatternCase{"notes.*", "notes2.txt", false}));

}  // namespace
}  // namespace bastrel
