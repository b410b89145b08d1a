#include <QApplication>

#include "bastrel_resources.h"
#include "bastrel_version.h"
#include "dialog_font.h"
#include "main_window.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Bastrel"));
    QApplication::setApplicationVersion(QStringLiteral(BASTREL_FILE_VERSION));
    QApplication::setWindowIcon(bastrel::applicationIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("bastrel"));
    bastrel::useDialogFont();

    bastrel::MainWindowServices services = bastrel::systemServices();
    auto messages = std::make_shared<bastrel::ModalMessageBoxes>();
    services.messages = messages;
    bastrel::MainWindow window(std::move(services));
    messages->setOwner(&window);
    window.show();
    return QApplication::exec();
}
