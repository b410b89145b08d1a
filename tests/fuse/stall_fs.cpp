// A FUSE file system for the tests: a folder of files that answers every call, slowly or
// not at all when told so, as a network share that hangs would.
//
//   stall_fs MOUNT_POINT FILE_COUNT
//
// The root holds FILE_COUNT files img00000.jpg ... and a folder "sub" with two files. It
// prints "mounted" once mounted, or "mount failed: <reason>" and ends with 77. Commands on
// standard input, one a line:
//   stall OPERATION   calls of it (readdir, opendir, getattr, getxattr, rename, chmod) wait
//                     from now on; each that waits prints "stalled OPERATION PATH"
//   release           every call that waits goes on, and none waits any more
//   slow MICROSECONDS readdir takes that long for each entry it lists
//   delay OPERATION MICROSECONDS
//                     each call of it takes that long before it is carried out; one whose
//                     caller is killed meanwhile is not carried out
// and answers each with "done COMMAND" once it holds.
// A call that waits also goes on when the kernel interrupts it (its caller is killed). At the
// end of the input, or on SIGTERM, SIGINT or SIGHUP, every call goes on and the file system
// is unmounted.
#define FUSE_USE_VERSION 31

#include <fuse.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Node {
    bool folder = false;
    mode_t mode = 0644;
    std::string content;
};

struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::string, Node> nodes;  // by full path; "/" is the root
    std::set<std::string> stalled;
    std::map<std::string, long> delayMicroseconds;  // by operation
    long slowMicroseconds = 0;
    bool ending = false;
};

State& state() {
    static State shared;
    return shared;
}

void say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

std::string parentOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// Takes the operation's delay, then waits while it is stalled; -EINTR when the kernel
// interrupts the call.
int stallPoint(const char* operation, const char* path) {
    State& shared = state();
    std::unique_lock lock(shared.mutex);
    if (const auto delay = shared.delayMicroseconds.find(operation);
        delay != shared.delayMicroseconds.end()) {
        const auto due =
            std::chrono::steady_clock::now() + std::chrono::microseconds(delay->second);
        while (std::chrono::steady_clock::now() < due && !shared.ending) {
            if (fuse_interrupted()) {
                return -EINTR;
            }
            shared.changed.wait_for(lock, std::chrono::milliseconds(2));
        }
    }
    if (!shared.stalled.contains(operation)) {
        return 0;
    }
    say(std::string("stalled ") + operation + " " + path);
    while (shared.stalled.contains(operation) && !shared.ending) {
        if (fuse_interrupted()) {
            return -EINTR;
        }
        shared.changed.wait_for(lock, std::chrono::milliseconds(10));
    }
    return 0;
}

void fill(const Node& node, struct stat* status) {
    std::memset(status, 0, sizeof *status);
    status->st_mode = (node.folder ? S_IFDIR : S_IFREG) | node.mode;
    status->st_nlink = node.folder ? 2 : 1;
    status->st_size = static_cast<off_t>(node.content.size());
    status->st_uid = ::getuid();
    status->st_gid = ::getgid();
}

void* initialise(fuse_conn_info*, fuse_config* config) {
    config->entry_timeout = 0;
    config->attr_timeout = 0;
    config->negative_timeout = 0;
    return nullptr;
}

int getAttributes(const char* path, struct stat* status, fuse_file_info*) {
    if (const int stalled = stallPoint("getattr", path); stalled != 0) {
        return stalled;
    }
    State& shared = state();
    const std::lock_guard lock(shared.mutex);
    const auto found = shared.nodes.find(path);
    if (found == shared.nodes.end()) {
        return -ENOENT;
    }
    fill(found->second, status);
    return 0;
}

using Listing = std::vector<std::pair<std::string, struct stat>>;

// The entries of a folder as they are when it is opened, kept for its reads.
int openFolder(const char* path, fuse_file_info* file) {
    if (const int stalled = stallPoint("opendir", path); stalled != 0) {
        return stalled;
    }
    State& shared = state();
    const std::lock_guard lock(shared.mutex);
    const auto found = shared.nodes.find(path);
    if (found == shared.nodes.end()) {
        return -ENOENT;
    }
    if (!found->second.folder) {
        return -ENOTDIR;
    }
    auto* listing = new Listing;
    struct stat folderStatus {};
    fill(found->second, &folderStatus);
    listing->emplace_back(".", folderStatus);
    listing->emplace_back("..", folderStatus);
    const std::string folder = path;
    const std::string prefix = folder == "/" ? "/" : folder + "/";
    for (auto it = shared.nodes.lower_bound(prefix);
         it != shared.nodes.end() && it->first.starts_with(prefix); ++it) {
        if (it->first != "/" && parentOf(it->first) == folder) {
            struct stat status {};
            fill(it->second, &status);
            listing->emplace_back(nameOf(it->first), status);
        }
    }
    file->fh = reinterpret_cast<std::uint64_t>(listing);
    return 0;
}

