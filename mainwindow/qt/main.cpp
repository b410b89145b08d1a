#include <unistd.h>

#include <QApplication>

#include "bastrel_version.h"
#include "mainwindow/form/blocking_call.h"
#include "mainwindow/qt/main_window.h"
#include "platform/linux/working_folder.h"
#include "toolkit/qt/dialog_font.h"

int main(int argc, char* argv[]) {
    bastrel::ensureWorkingFolder();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Bastrel"));
    QApplication::setApplicationVersion(QStringLiteral(BASTREL_FILE_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("bastrel"));
    bastrel::useDialogFont();

    bastrel::MainWindow window(bastrel::systemServices());
    // The window has decoded the icon; the other windows and the boxes take the same one.
    QApplication::setWindowIcon(window.windowIcon());
    window.show();
    const int code = QApplication::exec();
    // A call given up may still be stuck in the kernel; nothing on the way out may wait for it.
    if (bastrel::unfinishedWorkerTasks() > 0) {
        ::_exit(code);
    }
    return code;
}
