// A FUSE file system for the tests: a folder of files that answers every call, slowly, not
// at all, or with an error for work it has done, when told so, as a network share that hangs
// or fails half-way would.
//
//   stall_fs MOUNT_POINT FILE_COUNT
//
// The root holds FILE_COUNT files img00000.jpg ... and a folder "sub" with two files; files
// can be created, written, linked, renamed and removed. It prints "mounted" once mounted, or
// "mount failed: <reason>" and ends with 77. Commands on standard input, one a line:
//   stall OPERATION   calls of it (readdir, opendir, getattr, getxattr, rename, chmod) wait
//                     from now on; each that waits prints "stalled OPERATION PATH"
//   release           every call that waits goes on, and none waits any more
//   slow MICROSECONDS readdir takes that long for each entry it lists
//   hold OPERATION MICROSECONDS
//                     each call of it takes that long before it is carried out; one whose
//                     caller is killed meanwhile is not carried out
//   delay OPERATION MICROSECONDS
//                     each call of OPERATION (link, rename, unlink, create, chmod, ...) does
//                     its work, prints "delayed OPERATION PATH" and answers that long after;
//                     0 ends it
//   lie OPERATION ERROR
//                     each call of OPERATION (link, rename, unlink) does its work and answers
//                     the error (EIO, EACCES, ...) all the same; "none" ends it
//   refuse WHAT       "noreplace": renames with RENAME_NOREPLACE answer EINVAL, as older
//                     FUSE servers do; "link": hard links answer EPERM, as FAT does
//   casefold          names are found whatever their letter case (ASCII), each keeps the
//                     spelling it was made with, and each other spelling of it has an inode
//                     number of its own, as a case-insensitive file system through FUSE shows
//   save PATH CONTENT another client of the share saves the file at PATH the atomic way: a
//                     new file with the content takes the name at once
// and answers each with "done COMMAND" once it holds.
// A call that waits also goes on when the kernel interrupts it (its caller is killed). At the
// end of the input, or on SIGTERM, SIGINT or SIGHUP, every call goes on and the file system
// is unmounted.
#define FUSE_USE_VERSION 31

#include <fcntl.h>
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
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// One file or folder; several names can share it (hard links).
struct Inode {
    bool folder = false;
    mode_t mode = 0644;
    std::string content;
    ino_t number = 0;
    nlink_t names = 0;  // how many names it has
};

using Names = std::map<std::string, std::shared_ptr<Inode>>;

struct State {
    std::mutex mutex;
    std::condition_variable changed;
    // By full path as spelt when the name was made; "/" is the root.
    Names nodes;
    std::set<std::string> stalled;
    std::map<std::string, long> holdMicroseconds;   // by operation: before its work
    std::map<std::string, long> delayMicroseconds;  // by operation: after its work
    std::map<std::string, int> lies;                // by operation: the error it answers
    long slowMicroseconds = 0;
    bool refuseNoReplace = false;
    bool refuseLinks = false;
    bool caseInsensitive = false;
    bool ending = false;
    ino_t nextNumber = 2;
};

State& state() {
    static State shared;
    return shared;
}

std::shared_ptr<Inode> makeInode(State& shared, bool folder, mode_t mode, std::string content) {
    auto inode = std::make_shared<Inode>();
    inode->folder = folder;
    inode->mode = mode;
    inode->content = std::move(content);
    inode->number = shared.nextNumber++;
    return inode;
}

