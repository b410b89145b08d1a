#include "mainwindow/form/late_outcome_mail.h"

#include <utility>

namespace bastrel::form {

void LateOutcomeMail::tell(LateOutcome outcome) {
    const std::lock_guard lock(mutex_);
    outcomes_.push_back(std::move(outcome));
    if (wakeUp_) {
        wakeUp_();
    }
}

std::vector<LateOutcome> LateOutcomeMail::take() {
    const std::lock_guard lock(mutex_);
    return std::exchange(outcomes_, {});
}

void LateOutcomeMail::setWakeUp(std::function<void()> wakeUp) {
    const std::lock_guard lock(mutex_);
    wakeUp_ = std::move(wakeUp);
}

}  // namespace bastrel::form
