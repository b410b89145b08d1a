#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "mainwindow/form/call_waiter.h"
#include "mainwindow/form/thread_signal.h"

namespace bastrel {

// Something to run on a worker thread.
class WorkerTask {
public:
    virtual ~WorkerTask() = default;
    virtual void run() = 0;
    // Runs after run(), once the worker is free for the next task.
    virtual void finished() = 0;
    // Runs before run(), with the processor that the worker runs on (-1 where unknown).
    virtual void started(int /*processor*/) {}
};

// Runs the task on a worker thread. Workers are never joined: a task that blocks for good
// keeps its worker and holds up nothing else, and the next task gets another worker.
void runOnWorker(std::shared_ptr<WorkerTask> task);

// How many tasks have been handed to workers and have not returned, given-up ones among them.
std::size_t unfinishedWorkerTasks();

// What a call on a worker thread shares with its waiter.
class CallState : public PendingCall, public CallProgress {
public:
    bool done() const override { return done_.load(); }
    bool answered() const override { return answered_.load() || done(); }
    bool waitDone(std::chrono::steady_clock::duration timeout) const override;
    void onChange(std::function<void()> wakeUp) override;
    void markAnswered() override;

    // The worker: the result is in place.
    void finish();
    // The worker: it runs the call on this processor.
    void runsOn(int processor) { workerProcessor_.store(processor); }

private:
    void changed(std::atomic<bool>& flag);

    std::atomic<bool> done_{false};
    std::atomic<int> workerProcessor_{-1};
    std::atomic<bool> answered_{false};
    // Set while someone may sleep on signal_ or wait for wakeUp_, so that a call that
    // nobody sleeps for ends without a lock.
    mutable std::atomic<bool> sleeper_{false};
    std::atomic<bool> hasWakeUp_{false};
    // Guards wakeUp_; the waiter sleeps on it.
    mutable ThreadSignal signal_;
    std::function<void()> wakeUp_;
};

// One call of the work on a worker thread, started at construction. The work takes nothing
// or a CallProgress&. A call given up (this object destroyed before take()) is abandoned: the
// worker still holds the work and what it captured, and drops its result when it returns.
template <typename Result>
class BlockingCall {
public:
    template <typename Work>
    explicit BlockingCall(Work work) {
        auto call = std::make_shared<Call<Work>>(std::move(work));
        shared_ = call;
        runOnWorker(std::move(call));
    }

    PendingCall& pending() { return *shared_; }

    // Once done: the result, or the work's exception thrown again.
    Result take() {
        if (shared_->error) {
            std::rethrow_exception(shared_->error);
        }
        return std::move(*shared_->result);
    }

private:
    struct Shared : CallState {
        std::optional<Result> result;
        std::exception_ptr error;
    };

    template <typename Work>
    struct Call : Shared, WorkerTask {
        explicit Call(Work work) : work(std::move(work)) {}
        void run() override {
            try {
                if constexpr (std::is_invocable_v<Work&, CallProgress&>) {
                    this->result.emplace(work(static_cast<CallProgress&>(*this)));
                } else {
                    this->result.emplace(work());
                }
            } catch (...) {
                this->error = std::current_exception();
            }
        }
        void finished() override { this->finish(); }
        void started(int processor) override { this->runsOn(processor); }
        Work work;
    };

    std::shared_ptr<Shared> shared_;
};

template <typename Result>
struct WaitedCall {
    WaitEnd end = WaitEnd::done;
    std::optional<Result> result;  // only when the call is done
};

// What the work gives, whether it takes a CallProgress& or nothing.
template <typename Work>
using WorkResult = typename std::conditional_t<std::is_invocable_v<Work&, CallProgress&>,
                                               std::invoke_result<Work&, CallProgress&>,
                                               std::invoke_result<Work&>>::type;

// Runs the work on a worker thread and waits for it through the waiter. An exception of the
// work is thrown here.
template <typename Work>
auto callAndWait(CallWaiter& waiter, Work work,
                 std::optional<std::chrono::milliseconds> limit = std::nullopt) {
    using Result = WorkResult<Work>;
    BlockingCall<Result> call(std::move(work));
    WaitedCall<Result> waited;
    waited.end = waiter.wait(call.pending(), limit);
    if (waited.end == WaitEnd::done) {
        waited.result.emplace(call.take());
    }
    return waited;
}

}  // namespace bastrel
