#pragma once

#include <functional>

namespace bastrel::form {

// A control's event: the form's handler for it runs at once when the control raises it,
// nested inside whatever raised it.
class Notification {
public:
    void connect(std::function<void()> handler) { handler_ = std::move(handler); }
    void raise() const {
        if (handler_) {
            handler_();
        }
    }

private:
    std::function<void()> handler_;
};

}  // namespace bastrel::form
