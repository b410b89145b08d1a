// Whole rename runs of n files, each on a fresh folder made untimed before its round, taking
// turns with what the machine and other programs need for the same renames: through the
// core, nothing ticked, against a bare loop of the calls the core must make per file and a
// bare renameat2 loop, with perl rename (Debian's rename), mmv and a mv -n loop beside them;
// with read-only and hidden ticked against a bare loop of the fewest calls for that work;
// through the real window; and through both while other processes keep every core busy.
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
#include <memory>

#include "bench/bench_window.h"
#include "bench/core_subject.h"
#include "bench/fixtures.h"
#include "bench/machine_load.h"
#include "bench/offscreen.h"
#include "bench/options.h"
#include "bench/programs.h"
#include "bench/rename_fixture.h"
#include "bench/turns.h"

namespace {

using namespace bastrel::bench;

constexpr char dosAttribName[] = "user.DOSATTRIB";
// The size of the runs made while every core is busy.
constexpr std::int64_t loadedRunSize = 100'000;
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
std::string renameat2Loop(const std::filesystem::path& folder, const FreshFolders& fixture) {
    const FolderDescriptor open(folder);
    const auto& from = fixture.oldNames();
    const auto& to = fixture.newNames();
    for (std::size_t i = 0; i < from.size(); ++i) {
        ::renameat2(open.get(), from[i].c_str(), open.get(), to[i].c_str(), RENAME_NOREPLACE);
    }
    return {};
}

struct XattrArguments {
    std::uint64_t value;
    std::uint32_t size;
    std::uint32_t flags;
};

// The calls that the core must make per file with nothing ticked, bare: the old entry's
// status (statx, as the adapter asks it) and user.DOSATTRIB, read through the folder (the
// attributes it has, to leave it with the ones asked for and to give them back when its
// rename fails), then the rename. getxattrat() (Linux 6.13) has no C library wrapper.
std::string coreCallsLoop(const std::filesystem::path& folder, const FreshFolders& fixture) {
    const FolderDescriptor open(folder);
    const auto& from = fixture.oldNames();
    const auto& to = fixture.newNames();
    std::array<char, 256> value{};
    for (std::size_t i = 0; i < from.size(); ++i) {
        struct ::statx entry {};
        ::statx(open.get(), from[i].c_str(), AT_SYMLINK_NOFOLLOW,
                STATX_TYPE | STATX_MODE | STATX_INO, &entry);
        XattrArguments arguments{reinterpret_cast<std::uintptr_t>(value.data()),
                                 static_cast<std::uint32_t>(value.size()), 0};
        ::syscall(464, open.get(), from[i].c_str(), AT_SYMLINK_NOFOLLOW, dosAttribName, &arguments,
                  sizeof arguments);
        ::renameat2(open.get(), from[i].c_str(), open.get(), to[i].c_str(), RENAME_NOREPLACE);
    }
    return {};
}

// The paths of the names in the folder, made untimed for the loop that goes by paths.
struct Paths {
    std::vector<std::string> from;
    std::vector<std::string> to;
};

Paths pathsIn(const std::filesystem::path& folder, const FreshFolders& fixture) {
    Paths paths;
    for (std::size_t i = 0; i < fixture.oldNames().size(); ++i) {
        paths.from.push_back((folder / fixture.oldNames()[i]).native());
        paths.to.push_back((folder / fixture.newNames()[i]).native());
    }
    return paths;
}

// The fewest calls that renaming with read-only and hidden ticked needs: the old
// attributes read (mode and user.DOSATTRIB), the rename, then user.DOSATTRIB and the mode
// set on the new name.
std::string readOnlyHiddenLoop(const std::filesystem::path& folder, const FreshFolders& fixture,
                               const Paths& paths) {
    const FolderDescriptor open(folder);
    const auto& from = fixture.oldNames();
    const auto& to = fixture.newNames();
    std::array<char, 256> value{};
    for (std::size_t i = 0; i < from.size(); ++i) {
        struct ::stat status {};
        ::fstatat(open.get(), from[i].c_str(), &status, AT_SYMLINK_NOFOLLOW);
        ::getxattr(paths.from[i].c_str(), dosAttribName, value.data(), value.size());
        ::renameat2(open.get(), from[i].c_str(), open.get(), to[i].c_str(), RENAME_NOREPLACE);
        ::setxattr(paths.to[i].c_str(), dosAttribName, hiddenText, 3, 0);
        ::fchmodat(open.get(), to[i].c_str(), status.st_mode & 07555, 0);
    }
    return {};
}

// After a run with read-only and hidden ticked: every file renamed, the last one bearing both.
std::string checkReadOnlyHidden(const std::filesystem::path& folder, const FreshFolders& fixture,
                                const std::string& renamed) {
    if (!renamed.empty()) {
        return renamed;
    }
    const std::string last = (folder / fixture.newNames().back()).native();
    struct ::stat status {};
    std::array<char, 16> value{};
    const ssize_t size = ::getxattr(last.c_str(), dosAttribName, value.data(), value.size());
    if (::stat(last.c_str(), &status) != 0 || (status.st_mode & 0222) != 0 ||
        std::string(value.data(), size > 0 ? static_cast<std::size_t>(size) : 0) != hiddenText) {
        return "the files did not get read-only and hidden";
    }
    return {};
}

class RenameContenders {
public:
    RenameContenders(const std::filesystem::path& root, std::int64_t n)
        : fixture_(root, n),
          names_(root / ("names-" + std::to_string(n) + ".txt")),
          size_("/" + std::to_string(n)) {}

    RoundHooks hooks() {
        return {[this](const std::vector<std::string>& running) { fixture_.make(running); },
                [this] { fixture_.removeAll(); }};
    }

