#include "window_rename_side.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>

#include "check_box.h"
#include "controls/file_list.h"
#include "controls/folder_list.h"
#include "main_window.h"
#include "progress_label.h"
#include "start_number_field.h"

namespace bastrel {

namespace {

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

int WindowRenameSide::messageBox(std::string_view prompt, std::string_view title, int style) {
    return window_.services_.messages->show(fromUtf8(prompt), fromUtf8(title), style);
}

std::string WindowRenameSide::prefixText() {
    return window_.c_.newname1->text().toStdString();
}

std::string WindowRenameSide::startNumberText() {
    return window_.c_.newname2->text().toStdString();
}

std::string WindowRenameSide::extensionText() {
    return window_.c_.newname3->currentText().toStdString();
}

CheckValue WindowRenameSide::checkValue(int box) {
    const CheckBox* boxes[] = {window_.c_.Check1, window_.c_.Check2, window_.c_.Check3};
    return boxes[box - 1]->value();
}

ChosenFolder WindowRenameSide::chosenFolder() {
    return {window_.c_.Dir1->path(), window_.c_.Dir1->identity()};
}

std::int64_t WindowRenameSide::entryCount() {
    return window_.c_.File1->count();
}

std::string WindowRenameSide::entryAt(std::int64_t position) {
    return window_.c_.File1->entry(position).native();
}

void WindowRenameSide::showProgress(const std::string& text) {
    window_.c_.Label2->setProgressText(QString::fromStdString(text));
}

void WindowRenameSide::yield() {
    QCoreApplication::processEvents();
}

bool WindowRenameSide::stopRequested() {
    return window_.stopRequested_;
}

void WindowRenameSide::refreshFileList() {
    window_.c_.File1->refresh();
}

}  // namespace bastrel
