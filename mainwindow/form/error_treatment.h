#pragma once

#include <exception>

#include "rename/message_box.h"

namespace bastrel::form {

// The treatment of errors that no handler traps: one message box shows the error, and the
// program goes on.
class ErrorTreatment {
public:
    explicit ErrorTreatment(MessageBoxes& boxes) : boxes_(boxes) {}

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
    MessageBoxes& boxes_;
};

}  // namespace bastrel::form
