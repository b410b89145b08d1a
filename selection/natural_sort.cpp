#include "selection/natural_sort.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <thread>

#include "selection/natural_order.h"

namespace bastrel {

namespace {

using Entry = NaturalSortShare::Entry;

constexpr std::size_t prefetchAhead = 8;
constexpr std::size_t partsPerThread = 4;

// Most names are told apart by their key heads, so that is done in line; naturalCompare is
// called for the rest.
inline bool before(const NaturalSortShare& leftShare, const Entry& left,
                   const NaturalSortShare& rightShare, const Entry& right) {
    if (left.high != right.high) {
        return left.high < right.high;
    }
    if (left.low != right.low) {
        return left.low < right.low;
    }
    return naturalCompare(leftShare.name(left), rightShare.name(right)) < 0;
}

// The next entry of several sorted sources at once, by a tournament of losers: each inner
// node keeps the source that lost the match there, so that taking the winner's entry and
// playing its source's next one up the tree costs one comparison a level.
class Tournament {
public:
    struct Source {
        const NaturalSortShare* share = nullptr;
        const Entry* next = nullptr;
        const Entry* end = nullptr;
    };

    explicit Tournament(std::vector<Source> sources) : sources_(std::move(sources)) {
        leaves_ = 1;
        while (leaves_ < sources_.size()) {
            leaves_ *= 2;
        }
        sources_.resize(leaves_);  // those added are empty
        losers_.resize(leaves_);
        losers_[0] = play(1);
    }

    bool empty() const { return winner().next == winner().end; }
    const Source& winner() const { return sources_[losers_[0]]; }

    // Takes the winner's entry; its source's next one plays.
    void advance() {
        std::size_t rising = losers_[0];
        ++sources_[rising].next;
        for (std::size_t node = (rising + leaves_) / 2; node >= 1; node /= 2) {
            if (beats(losers_[node], rising)) {
                std::swap(losers_[node], rising);
            }
        }
        losers_[0] = rising;
    }

private:
    // The winner of the subtree at the node; the losers stay at the inner nodes.
    std::size_t play(std::size_t node) {
        if (node >= leaves_) {
            return node - leaves_;
        }
        const std::size_t left = play(2 * node);
        const std::size_t right = play(2 * node + 1);
        const bool leftWins = !beats(right, left);
        losers_[node] = leftWins ? right : left;
        return leftWins ? left : right;
    }

    // Whether a's next entry comes before b's; a source that has none loses.
    bool beats(std::size_t a, std::size_t b) const {
        const Source& l = sources_[a];
        const Source& r = sources_[b];
        if (l.next == l.end) {
            return false;
        }
        if (r.next == r.end) {
            return true;
        }
        return before(*l.share, *l.next, *r.share, *r.next);
    }

