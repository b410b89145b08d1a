#include "bench/rename_fixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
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

bool exists(const std::string& path) {
    struct ::stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

}  // namespace

RenameFixture::RenameFixture(std::filesystem::path folder, std::int64_t n)
    : folder_(std::move(folder)),
      n_(n),
      schemes_{makeScheme(folder_, n, "a"), makeScheme(folder_, n, "b")},
      current_(exists(schemes_[0].paths.front()) ? 0 : 1) {}

void RenameFixture::prepare() {
    if (attributesStored_) {
        for (const std::string& path : current().paths) {
            ::chmod(path.c_str(), 0644);
            ::removexattr(path.c_str(), "user.DOSATTRIB");
        }
        attributesStored_ = false;
    }
    ::sync();
}

std::string RenameFixture::advance() {
    const Scheme& arrived = next();
    std::int64_t left = 0;
    for (std::size_t i = 0; i < arrived.paths.size(); ++i) {
        if (!exists(arrived.paths[i]) || exists(current().paths[i])) {
            ++left;
        }
    }
    if (left == 0) {
        current_ = 1 - current_;
        return {};
    }
    // The files are told by their first one, so that the next runs find them.
    current_ = exists(schemes_[0].paths.front()) ? 0 : 1;
    return std::to_string(left) + " files kept their old names";
}

}  // namespace bastrel::bench