int releaseFolder(const char*, fuse_file_info* file) {
    delete reinterpret_cast<Listing*>(file->fh);
    return 0;
}

// Entries are numbered from 1 on, so that a read goes on where the last one stopped.
int readFolder(const char* path, void* buffer, fuse_fill_dir_t filler, off_t offset,
               fuse_file_info* file, fuse_readdir_flags) {
    if (const int stalled = stallPoint("readdir", path); stalled != 0) {
        return stalled;
    }
    long slow = 0;
    {
        const std::lock_guard lock(state().mutex);
        slow = state().slowMicroseconds;
    }
    const Listing& entries = *reinterpret_cast<const Listing*>(file->fh);
    // Each entry takes its time from the start of the call on, so that the time spent in
    // waking up does not add to it.
    auto due = std::chrono::steady_clock::now();
    for (auto index = static_cast<std::size_t>(offset); index < entries.size(); ++index) {
        if (filler(buffer, entries[index].first.c_str(), &entries[index].second,
                   static_cast<off_t>(index + 1), static_cast<fuse_fill_dir_flags>(0)) != 0) {
            break;
        }
        if (slow > 0) {
            due += std::chrono::microseconds(slow);
            std::this_thread::sleep_until(due);
        }
        if (fuse_interrupted()) {
            return -EINTR;
        }
    }
    return 0;
}

int openFile(const char* path, fuse_file_info*) {
    State& shared = state();
    const std::lock_guard lock(shared.mutex);
    const auto found = shared.nodes.find(path);
    if (found == shared.nodes.end()) {
        return -ENOENT;
    }
    return found->second.folder ? -EISDIR : 0;
}

int readFile(const char* path, char* buffer, size_t size, off_t offset, fuse_file_info*) {
    State& shared = state();
    const std::lock_guard lock(shared.mutex);
    const auto found = shared.nodes.find(path);
    if (found == shared.nodes.end()) {
        return -ENOENT;
    }
    const std::string& content = found->second.content;
    if (offset >= static_cast<off_t>(content.size())) {
        return 0;
    }
    const std::size_t count = std::min(size, content.size() - static_cast<std::size_t>(offset));
    std::memcpy(buffer, content.data() + offset, count);
    return static_cast<int>(count);
}

int getAttribute(const char* path, const char*, char*, size_t) {
    if (const int stalled = stallPoint("getxattr", path); stalled != 0) {
        return stalled;
    }
    return -ENODATA;
}

int setAttribute(const char*, const char*, const char*, size_t, int) {
    return -ENOTSUP;
}

int listAttributes(const char*, char*, size_t) {
    return 0;
}

int changeMode(const char* path, mode_t mode, fuse_file_info*) {
    if (const int stalled = stallPoint("chmod", path); stalled != 0) {
        return stalled;
    }
    State& shared = state();
    const std::lock_guard lock(shared.mutex);
    const auto found = shared.nodes.find(path);
    if (found == shared.nodes.end()) {
        return -ENOENT;
    }
    found->second.mode = mode & 07777;
    return 0;
}

int renameEntry(const char* from, const char* to, unsigned int flags) {
    if (const int stalled = stallPoint("rename", from); stalled != 0) {
        return stalled;
    }
    if ((flags & ~RENAME_NOREPLACE) != 0) {
        return -EINVAL;
    }
    State& shared = state();
    const std::lock_guard lock(shared.mutex);
    const auto found = shared.nodes.find(from);
    if (found == shared.nodes.end() || found->second.folder) {
        return found == shared.nodes.end() ? -ENOENT : -EPERM;
    }
    if (shared.nodes.contains(to)) {
        if ((flags & RENAME_NOREPLACE) != 0) {
            return -EEXIST;
        }
    }
    Node moved = found->second;
    shared.nodes.erase(found);
    shared.nodes[to] = std::move(moved);
    return 0;
}

int folderStatistics(const char*, struct statvfs* statistics) {
    std::memset(statistics, 0, sizeof *statistics);
    statistics->f_bsize = 4096;
    statistics->f_namemax = 255;
    return 0;
}

