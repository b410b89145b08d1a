// The program's own start-up, as its main() does it, ending right after the main window's
// first paint.
#include <QApplication>

#include "bastrel_version.h"
#include "bench/first_paint_exit.h"
#include "bench/offscreen.h"
#include "mainwindow/qt/main_window.h"
#include "platform/linux/working_folder.h"
#include "toolkit/qt/dialog_font.h"

int main(int argc, char* argv[]) {
    bastrel::ensureWorkingFolder();
    bastrel::bench::useOffscreenByDefault();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Bastrel"));
    QApplication::setApplicationVersion(QStringLiteral(BASTREL_FILE_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("bastrel"));
    bastrel::useDialogFont();

    bastrel::MainWindow window(bastrel::systemServices());
    // The window has decoded the icon; the other windows and the boxes take the same one.
    QApplication::setWindowIcon(window.windowIcon());
    bastrel::bench::FirstPaintExit exit(window);
    window.show();
    return QApplication::exec();
}
