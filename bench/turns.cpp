#include "bench/turns.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>
#include <string_view>

namespace bastrel::bench {

Samples::Samples(const std::filesystem::path& file) : out_(file, std::ios::app) {}

void Samples::add(const std::string& name, int round, double value) {
    out_ << name << ' ' << round << ' ' << value << std::endl;
}

void Samples::fail(const std::string& name, int round, const std::string& what) {
    out_ << name << ' ' << round << " error " << what << std::endl;
}

namespace {

// Round 0 keeps the order, round 1 reverses it, round 2 turns it by one, round 3 reverses
// that, and so on.
std::vector<std::size_t> orderOfRound(std::size_t size, int round) {
    std::vector<std::size_t> order(size);
    for (std::size_t i = 0; i < size; ++i) {
        order[i] = (i + static_cast<std::size_t>(round / 2)) % size;
    }
    if (round % 2 == 1) {
        std::reverse(order.begin(), order.end());
    }
    return order;
}

}  // namespace

void runInTurns(std::vector<Contender> contenders, int rounds, int warmUpRounds, Samples& samples,
                const std::string& only, const RoundHooks& hooks) {
    std::erase_if(contenders, [&](const Contender& contender) {
        std::string_view alternatives = only;
        while (true) {
            const std::size_t comma = alternatives.find(',');
            if (contender.name.find(alternatives.substr(0, comma)) != std::string::npos) {
                return false;
            }
            if (comma == std::string_view::npos) {
                return true;
            }
            alternatives.remove_prefix(comma + 1);
        }
    });
    std::set<std::size_t> failed;
    const auto runs = [&](std::size_t index, int round) {
        const Contender& contender = contenders[index];
        return !failed.contains(index) && (contender.rounds == 0 || round < contender.rounds);
    };
    for (int round = -warmUpRounds; round < rounds; ++round) {
        if (hooks.before) {
            std::vector<std::string> running;
            for (std::size_t index = 0; index < contenders.size(); ++index) {
                if (runs(index, round)) {
                    running.push_back(contenders[index].name);
                }
            }
            hooks.before(running);
        }
        for (const std::size_t index : orderOfRound(contenders.size(), round + warmUpRounds)) {
            Contender& contender = contenders[index];
            if (!runs(index, round)) {
                continue;
            }
            if (contender.prepare) {
                contender.prepare();
            }
            const auto start = std::chrono::steady_clock::now();
            std::string fault = contender.run();
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            if (fault.empty() && contender.check) {
                fault = contender.check();
            }
            if (!fault.empty()) {
                std::fprintf(stderr, "%s: %s\n", contender.name.c_str(), fault.c_str());
                samples.fail(contender.name, round, fault);
                failed.insert(index);
            } else if (round >= 0) {
                std::fprintf(stderr, "round %d: %s %.1f ms\n", round, contender.name.c_str(),
                             took.count());
                samples.add(contender.name, round, took.count());
            }
        }
        if (hooks.after) {
            hooks.after();
        }
    }
}

}  // namespace bastrel::bench
