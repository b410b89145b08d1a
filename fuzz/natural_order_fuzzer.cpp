// Names cut from the input must be ordered by a strict weak order that is total: two names
// are equivalent only when their bytes are the same; their sort keys order them alike.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/property.h"
#include "selection/natural_order.h"

namespace {

using namespace bastrel::fuzz;
using bastrel::naturalCompare;
using bastrel::naturalLess;

void checkDecodingSteps(std::string_view name) {
    for (std::size_t position = 0; position < name.size();) {
        const std::size_t before = position;
        bastrel::nextCharacter(name, position);
        require(position > before && position - before <= 4 && position <= name.size(),
                "nextCharacter moves on by one to four bytes within the name");
    }
}

// The key head is the sort key's first bytes, padded with zeros.
void checkKeyHead(std::string_view name) {
    std::string expected = bastrel::naturalSortKey(name).substr(0, bastrel::naturalKeyHeadBytes);
    expected.resize(bastrel::naturalKeyHeadBytes, '\0');
    const bastrel::NaturalKeyHead head = bastrel::naturalKeyHead(name);
    std::string bytes;
    for (int shift = 56; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<char>((head.high >> shift) & 0xFF));
    }
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<char>((head.low >> shift) & 0xFF));
    }
    require(bytes == expected, "the key head is the sort key's first bytes");
}

void checkPair(std::string_view a, std::string_view b) {
    const int forward = naturalCompare(a, b);
    const int backward = naturalCompare(b, a);
    require((forward < 0) == (backward > 0) && (forward > 0) == (backward < 0),
            "naturalCompare is antisymmetric");
    require((forward == 0) == (a == b), "only names with the same bytes are equivalent");
    require(naturalLess(a, b) == (forward < 0), "naturalLess agrees with naturalCompare");
    const int byKeys = bastrel::naturalSortKey(a).compare(bastrel::naturalSortKey(b));
    const int keyOrder = byKeys != 0 ? byKeys : a.compare(b);
    require((keyOrder < 0) == (forward < 0) && (keyOrder > 0) == (forward > 0),
            "sort keys, then the bytes, order as naturalCompare does");
    const auto headA = bastrel::naturalKeyHead(a);
    const auto headB = bastrel::naturalKeyHead(b);
    require(headA == headB || (headA < headB) == (forward < 0),
            "names whose key heads differ are ordered as their heads are");
}

void checkTriple(std::string_view a, std::string_view b, std::string_view c) {
    if (naturalLess(a, b) && naturalLess(b, c)) {
        require(naturalLess(a, c), "naturalLess is transitive");
    }
    const auto equivalent = [](std::string_view x, std::string_view y) {
        return !naturalLess(x, y) && !naturalLess(y, x);
    };
    if (equivalent(a, b) && equivalent(b, c)) {
        require(equivalent(a, c), "equivalence under naturalLess is transitive");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string_view> names = slashSeparatedFields(inputText(data, size));
    constexpr std::size_t mostNames = 4;  // every ordered triple of them is checked
    if (names.size() > mostNames) {
        names.resize(mostNames);
    }
    for (const auto a : names) {
        checkDecodingSteps(a);
        checkKeyHead(a);
        require(!naturalLess(a, a), "naturalLess is irreflexive");
        for (const auto b : names) {
            checkPair(a, b);
            for (const auto c : names) {
                checkTriple(a, b, c);
            }
        }
    }
    return 0;
}
