// The least a Qt Widgets program does to show a window of the main window's size, ending
// right after its first paint. With --label the window shows one line of text, so that the
// start-up also loads the fonts, as every window with text must.
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

#include "bench/first_paint_exit.h"
#include "bench/offscreen.h"

int main(int argc, char* argv[]) {
    const bool withLabel = argc > 1 && std::strcmp(argv[1], "--label") == 0;
    bastrel::bench::useOffscreenByDefault();
    QApplication application(argc, argv);
    QWidget window;
    window.resize(345, 321);
    if (withLabel) {
        new QLabel(QStringLiteral("0 из 0"), &window);
    }
    bastrel::bench::FirstPaintExit exit(window);
    window.show();
    return QApplication::exec();
}
