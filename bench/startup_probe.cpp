// The program's own start-up, as its main() does it, ending right after the main window's
// first paint.
#include <QApplication>

#include "bastrel_resources.h"
#include "bastrel_version.h"
#include "first_paint_exit.h"
#include "main_window.h"
#include "offscreen.h"

int main(int argc, char* argv[]) {
    bastrel::bench::useOffscreenByDefault();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Bastrel"));
    QApplication::setApplicationVersion(QStringLiteral(BASTREL_FILE_VERSION));
    QApplication::setWindowIcon(bastrel::applicationIcon());

    bastrel::MainWindow window(bastrel::systemServices());
    bastrel::bench::FirstPaintExit exit(window);
    window.show();
    return QApplication::exec();
}