void endEveryStall() {
    State& shared = state();
    const std::lock_guard lock(shared.mutex);
    shared.ending = true;
    shared.stalled.clear();
    shared.changed.notify_all();
}

void obey(const std::string& line) {
    std::istringstream words(line);
    std::string command;
    std::string argument;
    words >> command >> argument;
    State& shared = state();
    const std::lock_guard lock(shared.mutex);
    if (command == "stall") {
        shared.stalled.insert(argument);
    } else if (command == "release") {
        shared.stalled.clear();
    } else if (command == "slow") {
        shared.slowMicroseconds = std::stol(argument);
    } else if (command == "delay") {
        std::string microseconds;
        words >> microseconds;
        shared.delayMicroseconds[argument] = std::stol(microseconds);
    }
    shared.changed.notify_all();
    say("done " + line);
}

// Reads commands until the input ends or a signal to end comes; then the file system goes.
void control(fuse* fileSystem, const std::string& mountPoint, int signals) {
    std::string pending;
    while (true) {
        pollfd ready[2] = {{STDIN_FILENO, POLLIN, 0}, {signals, POLLIN, 0}};
        if (::poll(ready, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (ready[1].revents != 0) {
            break;
        }
        char chunk[256];
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (got <= 0) {
            break;
        }
        pending.append(chunk, static_cast<std::size_t>(got));
        for (auto newline = pending.find('\n'); newline != std::string::npos;
             newline = pending.find('\n')) {
            obey(pending.substr(0, newline));
            pending.erase(0, newline + 1);
        }
    }
    endEveryStall();
    // Unmounting ends the session's loop; aborting the connection as well ends it even while
    // a caller still holds the folder open.
    struct stat mounted {};
    const bool known = ::stat(mountPoint.c_str(), &mounted) == 0;
    fuse_exit(fileSystem);
    fuse_unmount(fileSystem);
    if (known && major(mounted.st_dev) == 0) {
        std::ofstream("/sys/fs/fuse/connections/" + std::to_string(minor(mounted.st_dev)) +
                      "/abort")
            << "1";
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fputs("usage: stall_fs MOUNT_POINT FILE_COUNT\n", stderr);
        return 2;
    }
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    ::prctl(PR_SET_TIMERSLACK, 1);  // a slow read sleeps as long as it is told, not longer
    const std::string mountPoint = argv[1];
    const int fileCount = std::stoi(argv[2]);
    State& shared = state();
    shared.nodes["/"] = Node{true, 0755, {}};
    shared.nodes["/sub"] = Node{true, 0755, {}};
    shared.nodes["/sub/a.jpg"] = Node{false, 0644, "a"};
    shared.nodes["/sub/b.jpg"] = Node{false, 0644, "b"};
    for (int n = 0; n < fileCount; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "/img%05d.jpg", n);
        shared.nodes[name] = Node{false, 0644, "photo " + std::to_string(n)};
    }

    // The signals that end the file system come to the control thread alone.
    sigset_t ending;
    sigemptyset(&ending);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaddset(&ending, signal);
    }
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);
    const int signals = ::signalfd(-1, &ending, SFD_CLOEXEC);

    fuse_operations operations{};
    operations.init = initialise;
    operations.getattr = getAttributes;
    operations.opendir = openFolder;
    operations.readdir = readFolder;
    operations.releasedir = releaseFolder;
    operations.open = openFile;
    operations.read = readFile;
    operations.getxattr = getAttribute;
    operations.setxattr = setAttribute;
    operations.listxattr = listAttributes;
    operations.chmod = changeMode;
    operations.rename = renameEntry;
    operations.statfs = folderStatistics;

    char program[] = "stall_fs";
    char* arguments[] = {program, nullptr};
    fuse_args args = FUSE_ARGS_INIT(1, arguments);
    fuse* fileSystem = fuse_new(&args, &operations, sizeof operations, nullptr);
    if (fileSystem == nullptr) {
        say("mount failed: cannot make the file system");
        return 77;
    }
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        say(std::string("mount failed: /dev/fuse: ") + std::strerror(errno));
        return 77;
    }
    if (fuse_mount(fileSystem, mountPoint.c_str()) != 0) {
        say("mount failed: cannot mount on " + mountPoint);
        fuse_destroy(fileSystem);
        return 77;
    }
    say("mounted");
    std::thread controller(control, fileSystem, mountPoint, signals);
    fuse_loop_mt(fileSystem, 0);
    controller.join();
    fuse_destroy(fileSystem);
    return 0;
}
