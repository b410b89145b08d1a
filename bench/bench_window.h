#pragma once

#include <QString>
#include <memory>

#include "main_window.h"

namespace bastrel::bench {

// Message boxes that answer OK at once and count what they were shown.
class AnsweringMessages : public MessageBoxes {
public:
    int shown = 0;
    int show(const QString&, const QString&, int) override {
        ++shown;
        return 1;
    }
};

// The main window with the program's own services, but message boxes that answer OK.
struct BenchWindow {
    std::shared_ptr<AnsweringMessages> messages = std::make_shared<AnsweringMessages>();
    std::unique_ptr<MainWindow> window;

    // Builds the window and shows it, with every pending event handled.
    BenchWindow();
    const MainWindowControls& c() const { return window->controls(); }
};

}  // namespace bastrel::bench
