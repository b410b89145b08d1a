#pragma once

#include <sys/types.h>

#include <vector>

namespace bastrel::bench {

// Other programs keeping every core busy: one process per core, each a busy loop that makes
// no call, started by start() and killed by stop() (or when this goes).
class MachineLoad {
public:
    MachineLoad() = default;
    ~MachineLoad();
    MachineLoad(const MachineLoad&) = delete;
    MachineLoad& operator=(const MachineLoad&) = delete;

    void start();
    void stop();
    int processes() const;

private:
    std::vector<pid_t> busy_;
};

}  // namespace bastrel::bench
