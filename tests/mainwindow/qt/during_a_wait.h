#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

#include "mainwindow/qt/wait_pump.h"

namespace bastrel::testing {

// Runs the action once, from a timer, when a wait of the window has lasted `after`.
class DuringAWait : public QObject {
public:
    explicit DuringAWait(std::function<void()> action,
                         std::chrono::milliseconds after = std::chrono::milliseconds(50))
        : action_(std::move(action)), after_(after) {
        connect(&timer_, &QTimer::timeout, this, &DuringAWait::look);
        timer_.start(5);
    }
    bool ran() const { return ran_; }

private:
    void look() {
        if (!windowWaiter().waiting()) {
            return;
        }
        if (!waited_.isValid()) {
            waited_.start();
        }
        if (waited_.elapsed() >= after_.count()) {
            timer_.stop();
            ran_ = true;
            action_();
        }
    }

    std::function<void()> action_;
    std::chrono::milliseconds after_;
    QTimer timer_;
    QElapsedTimer waited_;
    bool ran_ = false;
};

}  // namespace bastrel::testing
