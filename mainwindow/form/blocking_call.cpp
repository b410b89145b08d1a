#include "mainwindow/form/blocking_call.h"

#include <algorithm>
#ifdef _WIN32
#include <windows.h>
#elif defined(__linux__)
#include <sched.h>
#endif
#include <mutex>
#include <thread>
#include <vector>

namespace bastrel {

namespace {

using Clock = std::chrono::steady_clock;

// A rename run hands its calls over one after another, microseconds apart: for so long a
// worker and a waiter look for each other before they sleep, as waking a sleeping thread
// costs more than most calls themselves.
constexpr auto workerLooksForTasks = std::chrono::microseconds(200);
constexpr auto waiterLooksForResult = std::chrono::microseconds(100);

void pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#else
    std::this_thread::yield();
#endif
}

// The processor that the calling thread runs on now; -1 where that is not known.
int currentProcessor() {
#ifdef _WIN32
    return static_cast<int>(::GetCurrentProcessorNumber());
#elif defined(__linux__)
    return ::sched_getcpu();
#else
    return -1;
#endif
}

// True as soon as the condition holds, false when the span has passed first, or as soon as
// the thread that is to make it hold is seen on this thread's own processor: it cannot run
// while this one looks, and looking on would only keep it from running.
template <typename Condition>
bool lookFor(Condition condition, Clock::duration span, const std::atomic<int>& otherProcessor) {
    const Clock::time_point end = Clock::now() + span;
    for (unsigned looks = 1; !condition(); ++looks) {
        if (looks % 64 == 0) {
            const int here = currentProcessor();
            if (Clock::now() >= end || (here >= 0 && here == otherProcessor.load())) {
                return false;
            }
        }
        pause();
    }
    return true;
}

// A worker thread that serves one task after another, handed over without a lock.
class Worker {
public:
    Worker() {
        std::thread([this] { serve(); }).detach();
    }

    // Takes the task when the worker is idle; false when it is busy.
    bool offer(std::shared_ptr<WorkerTask>& task) {
        State expected = State::idle;
        if (!state_.compare_exchange_strong(expected, State::handing)) {
            return false;
        }
        task_ = std::move(task);
        offeredOn_.store(currentProcessor());
        handOver();
        return true;
    }

    bool busy() const { return state_.load() != State::idle; }

private:
    enum class State : int { idle, handing, handed, busy };

    void serve() {
        while (true) {
            if (!lookFor([this] { return state_.load() == State::handed; }, workerLooksForTasks,
                         offeredOn_)) {
                sleepUntilHanded();
            }
            std::shared_ptr<WorkerTask> current = std::move(task_);
            state_.store(State::busy);
            current->started(currentProcessor());
            current->run();
            // Idle before the end is told, so that the call that follows at once comes here.
            state_.store(State::idle);
            current->finished();
        }
    }

#ifdef _WIN32
    // MinGW's std::atomic::wait has no futex beneath it and can miss a notification, which
    // left a worker asleep over its task: here the worker sleeps on a signal.
    void handOver() {
        {
            const std::lock_guard lock(handed_);
            state_.store(State::handed);
        }
        handed_.wakeAll();
    }
    void sleepUntilHanded() {
        const std::lock_guard lock(handed_);
        handed_.wait([this] { return state_.load() == State::handed; });
    }
    ThreadSignal handed_;
#else
    void handOver() {
        state_.store(State::handed);
        state_.notify_one();
    }
    void sleepUntilHanded() {
        for (State now = state_.load(); now != State::handed; now = state_.load()) {
            state_.wait(now);
        }
    }
#endif

    std::atomic<State> state_{State::idle};
    std::shared_ptr<WorkerTask> task_;
    // Where the last task was offered from: the thread that will offer the next one.
    std::atomic<int> offeredOn_{-1};
};

// Every worker ever started; none is destroyed, as a worker may still run when the program
// ends. A worker stuck in a call stays busy, and the next task goes to another.
struct Workers {
    std::mutex mutex;
    std::vector<Worker*> all;
};

Workers& workers() {
    static Workers* const shared = new Workers;
    return *shared;
}

}  // namespace

void runOnWorker(std::shared_ptr<WorkerTask> task) {
    Workers& shared = workers();
    const std::lock_guard lock(shared.mutex);
    for (Worker* worker : shared.all) {
        if (worker->offer(task)) {
            return;
        }
    }
    shared.all.reserve(shared.all.size() + 1);
    shared.all.push_back(new Worker);
    shared.all.back()->offer(task);
}

std::size_t unfinishedWorkerTasks() {
    Workers& shared = workers();
    const std::lock_guard lock(shared.mutex);
    return static_cast<std::size_t>(
        std::count_if(shared.all.begin(), shared.all.end(), [](Worker* w) { return w->busy(); }));
}

bool CallState::waitDone(std::chrono::steady_clock::duration timeout) const {
    if (lookFor([this] { return done(); }, std::min(timeout, Clock::duration(waiterLooksForResult)),
                workerProcessor_)) {
        return true;
    }
    sleeper_.store(true);
    const std::lock_guard lock(signal_);
    return signal_.waitFor(timeout, [this] { return done(); });
}

void CallState::onChange(std::function<void()> wakeUp) {
    const std::lock_guard lock(signal_);
    wakeUp_ = std::move(wakeUp);
    hasWakeUp_.store(static_cast<bool>(wakeUp_));
    if (wakeUp_ && answered()) {
        wakeUp_();
    }
}

void CallState::markAnswered() {
    changed(answered_);
}

void CallState::finish() {
    changed(done_);
}

// The store comes before the look at sleeper_ and hasWakeUp_, and a waiter sets those before
// it looks at the flags: one of the two sees the other.
void CallState::changed(std::atomic<bool>& flag) {
    flag.store(true);
    if (!sleeper_.load() && !hasWakeUp_.load()) {
        return;
    }
    const std::lock_guard lock(signal_);
    signal_.wakeAll();
    if (wakeUp_) {
        wakeUp_();
    }
}

}  // namespace bastrel
