#include "bench/bench_window.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "bench/listed_run.h"
#include "mainwindow/qt/main_window.h"
#include "mainwindow/qt/progress_label.h"

namespace bastrel::bench {

struct BenchWindow::Parts {
    std::shared_ptr<AnsweringMessages> messages = std::make_shared<AnsweringMessages>();
    std::unique_ptr<MainWindow> window;
    form::MainForm& form() const { return window->form(); }
    template <typename Widget>
    Widget* widget(std::string_view name) const {
        return qobject_cast<Widget*>(window->control(name));
    }
};

BenchWindow::BenchWindow() : parts_(std::make_unique<Parts>()) {
    form::FormServices services = systemServices();
    services.messages = parts_->messages;
    parts_->window = std::make_unique<MainWindow>(std::move(services));
    parts_->window->show();
    QApplication::processEvents();
}

BenchWindow::~BenchWindow() = default;

void BenchWindow::openFolder(const std::filesystem::path& folder) {
    parts_->form().Dir1.setPath(folder);
    QApplication::processEvents();
}

void BenchWindow::focusPatternStart() {
    QLineEdit* edit = parts_->widget<QComboBox>("oldname")->lineEdit();
    edit->setFocus();
    edit->setCursorPosition(0);
    QApplication::processEvents();
}

void BenchWindow::typeInPattern(bool backspace) {
    QLineEdit* edit = parts_->widget<QComboBox>("oldname")->lineEdit();
    if (backspace) {
        QTest::keyClick(edit, Qt::Key_Backspace);
    } else {
        QTest::keyClick(edit, Qt::Key_Asterisk, Qt::NoModifier);
    }
    QApplication::processEvents();
}

QString BenchWindow::filePattern() const {
    return QString::fromStdString(parts_->form().File1.pattern());
}

std::int64_t BenchWindow::listedFiles() const {
    return parts_->form().File1.count();
}

void BenchWindow::refreshFileList() {
    parts_->form().File1.refresh();
    QApplication::processEvents();
}

void BenchWindow::paint() {
    parts_->window->repaint();
}

void BenchWindow::renameAll(const std::string& prefix) {
    QLineEdit* newname1 = parts_->widget<QLineEdit>("newname1");
    newname1->selectAll();
    QTest::keyClicks(newname1, QString::fromStdString(prefix));
    parts_->widget<QPushButton>("Command1")->click();
}

int BenchWindow::boxesShown() const {
    return parts_->messages->shown;
}

QString BenchWindow::progressText() const {
    return parts_->widget<ProgressLabel>("Label2")->progressText();
}

}  // namespace bastrel::bench
