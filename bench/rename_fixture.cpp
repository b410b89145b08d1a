#include "rename_fixture.h"

#include <unistd.h>

namespace bastrel::bench {

namespace {

RenameFixture::Scheme makeScheme(const std::filesystem::path& folder, std::int64_t n,
                                 const std::string& prefix) {
    RenameFixture::Scheme scheme;
    scheme.prefix = prefix;
    scheme.names.reserve(static_cast<std::size_t>(n));
    scheme.paths.reserve(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) {
        scheme.names.emplace_back(prefix + std::to_string(i) + ".jpg");
        scheme.paths.push_back((folder / scheme.names.back()).native());
    }
    return scheme;
}

}  // namespace

RenameFixture::RenameFixture(std::filesystem::path folder, std::int64_t n)
    : folder_(std::move(folder)),
      n_(n),
      schemes_{makeScheme(folder_, n, "a"), makeScheme(folder_, n, "b")},
      current_(std::filesystem::exists(schemes_[0].paths.front()) ? 0 : 1) {}

bool RenameFixture::advance() {
    const Scheme& arrived = next();
    const bool renamed = std::filesystem::exists(arrived.paths.front()) &&
                         std::filesystem::exists(arrived.paths.back()) &&
                         !std::filesystem::exists(current().paths.back());
    current_ = 1 - current_;
    return renamed;
}

void settleFileSystem(benchmark::State& state) {
    state.PauseTiming();
    ::sync();
    state.ResumeTiming();
}

}  // namespace bastrel::bench
