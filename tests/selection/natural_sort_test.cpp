#include "selection/natural_sort.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "selection/name_list.h"
#include "selection/natural_order.h"

namespace bastrel {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Names of one shape, numbered: stem + number + tail, the numbers from base on, written with
// the width given (zeros in front) or as they are.
struct Family {
    const char* label;
    std::vector<std::string> stems;
    const char* tail;
    int width;
    int count;
    long long base = 0;
};

void PrintTo(const Family& family, std::ostream* out) {
    *out << family.label;
}

std::vector<std::string> namesOf(const Family& family) {
    std::vector<std::string> names;
    for (int i = 0; i < family.count; ++i) {
        for (const std::string& stem : family.stems) {
            std::string number = std::to_string(family.base + i * 37 % (family.count * 3));
            if (static_cast<int>(number.size()) < family.width) {
                number.insert(0, static_cast<std::size_t>(family.width) - number.size(), '0');
            }
            names.push_back(stem + number + family.tail);
        }
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    // The order in which a folder gives them: scattered.
    for (std::size_t i = names.size(); i > 1; --i) {
        std::swap(names[i - 1], names[(i * 7919) % i]);
    }
    return names;
}

std::vector<std::string> naturallySorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end(),
              [](const std::string& l, const std::string& r) { return naturalLess(l, r); });
    return names;
}

// The names dealt out to the shares batch by batch, as the threads of a folder read take
// them, then sorted together.
NameList sortInShares(const std::vector<std::string>& names, std::size_t shareCount,
                      std::size_t batchSize) {
    std::deque<NaturalSortShare> shares(shareCount);
    for (std::size_t begin = 0; begin < names.size(); begin += batchSize) {
        NaturalSortShare& share = shares[(begin / batchSize * 5) % shareCount];
        for (std::size_t i = begin; i < std::min(names.size(), begin + batchSize); ++i) {
            share.add(names[i]);
        }
        share.endBatch();
    }
    std::vector<NaturalSortShare*> all;
    for (NaturalSortShare& share : shares) {
        all.push_back(&share);
    }
    return sortedNames(all);
}

class NaturalSortTest : public ::testing::TestWithParam<Family> {};

TEST_P(NaturalSortTest, SharesSortedTogetherGiveTheNaturalOrder) {
    const std::vector<std::string> names = namesOf(GetParam());
    const std::vector<std::string> expected = naturallySorted(names);
    for (const std::size_t shareCount : {1u, 3u, 9u}) {
        for (const std::size_t batchSize : {1u, 7u, 250u}) {
            SCOPED_TRACE(std::to_string(shareCount) + " shares, batches of " +
                         std::to_string(batchSize));
            EXPECT_EQ(sortInShares(names, shareCount, batchSize).toStrings(), expected);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Families, NaturalSortTest,
    ::testing::Values(
        // The first eight key bytes alike: "img_0", the digit count, two digits.
        Family{"camera names", {"IMG_", "img_"}, ".JPG", 4, 900},
        // Ten digits, past the end of the key head, with and without zeros in front.
        Family{"long numbers across the key head", {"IMG_", "IMG_00"}, ".jpg", 0, 600, 1234500000},
        Family{
            "long shared beginnings", {"IMG_20240501_1015", "Photo 2024-05-01 "}, ".jpg", 2, 400},
        Family{"short names", {"", "a", "B"}, "", 0, 300},
        Family{"leading zeros", {"x", "x0", "x00"}, "y", 0, 300},
        Family{"letters beyond ASCII", {"ёж ", "Ель ", "абвгдеёжз", "\xff"}, ".jpg", 0, 250}),
    [](const ::testing::TestParamInfo<Family>& info) {
        std::string name = info.param.label;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(NaturalSort, EmptySharesAndNoNamesAtAll) {
    std::deque<NaturalSortShare> shares(4);
    shares[2].add("b10");
    shares[2].add("b9");
    shares[2].endBatch();
    std::vector<NaturalSortShare*> all;
    for (NaturalSortShare& share : shares) {
        all.push_back(&share);
    }
    EXPECT_THAT(sortedNames(all), ElementsAre("b9", "b10"));
    EXPECT_THAT(sortedNames({}), IsEmpty());
}

// Names added after the last batch ended are sorted with the rest.
TEST(NaturalSort, NamesOfAnUnendedBatchAreSortedToo) {
    NaturalSortShare share;
    share.add("c");
    share.add("a");
    share.endBatch();
    share.add("b2");
    share.add("b10");
    share.add("b1");
    EXPECT_THAT(sortedNames({&share}), ElementsAre("a", "b1", "b2", "b10", "c"));
}

TEST(NameList, HoldsTheNamesInOrder) {
    const std::vector<std::string> names = {"", "pix0.jpg", "\xff\xfe", "a"};
    const NameList list(names);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], "");
    EXPECT_EQ(list[2], "\xff\xfe");
    EXPECT_EQ(list.back(), "a");
    EXPECT_EQ(list, names);
    EXPECT_EQ(list.toStrings(), names);
    EXPECT_EQ(NameList(list), list);
    EXPECT_FALSE(list == (NameList{"", "pix0.jpg", "\xff\xfe"}));
    EXPECT_FALSE(list == (NameList{"", "pix0.jpg", "\xff\xfe", "b"}));
}

TEST(NameList, MovedFromIsEmptyAndCopiesStandAlone) {
    NameList list{"a", "b"};
    NameList copy;
    copy = list;
    const NameList moved = std::move(list);
    EXPECT_TRUE(list.empty());  // NOLINT: a moved-from list is empty
    EXPECT_THAT(moved, ElementsAre("a", "b"));
    EXPECT_THAT(copy, ElementsAre("a", "b"));
}

TEST(NameList, RefusesMoreThanItsStartsCanTell) {
    EXPECT_THROW(NameList::withRoomFor(1, std::size_t{1} << 33), std::length_error);
}

}  // namespace
}  // namespace bastrel