// Gives the file one more name, or takes one away; the caller holds the mutex.
void addName(State& shared, const std::string& path, std::shared_ptr<Inode> inode) {
    ++inode->names;
    shared.nodes[path] = std::move(inode);
}
void removeName(State& shared, Names::iterator name) {
    --name->second->names;
    shared.nodes.erase(name);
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

std::string folded(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// The name that a path finds: itself, or with casefold any spelling of it. The caller holds
// the mutex.
Names::iterator find(State& shared, const std::string& path) {
    auto exact = shared.nodes.find(path);
    if (exact != shared.nodes.end() || !shared.caseInsensitive) {
        return exact;
    }
    const std::string wanted = folded(path);
    for (auto it = shared.nodes.begin(); it != shared.nodes.end(); ++it) {
        if (folded(it->first) == wanted) {
            return it;
        }
    }
    return shared.nodes.end();
}

// Takes the operation's hold, then waits while it is stalled; -EINTR when the kernel
// interrupts the call.
int stallPoint(const char* operation, const char* path) {
    State& shared = state();
    std::unique_lock lock(shared.mutex);
    if (const auto hold = shared.holdMicroseconds.find(operation);
        hold != shared.holdMicroseconds.end()) {
        const auto due = std::chrono::steady_clock::now() + std::chrono::microseconds(hold->second);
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

// What a call that has done its work (answer 0) or failed answers, after the delay the
// operation was given: with a lie set, a call that did its work answers that error.
int answer(const char* operation, const char* path, int result) {
    State& shared = state();
    long delay = 0;
    {
        const std::lock_guard lock(shared.mutex);
        const auto delayed = shared.delayMicroseconds.find(operation);
        delay = delayed == shared.delayMicroseconds.end() ? 0 : delayed->second;
        const auto lie = shared.lies.find(operation);
        if (result == 0 && lie != shared.lies.end()) {
            result = -lie->second;
        }
    }
    if (delay > 0) {
        say(std::string("delayed ") + operation + " " + path);
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
    }
    return result;
}

void fill(const Inode& inode, const std::string& spelling, const std::string& stored,
          struct stat* status) {
    std::memset(status, 0, sizeof *status);
    status->st_mode = (inode.folder ? S_IFDIR : S_IFREG) | inode.mode;
    status->st_nlink = inode.folder ? 2 : inode.names;
    status->st_size = static_cast<off_t>(inode.content.size());
    status->st_uid = ::getuid();
    status->st_gid = ::getgid();
    status->st_ino = inode.number;
    if (spelling != stored) {
        status->st_ino += static_cast<ino_t>((std::hash<std::string>{}(spelling)&0xffff) + 1) << 32;
    }
}

void* initialise(fuse_conn_info*, fuse_config* config) {
    config->entry_timeout = 0;
    config->attr_timeout = 0;
    config->negative_timeout = 0;
    config->use_ino = 1;
    // A name replaced while open goes at once, rather than to a hidden name of libfuse's.
    config->hard_remove = 1;
    return nullptr;
}

int getAttributes(const char* path, struct stat* status, fuse_file_info*) {
    if (const int stalled = stallPoint("getattr", path); stalled != 0) {
        return stalled;
    }
    State& shared = state();
    const std::lock_guard lock(shared.mutex);
    const auto found = find(shared, path);
    if (found == shared.nodes.end()) {
        return -ENOENT;
    }
    fill(*found->second, path, found->first, status);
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
    const auto found = find(shared, path);
    if (found == shared.nodes.end()) {
        return -ENOENT;
    }
    if (!found->second->folder) {
        return -ENOTDIR;
    }
    auto* listing = new Listing;
    struct stat folderStatus {};
    fill(*found->second, found->first, found->first, &folderStatus);
    listing->emplace_back(".", folderStatus);
    listing->emplace_back("..", folderStatus);
    const std::string folder = found->first;
    const std::string prefix = folder == "/" ? "/" : folder + "/";
    for (auto it = shared.nodes.lower_bound(prefix);
         it != shared.nodes.end() && it->first.starts_with(prefix); ++it) {
        if (it->first != "/" && parentOf(it->first) == folder) {
            struct stat status {};
            fill(*it->second, it->first, it->first, &status);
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

// An open file holds its inode, so that it reads and writes the same file whatever takes
// its name later.
std::shared_ptr<Inode>& inodeOf(fuse_file_info* file) {
    return *reinterpret_cast<std::shared_ptr<Inode>*>(file->fh);
}

int openFile(const char* path, fuse_file_info* file) {
    State& shared = state();
    const std::lock_guard lock(shared.mutex);
    const auto found = find(shared, path);
    if (found == shared.nodes.end()) {
        return -ENOENT;
    }
    if (found->second->folder) {
        return -EISDIR;
    }
    file->fh = reinterpret_cast<std::uint64_t>(new std::shared_ptr<Inode>(found->second));
    return 0;
}

int createFile(const char* path, mode_t mode, fuse_file_info* file) {
    int result = 0;
    {
        State& shared = state();
        const std::lock_guard lock(shared.mutex);
        if (find(shared, parentOf(path)) == shared.nodes.end()) {
            return -ENOENT;
        }
        auto found = find(shared, path);
        if (found != shared.nodes.end() && (file->flags & O_EXCL) != 0) {
            result = -EEXIST;
        } else {
            std::shared_ptr<Inode> inode = found == shared.nodes.end()
                                               ? makeInode(shared, false, mode & 07777, {})
                                               : found->second;
            if (found == shared.nodes.end()) {
                addName(shared, path, inode);
            }
            file->fh = reinterpret_cast<std::uint64_t>(new std::shared_ptr<Inode>(inode));
        }
    }
    return answer("create", path, result);
}

int releaseFile(const char*, fuse_file_info* file) {
    delete reinterpret_cast<std::shared_ptr<Inode>*>(file->fh);
    return 0;
}

int readFile(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* file) {
    const std::lock_guard lock(state().mutex);
    const std::string& content = inodeOf(file)->content;
    if (offset >= static_cast<off_t>(content.size())) {
        return 0;
    }
    const std::size_t count = std::min(size, content.size() - static_cast<std::size_t>(offset));
    std::memcpy(buffer, content.data() + offset, count);
    return static_cast<int>(count);
}

int writeFile(const char*, const char* buffer, size_t size, off_t offset, fuse_file_info* file) {
    const std::lock_guard lock(state().mutex);
    std::string& content = inodeOf(file)->content;
    const auto end = static_cast<std::size_t>(offset) + size;
    if (content.size() < end) {
        content.resize(end);
    }
    std::memcpy(content.data() + offset, buffer, size);
    return static_cast<int>(size);
}

int truncateFile(const char* path, off_t size, fuse_file_info* file) {
    State& shared = state();
    const std::lock_guard lock(shared.mutex);
    std::shared_ptr<Inode> inode;
    if (file != nullptr) {
        inode = inodeOf(file);
    } else if (const auto found = find(shared, path); found != shared.nodes.end()) {
        inode = found->second;
    }
    if (!inode || inode->folder) {
        return inode ? -EISDIR : -ENOENT;
    }
    inode->content.resize(static_cast<std::size_t>(size));
    return 0;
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
    int result = 0;
    {
        State& shared = state();
        const std::lock_guard lock(shared.mutex);
        const auto found = find(shared, path);
        if (found == shared.nodes.end()) {
            return -ENOENT;
        }
        found->second->mode = mode & 07777;
    }
    return answer("chmod", path, result);
}

int renameEntry(const char* from, const char* to, unsigned int flags) {
    if (const int stalled = stallPoint("rename", from); stalled != 0) {
        return stalled;
    }
    if ((flags & ~RENAME_NOREPLACE) != 0) {
        return -EINVAL;
    }
    {
        State& shared = state();
        const std::lock_guard lock(shared.mutex);
        if ((flags & RENAME_NOREPLACE) != 0 && shared.refuseNoReplace) {
            return -EINVAL;
        }
        const auto found = find(shared, from);
        if (found == shared.nodes.end() || found->second->folder) {
            return found == shared.nodes.end() ? -ENOENT : -EPERM;
        }
        const std::shared_ptr<Inode> moved = found->second;
        const auto target = find(shared, to);
        // Two names of one file: nothing moves. One name spelt otherwise: it is respelt.
        if (target == shared.nodes.end() || target == found || target->second != moved) {
            if (target != shared.nodes.end() && target != found) {
                if ((flags & RENAME_NOREPLACE) != 0) {
                    return -EEXIST;
                }
                removeName(shared, target);
            }
            removeName(shared, found);
            addName(shared, to, moved);
        }
    }
    return answer("rename", from, 0);
}

int linkEntry(const char* from, const char* to) {
    {
        State& shared = state();
        const std::lock_guard lock(shared.mutex);
        if (shared.refuseLinks) {
            return -EPERM;
        }
        const auto found = find(shared, from);
        if (found == shared.nodes.end()) {
            return -ENOENT;
        }
        if (found->second->folder) {
            return -EPERM;
        }
        if (find(shared, to) != shared.nodes.end()) {
            return -EEXIST;
        }
        addName(shared, to, found->second);
    }
    return answer("link", from, 0);
}

int unlinkEntry(const char* path) {
    {
        State& shared = state();
        const std::lock_guard lock(shared.mutex);
        const auto found = find(shared, path);
        if (found == shared.nodes.end()) {
            return -ENOENT;
        }
        if (found->second->folder) {
            return -EISDIR;
        }
        removeName(shared, found);
    }
    return answer("unlink", path, 0);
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

int errorNamed(const std::string& name) {
    static const std::map<std::string, int> errors = {
        {"EIO", EIO},     {"EACCES", EACCES},       {"EPERM", EPERM},       {"ENOSPC", ENOSPC},
        {"EBUSY", EBUSY}, {"ETIMEDOUT", ETIMEDOUT}, {"ENOTCONN", ENOTCONN},
    };
    const auto found = errors.find(name);
    return found == errors.end() ? EIO : found->second;
}

void obey(const std::string& line) {
    std::istringstream words(line);
    std::string command;
    std::string argument;
    std::string value;
    words >> command >> argument;
    std::getline(words >> std::ws, value);
    State& shared = state();
    const std::lock_guard lock(shared.mutex);
    if (command == "stall") {
        shared.stalled.insert(argument);
    } else if (command == "release") {
        shared.stalled.clear();
    } else if (command == "slow") {
        shared.slowMicroseconds = std::stol(argument);
    } else if (command == "hold") {
        shared.holdMicroseconds[argument] = std::stol(value);
    } else if (command == "delay") {
        shared.delayMicroseconds[argument] = std::stol(value);
    } else if (command == "lie") {
        if (value == "none") {
            shared.lies.erase(argument);
        } else {
            shared.lies[argument] = errorNamed(value);
        }
    } else if (command == "refuse") {
        shared.refuseNoReplace = shared.refuseNoReplace || argument == "noreplace";
        shared.refuseLinks = shared.refuseLinks || argument == "link";
    } else if (command == "casefold") {
        shared.caseInsensitive = true;
    } else if (command == "save") {
        const auto found = find(shared, argument);
        const std::string name = found == shared.nodes.end() ? argument : found->first;
        const mode_t mode = found == shared.nodes.end() ? 0644 : found->second->mode;
        if (found != shared.nodes.end()) {
            removeName(shared, found);
        }
        addName(shared, name, makeInode(shared, false, mode, value));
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
    addName(shared, "/", makeInode(shared, true, 0755, {}));
    addName(shared, "/sub", makeInode(shared, true, 0755, {}));
    addName(shared, "/sub/a.jpg", makeInode(shared, false, 0644, "a"));
    addName(shared, "/sub/b.jpg", makeInode(shared, false, 0644, "b"));
    for (int n = 0; n < fileCount; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "/img%05d.jpg", n);
        addName(shared, name, makeInode(shared, false, 0644, "photo " + std::to_string(n)));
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
    operations.create = createFile;
    operations.release = releaseFile;
    operations.read = readFile;
    operations.write = writeFile;
    operations.truncate = truncateFile;
    operations.getxattr = getAttribute;
    operations.setxattr = setAttribute;
    operations.listxattr = listAttributes;
    operations.chmod = changeMode;
    operations.rename = renameEntry;
    operations.link = linkEntry;
    operations.unlink = unlinkEntry;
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
