// The real main window renaming every file of the folder given as its argument, with
// every message box answered OK. It prints "run started" when the run asks for its
// confirmation, so that a test knows when to kill it part-way through.
#include <QApplication>
#include <cstdio>
#include <exception>
#include <string>

#include "mainwindow/qt/main_window.h"

namespace {

class AnswerOk : public bastrel::MessageBoxes {
public:
    bastrel::MessageAnswer messageBox(std::string_view prompt, std::string_view,
                                      bastrel::MessageStyle style) override {
        if (!started_) {
            started_ = true;
            std::fputs("run started\n", stdout);
            std::fflush(stdout);
        } else {
            std::fprintf(stderr, "box %d: %s\n", style.value(), std::string(prompt).c_str());
        }
        return bastrel::MessageAnswer::ok;
    }

private:
    bool started_ = false;
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fputs("usage: crash_harness FOLDER\n", stderr);
        return 2;
    }
    bastrel::form::FormServices services = bastrel::systemServices();
    services.messages = std::make_shared<AnswerOk>();
    bastrel::MainWindow window(std::move(services));
    bastrel::form::MainForm& form = window.form();
    try {
        form.Dir1.setPath(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "cannot open %s: %s\n", argv[1], error.what());
        return 2;
    }
    form.oldname.userEdited("*");
    form.Command1.userClicked();
    return 0;
}