    std::vector<Source> sources_;
    std::vector<std::size_t> losers_;  // losers_[0]: the winner
    std::size_t leaves_ = 1;
};

}  // namespace

void onNewThreads(std::size_t count, const std::function<void()>& work) {
    std::vector<std::jthread> helpers;
    for (std::size_t t = 1; t < count; ++t) {
        helpers.emplace_back(work);
    }
    if (count > 0) {
        work();
    }
}

bool naturalBefore(const NaturalSortShare& leftShare, const Entry& left,
                   const NaturalSortShare& rightShare, const Entry& right) {
    return before(leftShare, left, rightShare, right);
}

NaturalSortShare::NaturalSortShare(std::pmr::memory_resource* memory)
    : bytes_(memory), entries_(memory), scratch_(memory), bytesBefore_(memory) {}

void NaturalSortShare::add(std::string_view name) {
    const NaturalKeyHead head = naturalKeyHead(name);
    entries_.push_back({head.high, head.low, static_cast<std::uint32_t>(bytes_.size())});
    const char length[2] = {static_cast<char>(name.size() & 0xFF),
                            static_cast<char>(name.size() >> 8)};
    bytes_.append(length, 2);
    bytes_.append(name.data(), name.size());
}

void NaturalSortShare::endBatch() {
    if (batchBegin_ == entries_.size()) {
        return;
    }
    std::sort(entries_.begin() + batchBegin_, entries_.end(),
              [this](const Entry& l, const Entry& r) { return before(*this, l, *this, r); });
    runs_.push_back({batchBegin_, entries_.size()});
    batchBegin_ = entries_.size();
    // As in a binary counter: each run is merged with the one before it once it is as long.
    while (runs_.size() >= 2 && runs_[runs_.size() - 2].size() <= runs_.back().size()) {
        mergeLastTwoRuns();
    }
}

void NaturalSortShare::finish() {
    endBatch();
    while (runs_.size() >= 2) {
        mergeLastTwoRuns();
    }
    scratch_.release();
    if (bytesBefore_.size() == entries_.size() + 1) {
        return;
    }
    bytesBefore_.clear();
    std::size_t sum = 0;
    bytesBefore_.push_back(0);
    for (std::size_t e = 0; e < entries_.size(); ++e) {
        if (e + prefetchAhead < entries_.size()) {
            __builtin_prefetch(nameRecord(entries_[e + prefetchAhead]));
        }
        sum += name(entries_[e]).size();
        if (sum > std::numeric_limits<std::uint32_t>::max()) {
            throw std::length_error("the names of the list take more than 4 GiB");
        }
        bytesBefore_.push_back(static_cast<std::uint32_t>(sum));
    }
}

// The first of the two runs goes aside; merging it with the second into their place never
// writes over an entry of the second that is still to be read.
void NaturalSortShare::mergeLastTwoRuns() {
    const Run second = runs_.back();
    runs_.pop_back();
    const Run first = runs_.back();
    const auto at = [this](std::size_t index) { return entries_.begin() + index; };
    scratch_.assign(at(first.begin), at(first.end));
    std::merge(scratch_.begin(), scratch_.end(), at(second.begin), at(second.end), at(first.begin),
               [this](const Entry& l, const Entry& r) { return before(*this, l, *this, r); });
    runs_.back().end = second.end;
}

NameList sortedNames(const std::vector<NaturalSortShare*>& all, std::pmr::memory_resource* memory,
                     const ParallelRun& run) {
    std::vector<NaturalSortShare*> shares;
    std::vector<NaturalSortShare*> unfinished;
    for (NaturalSortShare* share : all) {
        if (share->size() > 0) {
            shares.push_back(share);
            if (!share->finished()) {
                unfinished.push_back(share);
            }
        }
    }
    std::atomic<std::size_t> nextShare{0};
    run(unfinished.size(), [&] {
        for (std::size_t s = nextShare++; s < unfinished.size(); s = nextShare++) {
            unfinished[s]->finish();
        }
    });

    const std::size_t count = shares.size();
    if (count == 0) {
        return {};
    }
    // More parts than threads, taken one after another by whichever thread is free, so that
    // a thread that waits for the processor holds up little.
    const std::size_t parts = partsPerThread * count;
    struct Sample {
        const NaturalSortShare* share;
        const Entry* entry;
    };
    std::vector<Sample> samples;
    for (const NaturalSortShare* share : shares) {
        const auto& entries = share->entries();
        for (std::size_t k = 1; k < parts; ++k) {
            samples.push_back({share, &entries[entries.size() * k / parts]});
        }
    }
    std::sort(samples.begin(), samples.end(), [](const Sample& l, const Sample& r) {
        return naturalBefore(*l.share, *l.entry, *r.share, *r.entry);
    });
    // cuts[p][s]: where part p begins in share s.
    std::vector<std::vector<std::size_t>> cuts(parts + 1, std::vector<std::size_t>(count));
    for (std::size_t s = 0; s < count; ++s) {
        cuts[parts][s] = shares[s]->size();
    }
    for (std::size_t p = 1; p < parts; ++p) {
        const Sample& cut = samples[samples.size() * p / parts];
        for (std::size_t s = 0; s < count; ++s) {
            const auto& entries = shares[s]->entries();
            const auto at = std::lower_bound(entries.begin(), entries.end(), *cut.entry,
                                             [&](const Entry& e, const Entry& c) {
                                                 return naturalBefore(*shares[s], e, *cut.share, c);
                                             });
            cuts[p][s] = static_cast<std::size_t>(at - entries.begin());
        }
    }
    // Where each part begins in the list: its first name and its first byte.
    std::vector<std::size_t> firstOut(parts + 1, 0);
    std::vector<std::size_t> firstByte(parts + 1, 0);
    for (std::size_t p = 0; p < parts; ++p) {
        firstOut[p + 1] = firstOut[p];
        firstByte[p + 1] = firstByte[p];
        for (std::size_t s = 0; s < count; ++s) {
            firstOut[p + 1] += cuts[p + 1][s] - cuts[p][s];
            firstByte[p + 1] += shares[s]->nameBytes(cuts[p][s], cuts[p + 1][s]);
        }
    }
    NameList names = NameList::withRoomFor(firstOut[parts], firstByte[parts], memory);
    char* const outBytes = names.writableBytes();
    std::uint32_t* const outStarts = names.writableStarts();
    std::atomic<std::size_t> nextPart{0};
    run(count, [&] {
        for (std::size_t p = nextPart++; p < parts; p = nextPart++) {
            std::vector<Tournament::Source> sources;
            for (std::size_t s = 0; s < count; ++s) {
                const Entry* entries = shares[s]->entries().data();
                sources.push_back({shares[s], entries + cuts[p][s], entries + cuts[p + 1][s]});
            }
            Tournament tournament(std::move(sources));
            std::size_t at = firstByte[p];
            for (std::size_t out = firstOut[p]; out < firstOut[p + 1]; ++out) {
                const Tournament::Source& from = tournament.winner();
                const std::string_view name = from.share->name(*from.next);
                if (from.end - from.next > static_cast<std::ptrdiff_t>(prefetchAhead)) {
                    // The names lie in the order they came, not in this one: those of the
                    // entries ahead are fetched early.
                    __builtin_prefetch(from.share->nameRecord(from.next[prefetchAhead]));
                }
                std::memcpy(outBytes + at, name.data(), name.size());
                outStarts[out] = static_cast<std::uint32_t>(at);
                at += name.size();
                tournament.advance();
            }
        }
    });
    return names;
}

}  // namespace bastrel
