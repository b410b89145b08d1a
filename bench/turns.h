#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace bastrel::bench {

// The timed runs of a benchmark binary, one line each: "NAME ROUND VALUE" (milliseconds
// unless the name says otherwise), or "NAME ROUND error TEXT" for a run that went wrong.
class Samples {
public:
    explicit Samples(const std::filesystem::path& file);
    void add(const std::string& name, int round, double value);
    void fail(const std::string& name, int round, const std::string& what);

private:
    std::ofstream out_;
};

// One of the programs that take turns: prepare runs untimed before each timed run and
// check untimed after it. run does the work; run and check give what went wrong, or an
// empty text.
struct Contender {
    std::string name;
    std::function<void()> prepare = {};
    std::function<std::string()> run = {};
    std::function<std::string()> check = {};
    int rounds = 0;  // 0: every round; otherwise only the first this many
};

// What is done untimed around each round: before it, given the names of the contenders that
// run in it; after it.
struct RoundHooks {
    std::function<void(const std::vector<std::string>& running)> before = {};
    std::function<void()> after = {};
};

// Times each contender once per round. The order turns from round to round (every order
// of three comes once in six rounds) so that a load on the machine falls on all of them
// alike and the runs of one round can be compared pair by pair. The warm-up rounds come
// first and are not written down. A contender whose run goes wrong is left out after it.
void runInTurns(std::vector<Contender> contenders, int rounds, int warmUpRounds, Samples& samples,
                const std::string& only = {}, const RoundHooks& hooks = {});

}  // namespace bastrel::bench
