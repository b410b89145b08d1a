// What other Linux programs do to a folder while the Windows program renames its files under
// Wine. Each waits for the file GO (the folder has been listed), makes the file READY, and
// works until the file STOP appears:
//   folder_racer exchange FOLDER OTHER GO READY STOP
//       swaps the two folders, again and again (renameat2 with RENAME_EXCHANGE);
//   folder_racer take-names FOLDER PREFIX EXTENSION OWN_FOLDER PROGRESS GO READY STOP
//       takes and gives back, again and again, the run's next new name (PREFIX + number +
//       EXTENSION, the number being what the run writes into PROGRESS), each time with a
//       file of its own made in OWN_FOLDER (on the same file system); a file of its own that
//       loses the name to someone else is counted as lost.
// It prints what it did on one line and exits with 1 when it lost a file.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// Waits for `go`, then makes `ready`.
void start(const std::string& go, const std::string& ready) {
    while (!exists(go)) {
        ::usleep(1000);
    }
    const int fd = ::open(ready.c_str(), O_CREAT | O_WRONLY, 0644);
    if (fd >= 0) {
        ::close(fd);
    }
}

int exchange(const std::string& folder, const std::string& other, const std::string& go,
             const std::string& ready, const std::string& stop) {
    constexpr unsigned int renameExchange = 2;
    long swaps = 0;
    start(go, ready);
    while (!exists(stop)) {
        if (::syscall(SYS_renameat2, AT_FDCWD, folder.c_str(), AT_FDCWD, other.c_str(),
                      renameExchange) != 0) {
            std::printf("exchange failed: %s\n", std::strerror(errno));
            return 2;
        }
        ++swaps;
    }
    std::printf("exchanged the folders %ld times\n", swaps);
    return 0;
}

// Reads the number in a file; `fallback` where there is none.
long numberIn(const std::string& path, long fallback) {
    char text[32] = {};
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        return fallback;
    }
    const ssize_t length = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    return length > 0 ? std::strtol(text, nullptr, 10) : fallback;
}

// Another program's files under the run's next new name: each is made in a folder of the
// racer's own and moved onto the name without replacing, so that the name changes hands in
// a moment, and at once moved back into that folder, where the racer removes it. A file of
// its own that lost the name to someone else is lost; someone else's file that it took back
// by the name is put back.
class NameTaker {
public:
    NameTaker(std::string folder, std::string prefix, std::string extension, std::string own)
        : folder_(std::move(folder)),
          prefix_(std::move(prefix)),
          extension_(std::move(extension)),
          own_(std::move(own)) {}

    // One turn on the name of the number; false when the name was taken.
    bool takeAndGive(long number) {
        const std::string made = own_ + "/" + std::to_string(made_);
        const int fd = ::open(made.c_str(), O_CREAT | O_EXCL | O_RDWR, 0644);
        if (fd < 0) {
            std::printf("cannot make %s: %s\n", made.c_str(), std::strerror(errno));
            return false;
        }
        const std::string content = "racer " + std::to_string(made_) + "\n";
        if (::write(fd, content.data(), content.size()) < 0) {
            std::printf("write failed: %s\n", std::strerror(errno));
        }
        ++made_;
        const std::string name = folder_ + "/" + prefix_ + std::to_string(number) + extension_;
        constexpr unsigned int renameNoReplace = 1;
        const bool taken = ::syscall(SYS_renameat2, AT_FDCWD, made.c_str(), AT_FDCWD, name.c_str(),
                                     renameNoReplace) == 0;
        if (!taken) {
            ::unlink(made.c_str());
        } else {
            ++taken_;
            // The name goes back into the racer's folder, where the file under it can be
            // looked at without a race: someone else's file is put back at once.
            const std::string back = own_ + "/back";
            struct stat own {};
            struct stat moved {};
            ::fstat(fd, &own);
            if (::syscall(SYS_renameat2, AT_FDCWD, name.c_str(), AT_FDCWD, back.c_str(),
                          renameNoReplace) != 0) {
                ++lost_;  // the name is gone: someone removed or replaced the file
            } else if (::lstat(back.c_str(), &moved) != 0 || moved.st_ino != own.st_ino) {
                ++lost_;  // someone else's file had taken the name from it
                ::syscall(SYS_renameat2, AT_FDCWD, back.c_str(), AT_FDCWD, name.c_str(),
                          renameNoReplace);
            } else {
                ::unlink(back.c_str());
            }
        }
        ::close(fd);
        return taken;
    }

    long taken() const { return taken_; }
    long lost() const { return lost_; }

private:
    std::string folder_;
    std::string prefix_;
    std::string extension_;
    std::string own_;
    long made_ = 0;
    long taken_ = 0;
    long lost_ = 0;
};

int takeNamesAhead(const std::string& folder, const std::string& prefix,
                   const std::string& extension, const std::string& own,
                   const std::string& progress, const std::string& go, const std::string& ready,
                   const std::string& stop) {
    NameTaker taker(folder, prefix, extension, own);
    start(go, ready);
    long next = 0;  // the number of the run's next new name
    for (long round = 0; !exists(stop); ++round) {
        if (round % 32 == 0) {
            next = numberIn(progress, next);
        }
        taker.takeAndGive(next);
    }
    std::printf("took the run's next new name %ld times, lost %ld files\n", taker.taken(),
                taker.lost());
    return taker.lost() == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "exchange" && argc == 7) {
        return exchange(argv[2], argv[3], argv[4], argv[5], argv[6]);
    }
    if (mode == "take-names" && argc == 10) {
        return takeNamesAhead(argv[2], argv[3], argv[4], argv[5], argv[6], argv[7], argv[8],
                              argv[9]);
    }
    std::fprintf(stderr,
                 "usage: folder_racer exchange FOLDER OTHER GO READY STOP\n"
                 "       folder_racer take-names FOLDER PREFIX EXTENSION OWN_FOLDER "
                 "PROGRESS GO READY STOP\n");
    return 2;
}
