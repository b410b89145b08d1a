#pragma once

#include <memory>
#include <string_view>

#include "main_window.h"

namespace bastrel::bench {

// Message boxes that answer OK at once and count what they were shown.
class AnsweringMessages : public MessageBoxes {
public:
    int shown = 0;
    MessageAnswer messageBox(std::string_view, std::string_view, MessageStyle) override {
        ++shown;
        return MessageAnswer::ok;
    }
};

// The main window with the program's own services, but message boxes that answer OK.
struct BenchWindow {
    std::shared_ptr<AnsweringMessages> messages = std::make_shared<AnsweringMessages>();
    std::unique_ptr<MainWindow> window;

    // Builds the window and shows it, with every pending event handled.
    BenchWindow();
    form::MainForm& form() { return window->form(); }
    template <typename Widget>
    Widget* widget(std::string_view name) const {
        return qobject_cast<Widget*>(window->control(name));
    }
};

}  // namespace bastrel::bench
