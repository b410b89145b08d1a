#include "bench/machine_load.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

namespace bastrel::bench {

namespace {

// What each process of the load does: it spins until it is killed.
[[noreturn]] void spin() {
    volatile unsigned long turns = 0;
    while (true) {
        turns = turns + 1;
    }
}

}  // namespace

MachineLoad::~MachineLoad() {
    stop();
}

void MachineLoad::start() {
    const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < cores; ++i) {
        const pid_t child = ::fork();
        if (child == 0) {
            spin();
        }
        if (child > 0) {
            busy_.push_back(child);
        }
    }
}

void MachineLoad::stop() {
    for (const pid_t child : busy_) {
        ::kill(child, SIGKILL);
    }
    for (const pid_t child : busy_) {
        ::waitpid(child, nullptr, 0);
    }
    busy_.clear();
}

int MachineLoad::processes() const {
    return static_cast<int>(busy_.size());
}

}  // namespace bastrel::bench
