#pragma once

#include <exception>

#include "message_boxes.h"

namespace bastrel {

// The treatment of errors that no handler traps: one message box shows the error, and
// the program goes on.
class ErrorTreatment {
public:
    explicit ErrorTreatment(MessageBoxes& messages) : messages_(messages) {}

    // Runs a handler; an error that escapes it is shown, not passed on.
    template <typename Handler>
    void guard(Handler&& handler) noexcept {
        try {
            handler();
        } catch (...) {
            report(std::current_exception());
        }
    }

    void report(std::exception_ptr error) noexcept;

private:
    MessageBoxes& messages_;
};

}  // namespace bastrel
