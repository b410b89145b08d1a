#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace bastrel::bench {

// Ends the process as soon as the window has been painted for the first time: once the
// paint that the window's first paint event opens has finished. Nothing is torn down, so
// that the time a start-up takes is the time to the first picture of the window.
class FirstPaintExit : public QObject {
public:
    explicit FirstPaintExit(QWidget& window) { window.installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            QTimer::singleShot(0, [] {
                std::puts("painted");
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    bool painted_ = false;
};

}  // namespace bastrel::bench
