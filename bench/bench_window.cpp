#include "bench_window.h"

#include <QApplication>

namespace bastrel::bench {

BenchWindow::BenchWindow() {
    MainWindowServices services = systemServices();
    services.messages = messages;
    window = std::make_unique<MainWindow>(std::move(services));
    window->show();
    QApplication::processEvents();
}

}  // namespace bastrel::bench
