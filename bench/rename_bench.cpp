// Whole rename runs of n files, taking turns with what the machine and other programs
// need for the same renames: through the core, nothing ticked, against a bare renameat2
// loop, perl rename (Debian's rename), mmv and a mv -n loop; with read-only and hidden
// ticked against a bare loop of the fewest calls for that work; and through the real
// window. Every run starts on files without stored attributes.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QApplication>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>

#include "bench/bench_window.h"
#include "bench/core_subject.h"
#include "bench/fixtures.h"
#include "bench/offscreen.h"
#include "bench/options.h"
#include "bench/programs.h"
#include "bench/rename_fixture.h"
#include "bench/turns.h"

namespace {

using namespace bastrel::bench;

constexpr char dosAttribName[] = "user.DOSATTRIB";
constexpr char hiddenText[] = "0x2";

class FolderDescriptor {
public:
    explicit FolderDescriptor(const std::filesystem::path& folder)
        : fd_(::open(folder.c_str(), O_DIRECTORY | O_RDONLY | O_CLOEXEC)) {}
    ~FolderDescriptor() { ::close(fd_); }
    FolderDescriptor(const FolderDescriptor&) = delete;
    FolderDescriptor& operator=(const FolderDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// The least that the renames need: one renameat2 per file.
std::string renameat2Loop(const RenameFixture& fixture) {
    const FolderDescriptor folder(fixture.folder());
    const auto& from = fixture.current().names;
    const auto& to = fixture.next().names;
    for (std::size_t i = 0; i < from.size(); ++i) {
        ::renameat2(folder.get(), from[i].c_str(), folder.get(), to[i].c_str(), RENAME_NOREPLACE);
    }
    return {};
}

struct XattrArguments {
    std::uint64_t value;
    std::uint32_t size;
    std::uint32_t flags;
};

// The four calls that the adapter makes per file with nothing ticked, bare: the folder's
// path checked, the old entry's status and user.DOSATTRIB read through the folder, the
// rename. getxattrat() (Linux 6.13) has no C library wrapper.
std::string adapterCallsLoop(const RenameFixture& fixture) {
    const FolderDescriptor folder(fixture.folder());
    const auto& from = fixture.current().names;
    const auto& to = fixture.next().names;
    std::array<char, 256> value{};
    for (std::size_t i = 0; i < from.size(); ++i) {
        struct ::stat status {};
        ::stat(fixture.folder().c_str(), &status);
        struct ::statx entry {};
        ::statx(folder.get(), from[i].c_str(), AT_SYMLINK_NOFOLLOW,
                STATX_TYPE | STATX_MODE | STATX_INO, &entry);
        XattrArguments arguments{reinterpret_cast<std::uintptr_t>(value.data()),
                                 static_cast<std::uint32_t>(value.size()), 0};
        ::syscall(464, folder.get(), from[i].c_str(), AT_SYMLINK_NOFOLLOW, dosAttribName,
                  &arguments, sizeof arguments);
        ::renameat2(folder.get(), from[i].c_str(), folder.get(), to[i].c_str(), RENAME_NOREPLACE);
    }
    return {};
}

// The fewest calls that renaming with read-only and hidden ticked needs: the old
// attributes read (mode and user.DOSATTRIB), the rename, then user.DOSATTRIB and the mode
// set on the new name.
std::string readOnlyHiddenLoop(const RenameFixture& fixture) {
    const FolderDescriptor folder(fixture.folder());
    const auto& from = fixture.current();
    const auto& to = fixture.next();
    std::array<char, 256> value{};
    for (std::size_t i = 0; i < from.names.size(); ++i) {
        struct ::stat status {};
        ::fstatat(folder.get(), from.names[i].c_str(), &status, AT_SYMLINK_NOFOLLOW);
        ::getxattr(from.paths[i].c_str(), dosAttribName, value.data(), value.size());
        ::renameat2(folder.get(), from.names[i].c_str(), folder.get(), to.names[i].c_str(),
                    RENAME_NOREPLACE);
        ::setxattr(to.paths[i].c_str(), dosAttribName, hiddenText, 3, 0);
        ::fchmodat(folder.get(), to.names[i].c_str(), status.st_mode & 07555, 0);
    }
    return {};
}

// After a run with read-only and hidden ticked: the last file bears both.
std::string checkReadOnlyHidden(RenameFixture& fixture) {
    std::string fault = fixture.advance();
    fixture.attributesStored();
    if (!fault.empty()) {
        return fault;
    }
    const std::string& last = fixture.current().paths.back();
    struct ::stat status {};
    std::array<char, 16> value{};
    const ssize_t size = ::getxattr(last.c_str(), dosAttribName, value.data(), value.size());
    if (::stat(last.c_str(), &status) != 0 || (status.st_mode & 0222) != 0 ||
        std::string(value.data(), size > 0 ? static_cast<std::size_t>(size) : 0) != hiddenText) {
        return "the files did not get read-only and hidden";
    }
    return {};
}

// "s/^a/b/": what perl rename does to each name it reads from its input.
std::string perlExpression(const RenameFixture& fixture) {
    return "s/^" + fixture.current().prefix + "/" + fixture.next().prefix + "/";
}

class RenameContenders {
public:
    RenameContenders(const std::filesystem::path& root, std::int64_t n)
        : fixture_(renameFolder(root, n), n),
          names_(root / ("names-" + std::to_string(n) + ".txt")),
          size_("/" + std::to_string(n)) {}

    // Notes what the adapter does per file, in two runs that also leave the folder as
    // every timed run expects it.
    void noteAdapterCalls(std::ostream& notes) {
        for (const Ticked ticked : {Ticked::nothing, Ticked::readOnlyAndHidden}) {
            fixture_.prepare();
            const std::string calls = adapterCallsPerFile(core(ticked));
            fixture_.advance();
            fixture_.attributesStored();
            notes << "adapter_calls" << (ticked == Ticked::nothing ? "" : "_readonly_hidden")
                  << size_ << ' ' << calls << '\n';
        }
    }

    std::vector<Contender> contenders(bool withShellLoop, int shellLoopRounds) {
        const auto prepare = [this] { fixture_.prepare(); };
        const auto advance = [this] { return fixture_.advance(); };
        std::vector<Contender> all = {
            {"core_run" + size_, prepare,
             [this] { return renameThroughCore(core(Ticked::nothing)); }, advance},
            {"floor_renameat2" + size_, prepare, [this] { return renameat2Loop(fixture_); },
             advance},
            {"floor_adapter_calls" + size_, prepare, [this] { return adapterCallsLoop(fixture_); },
             advance},
            {"perl_rename" + size_,
             [this] {
                 fixture_.prepare();
                 writeNames();
             },
             [this] {
                 return runProgram(
                     {{"file-rename", "--", perlExpression(fixture_)}, fixture_.folder(), names_});
             },
             advance},
            {"mmv" + size_, prepare,
             [this] {
                 return runProgram({{"mmv", "--", fixture_.current().prefix + "*.jpg",
                                     fixture_.next().prefix + "#1.jpg"},
                                    fixture_.folder()});
             },
             advance},
            {"core_readonly_hidden" + size_, prepare,
             [this] { return renameThroughCore(core(Ticked::readOnlyAndHidden)); },
             [this] { return checkReadOnlyHidden(fixture_); }},
            {"floor_readonly_hidden" + size_, prepare,
             [this] { return readOnlyHiddenLoop(fixture_); },
             [this] { return checkReadOnlyHidden(fixture_); }},
            {"window_run" + size_,
             [this] {
                 fixture_.prepare();
                 window().openFolder(fixture_.folder());
                 window().refreshFileList();  // the folder may be open from an earlier turn
             },
             [this] {
                 boxesBefore_ = window().boxesShown();
                 window().renameAll(fixture_.next().prefix);
                 return std::string();
             },
             [this] { return checkWindowRun(); }},
        };
        if (withShellLoop) {
            all.push_back({"mv_loop" + size_, prepare,
                           [this] {
                               return runProgram({{"bash", "-c", shellLoop()}, fixture_.folder()});
                           },
                           advance, shellLoopRounds});
        }
        return all;
    }

private:
    CoreRename core(Ticked ticked) const {
        return {fixture_.folder(), &fixture_.current().names, fixture_.next().prefix, ticked};
    }

    void writeNames() const {
        std::ofstream out(names_);
        for (const auto& name : fixture_.current().names) {
            out << name.native() << '\n';
        }
    }

    // What a user would type in a shell for the same renames.
    std::string shellLoop() const {
        return "for ((i = 0; i < " + std::to_string(fixture_.size()) + "; i++)); do mv -n " +
               fixture_.current().prefix + "$i.jpg " + fixture_.next().prefix + "$i.jpg; done";
    }

    BenchWindow& window() {
        if (!window_) {
            window_ = std::make_unique<BenchWindow>();
        }
        return *window_;
    }

    std::string checkWindowRun() {
        if (std::string fault = fixture_.advance(); !fault.empty()) {
            return fault;
        }
        const QString finalProgress = QStringLiteral("%1 из %1").arg(fixture_.size());
        return window().boxesShown() != boxesBefore_ + 1
                   ? "the run showed a box beside its confirmation"
               : window().listedFiles() != fixture_.size()
                   ? "the refreshed list does not hold every file"
               : window().progressText() != finalProgress ? "the label does not read N из N"
                                                          : "";
    }

    RenameFixture fixture_;
    std::filesystem::path names_;
    std::string size_;
    std::unique_ptr<BenchWindow> window_;
    int boxesBefore_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const Options options = takeOptions(argc, argv);
    useOffscreenByDefault();
    QApplication application(argc, argv);
    Samples samples(options.samples);
    for (const std::int64_t n : renameSizes) {
        RenameContenders contenders(options.fixtures, n);
        contenders.noteAdapterCalls(std::cout);
        const bool small = n <= 10'000;
        const int rounds = options.rounds > 0 ? options.rounds : small ? 7 : 5;
        runInTurns(contenders.contenders(small, 3), rounds, 0, samples, options.only);
    }
    return 0;
}
