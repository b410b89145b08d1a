#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace bastrel::testing {

// A gate that work on a worker thread waits at until the test opens it.
class Gate {
public:
    void open() {
        const std::lock_guard lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }
    void pass() {
        std::unique_lock lock(mutex_);
        reached_ = true;
        reachedChanged_.notify_all();
        opened_.wait(lock, [this] { return open_; });
    }
    // Whether some work reached the gate within the time.
    bool reached(std::chrono::milliseconds within) {
        std::unique_lock lock(mutex_);
        return reachedChanged_.wait_for(lock, within, [this] { return reached_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    std::condition_variable reachedChanged_;
    bool reached_ = false;
    bool open_ = false;
};

// The test's hold on a gate that it shares with the work: the gate opens at the latest when
// the test lets go of it, so that no worker stays stuck after a test, and it lives for as
// long as the work holds it.
class SharedGate {
public:
    SharedGate() = default;
    SharedGate(const SharedGate&) = delete;
    SharedGate& operator=(const SharedGate&) = delete;
    ~SharedGate() { gate_->open(); }

    Gate* operator->() const { return gate_.get(); }
    std::shared_ptr<Gate> shared() const { return gate_; }

private:
    std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
};

}  // namespace bastrel::testing
