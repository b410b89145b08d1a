// The handlers of the main window's control events.
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <optional>

#include "bastrel_version.h"
#include "check_box.h"
#include "controls/drive_list.h"
#include "controls/file_list.h"
#include "controls/folder_list.h"
#include "info_windows.h"
#include "main_window.h"
#include "number_text.h"
#include "rename_run.h"
#include "runtime_error.h"
#include "start_number_field.h"
#include "window_rename_side.h"

namespace bastrel {

void MainWindow::connectHandlers() {
    connect(c_.Drive1, &DriveList::driveChanged, this, guarded(&MainWindow::Drive1_Change));
    connect(c_.Dir1, &FolderList::folderChanged, this, guarded(&MainWindow::Dir1_Change));
    connect(c_.Dir1, &FolderList::userOpenFailed, this,
            [this](std::exception_ptr error) { errors_.report(error); });
    connect(c_.File1, &FileList::folderChanged, this, guarded(&MainWindow::File1_PathChange));
    connect(c_.File1, &FileList::patternChanged, this, guarded(&MainWindow::File1_PatternChange));
    connect(c_.oldname, &QComboBox::editTextChanged, this, guarded(&MainWindow::oldname_Change));
    connect(c_.oldname, &QComboBox::activated, this, guarded(&MainWindow::oldname_Click));
    connect(c_.Check4, &QCheckBox::stateChanged, this, guarded(&MainWindow::Check4_Click));
    connect(c_.newname2, &QLineEdit::textChanged, this, guarded(&MainWindow::newname2_Change));
    connect(c_.newname2, &StartNumberField::focusLost, this,
            guarded(&MainWindow::newname2_LostFocus));
    connect(c_.Command1, &QPushButton::clicked, this, guarded(&MainWindow::Command1_Click));
    connect(c_.about, &QAction::triggered, this, guarded(&MainWindow::about_Click));
    connect(c_.hlp, &QAction::triggered, this, guarded(&MainWindow::hlp_Click));
    connect(c_.ext, &QAction::triggered, this, guarded(&MainWindow::ext_Click));
}

void MainWindow::load() {
    errors_.guard([this] {
        setWindowTitle(windowTitle() + QString::number(BASTREL_VERSION_MAJOR) + "." +
                       QString::number(BASTREL_VERSION_MINOR));
        c_.File1->setPattern(c_.oldname->currentText());
        updateCommand1();
    });
}

// Runs in continue-on-error mode: a failing step is passed over and its error is kept
// for the one test at the end.
void MainWindow::Drive1_Change() {
    std::optional<RuntimeError> pending;
    try {
        c_.Dir1->openDrive(c_.Drive1->drive());
    } catch (const RuntimeError& error) {
        pending = error;
    }
    if (!pending) {
        return;
    }
    try {
        services_.messages->show(
            QStringLiteral("Ошибочка! Диск [") + QString::fromStdString(c_.Drive1->drive()) + "]",
            QStringLiteral("Что-то с дисками"), 16);
    } catch (...) {
    }
    try {
        c_.Drive1->setDrive(c_.Dir1->path());
    } catch (...) {
    }
}

void MainWindow::Dir1_Change() {
    c_.File1->setPath(c_.Dir1->path());
    c_.File1->setPattern(c_.oldname->currentText());
}

void MainWindow::File1_PathChange() {
    updateCommand1();
}

void MainWindow::File1_PatternChange() {
    updateCommand1();
}

void MainWindow::oldname_Change() {
    c_.File1->setPattern(c_.oldname->currentText());
}

void MainWindow::oldname_Click() {
    c_.File1->setPattern(c_.oldname->currentText());
}

void MainWindow::Check4_Click() {
    c_.File1->setShowHidden(c_.Check4->value() != CheckValue::clear);
}

void MainWindow::newname2_Change() {
    rewriteStartNumber();
}

void MainWindow::newname2_LostFocus() {
    rewriteStartNumber();
}

void MainWindow::rewriteStartNumber() {
    const double value = leadingNumber(c_.newname2->text().toStdString());
    const QString shown =
        QString::fromStdString(displayText(value, services_.decimalSeparator.toStdString()));
    if (shown != c_.newname2->text()) {
        c_.newname2->setText(shown);
    }
}

void MainWindow::updateCommand1() {
    c_.Command1->setEnabled(c_.File1->count() >= 1);
}

void MainWindow::Command1_Click() {
    WindowRenameSide side(*this);
    ++activeRuns_;
    struct RunEnd {
        int& runs;
        ~RunEnd() { --runs; }
    } runEnd{activeRuns_};
    runRename(side, *services_.fileSystem);
}

void MainWindow::about_Click() {
    infoWindows_->showAbout();
}

void MainWindow::hlp_Click() {
    infoWindows_->showHelp();
}

void MainWindow::ext_Click() {
    endProgram();
    close();
    QApplication::quit();
}

}  // namespace bastrel
