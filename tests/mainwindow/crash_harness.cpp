// The real main window renaming every file of the folder given as its argument, with
// every message box answered OK. It prints "run started" when the run asks for its
// confirmation, so that a test knows when to kill it part-way through.
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <cstdio>
#include <exception>

#include "controls/folder_list.h"
#include "main_window.h"

namespace {

class AnswerOk : public bastrel::MessageBoxes {
public:
    int show(const QString& prompt, const QString&, int style) override {
        if (!started_) {
            started_ = true;
            std::fputs("run started\n", stdout);
            std::fflush(stdout);
        } else {
            std::fprintf(stderr, "box %d: %s\n", style, prompt.toUtf8().constData());
        }
        return 1;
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
    bastrel::MainWindowServices services = bastrel::systemServices();
    services.messages = std::make_shared<AnswerOk>();
    bastrel::MainWindow window(std::move(services));
    const bastrel::MainWindowControls& c = window.controls();
    try {
        c.Dir1->setPath(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "cannot open %s: %s\n", argv[1], error.what());
        return 2;
    }
    c.oldname->setEditText(QStringLiteral("*"));
    c.Command1->click();
    return 0;
}