    // Notes what the adapter does per file, in two runs of their own.
    void noteAdapterCalls(std::ostream& notes) {
        for (const Ticked ticked : {Ticked::nothing, Ticked::readOnlyAndHidden}) {
            const std::string name =
                ticked == Ticked::nothing ? "adapter_calls" : "adapter_calls_readonly_hidden";
            fixture_.make({name});
            const std::string calls = adapterCallsPerFile(core(name, ticked));
            fixture_.removeAll();
            notes << name << size_ << ' ' << calls << '\n';
        }
    }

    std::vector<Contender> contenders(bool withShellLoop, int shellLoopRounds) {
        std::vector<Contender> all;
        add(all, "core_run", [this](const std::string& name) {
            return renameThroughCore(core(name, Ticked::nothing));
        });
        add(all, "floor_renameat2",
            [this](const std::string& name) { return renameat2Loop(folderOf(name), fixture_); });
        add(all, "floor_core_calls",
            [this](const std::string& name) { return coreCallsLoop(folderOf(name), fixture_); });
        add(
            all, "perl_rename",
            [this](const std::string& name) {
                return runProgram(
                    {{"file-rename", "--", perlExpression()}, folderOf(name), names_});
            },
            [this](const std::string&) { writeNames(); });
        add(all, "mmv", [this](const std::string& name) {
            return runProgram({{"mmv", "--", std::string(FreshFolders::oldPrefix) + "*.jpg",
                                std::string(FreshFolders::newPrefix) + "#1.jpg"},
                               folderOf(name)});
        });
        add(
            all, "core_readonly_hidden",
            [this](const std::string& name) {
                return renameThroughCore(core(name, Ticked::readOnlyAndHidden));
            },
            {}, true);
        add(
            all, "floor_readonly_hidden",
            [this](const std::string& name) {
                return readOnlyHiddenLoop(folderOf(name), fixture_, paths_);
            },
            [this](const std::string& name) { paths_ = pathsIn(folderOf(name), fixture_); }, true);
        all.push_back(windowRun("window_run" + size_));
        if (withShellLoop) {
            add(all, "mv_loop", [this](const std::string& name) {
                return runProgram({{"bash", "-c", shellLoop()}, folderOf(name)});
            });
            all.back().rounds = shellLoopRounds;
        }
        return all;
    }

    // The run through the core and through the window while every core is kept busy by
    // another process: the load starts once the round's folders are made and stops before
    // they are removed.
    std::vector<Contender> loadedContenders() {
        std::vector<Contender> all;
        add(all, "core_run_loaded", [this](const std::string& name) {
            return renameThroughCore(core(name, Ticked::nothing));
        });
        all.push_back(windowRun("window_run_loaded" + size_));
        return all;
    }

    RoundHooks loadedHooks() {
        return {[this](const std::vector<std::string>& running) {
                    fixture_.make(running);
                    load_.start();
                },
                [this] {
                    load_.stop();
                    fixture_.removeAll();
                }};
    }

private:
    Contender windowRun(const std::string& name) {
        return {name,
                [this, name] {
                    window().openFolder(folderOf(name));
                    boxesBefore_ = window().boxesShown();
                },
                [this] {
                    window().renameAll(FreshFolders::newPrefix);
                    return std::string();
                },
                [this, name] { return checkWindowRun(name); }};
    }

    // A contender whose run works on its fresh folder; prepare (untimed) gets its name too.
    template <typename Run>
    void add(std::vector<Contender>& all, const std::string& tag, Run run,
             std::function<void(const std::string&)> prepare = {}, bool attributes = false) {
        const std::string name = tag + size_;
        all.push_back({name,
                       [prepare, name] {
                           if (prepare) {
                               prepare(name);
                           }
                       },
                       [run, name] { return run(name); },
                       [this, name, attributes] {
                           const std::string renamed = fixture_.checkRenamed(name);
                           return attributes
                                      ? checkReadOnlyHidden(folderOf(name), fixture_, renamed)
                                      : renamed;
                       }});
    }

    const std::filesystem::path& folderOf(const std::string& name) const {
        return fixture_.folderOf(name);
    }

    CoreRename core(const std::string& name, Ticked ticked) const {
        return {folderOf(name), &fixture_.oldNames(), FreshFolders::newPrefix, ticked};
    }

    // "s/^a/b/": what perl rename does to each name it reads from its input.
    static std::string perlExpression() {
        return std::string("s/^") + FreshFolders::oldPrefix + "/" + FreshFolders::newPrefix + "/";
    }

    void writeNames() const {
        std::ofstream out(names_);
        for (const auto& name : fixture_.oldNames()) {
            out << name << '\n';
        }
    }

    // What a user would type in a shell for the same renames.
    std::string shellLoop() const {
        return "for ((i = 0; i < " + std::to_string(fixture_.size()) + "; i++)); do mv -n " +
               FreshFolders::oldPrefix + "$i.jpg " + FreshFolders::newPrefix + "$i.jpg; done";
    }

    BenchWindow& window() {
        if (!window_) {
            window_ = std::make_unique<BenchWindow>();
        }
        return *window_;
    }

    std::string checkWindowRun(const std::string& name) {
        if (std::string fault = fixture_.checkRenamed(name); !fault.empty()) {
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

    FreshFolders fixture_;
    std::filesystem::path names_;
    std::string size_;
    Paths paths_;
    std::unique_ptr<BenchWindow> window_;
    int boxesBefore_ = 0;
    MachineLoad load_;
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
        runInTurns(contenders.contenders(small, 3), rounds, 0, samples, options.only,
                   contenders.hooks());
        if (n == loadedRunSize) {
            runInTurns(contenders.loadedContenders(), options.rounds > 0 ? options.rounds : 9, 0,
                       samples, options.only, contenders.loadedHooks());
        }
    }
    return 0;
}
