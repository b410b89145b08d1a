// The real main window, driven through its standard input, for tests that run it as a child
// process and watch how it ends.
//
//   window_harness FOLDER
//
// Opens FOLDER, prints "ready", then takes commands, one a line:
//   pattern TEXT   types TEXT into the pattern box (File1 reads its folder again)
//   open PATH      opens PATH in Dir1
//   tick NAME      clicks the check box NAME (Check1 ... Check4)
//   rename         clicks Rename (every box is answered OK)
//   about, help    choose About or Help in the menu
//   exit           chooses Exit in the menu
//   close          closes the main window as the window system does
// While a call is waited for, it prints "waiting", then "timer during wait" and "painted
// during wait" once the window's timers and painting are seen going on. It prints "window
// hidden" when the main window hides, and when the event loop ends "event loop ended", then
// ends as the program does.
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <string>

#include "mainwindow/form/blocking_call.h"
#include "mainwindow/qt/main_window.h"
#include "mainwindow/qt/wait_pump.h"

namespace {

void say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

class AnswerOk : public bastrel::MessageBoxes {
public:
    bastrel::MessageAnswer messageBox(std::string_view prompt, std::string_view,
                                      bastrel::MessageStyle style) override {
        say("box " + std::to_string(style.value()) + ": " + std::string(prompt));
        return bastrel::MessageAnswer::ok;
    }
};

// Tells once each what the window does while a call is waited for.
class WaitWatcher : public QObject {
public:
    explicit WaitWatcher(QWidget& window) : window_(window) {
        window.installEventFilter(this);
        connect(&ticks_, &QTimer::timeout, this, &WaitWatcher::tick);
        ticks_.start(20);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide) {
            say("window hidden");
        }
        if (event->type() == QEvent::Paint && waitSeen_ && !paintSeen_ &&
            bastrel::windowWaiter().waiting()) {
            paintSeen_ = true;
            say("painted during wait");
        }
        return false;
    }

private:
    void tick() {
        if (!bastrel::windowWaiter().waiting()) {
            return;
        }
        if (!waitSeen_) {
            waitSeen_ = true;
            say("waiting");
            return;
        }
        if (!timerSeen_) {
            timerSeen_ = true;
            say("timer during wait");
        }
        window_.update();
    }

    QWidget& window_;
    QTimer ticks_;
    bool waitSeen_ = false;
    bool timerSeen_ = false;
    bool paintSeen_ = false;
};

void obey(const std::string& line, bastrel::MainWindow& window) {
    bastrel::form::MainForm& form = window.form();
    const auto space = line.find(' ');
    const std::string command = line.substr(0, space);
    const std::string argument = space == std::string::npos ? "" : line.substr(space + 1);
    if (command == "pattern") {
        form.oldname.userEdited(argument);
    } else if (command == "open") {
        form.errors().guard([&] { form.Dir1.setPath(argument); });
    } else if (command == "tick") {
        bastrel::form::CheckBox* box = argument == "Check1"   ? &form.Check1
                                       : argument == "Check2" ? &form.Check2
                                       : argument == "Check3" ? &form.Check3
                                       : argument == "Check4" ? &form.Check4
                                                              : nullptr;
        if (box == nullptr) {
            say("unknown check box: " + argument);
        } else {
            box->userClicked();
        }
    } else if (command == "rename") {
        qobject_cast<QPushButton*>(window.control("Command1"))->click();
    } else if (command == "about") {
        window.menuItem("about")->trigger();
    } else if (command == "help") {
        window.menuItem("hlp")->trigger();
    } else if (command == "exit") {
        window.menuItem("ext")->trigger();
    } else if (command == "close") {
        QCloseEvent close;
        QCoreApplication::sendEvent(window.windowHandle(), &close);
    } else {
        say("unknown command: " + line);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fputs("usage: window_harness FOLDER\n", stderr);
        return 2;
    }
    bastrel::form::FormServices services = bastrel::systemServices();
    services.messages = std::make_shared<AnswerOk>();
    bastrel::MainWindow window(std::move(services));
    window.show();
    window.form().errors().guard([&] { window.form().Dir1.setPath(argv[1]); });
    WaitWatcher watcher(window);

    // Each command runs from the event loop, so that the next one can come during its wait.
    std::string pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char chunk[512];
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (got <= 0) {
            input.setEnabled(false);
            return;
        }
        pending.append(chunk, static_cast<std::size_t>(got));
        for (auto newline = pending.find('\n'); newline != std::string::npos;
             newline = pending.find('\n')) {
            const std::string line = pending.substr(0, newline);
            pending.erase(0, newline + 1);
            QTimer::singleShot(0, &window, [line, &window] { obey(line, window); });
        }
    });
    say("ready");
    const int code = QApplication::exec();
    say("event loop ended");
    if (bastrel::unfinishedWorkerTasks() > 0) {
        ::_exit(code);
    }
    return code;
}
