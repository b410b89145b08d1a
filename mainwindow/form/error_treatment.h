#pragma once

#include <exception>

#include "shell.h"

namespace bastrel::form {

// The treatment of errors that no handler traps: one message box shows the error, and the
// program goes on.
class ErrorTreatment {
public:
    explicit ErrorTreatment(Shell& shell) : shell_(shell) {}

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
    Shell& shell_;
};

}  // namespace bastrel::form
