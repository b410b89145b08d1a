#include "mainwindow/qt/views/text_views.h"

#include <QFocusEvent>
#include <QSignalBlocker>

#include "mainwindow/qt/views/list_views.h"

namespace bastrel {

namespace {

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

LineEditView::LineEditView(form::TextBox& box, QWidget* parent) : QLineEdit(parent), box_(box) {
    connect(this, &QLineEdit::textEdited, this,
            [this](const QString& text) { box_.userEdited(text.toStdString()); });
    box_.attach(this);
}

void LineEditView::showText(const std::string& text) {
    const QSignalBlocker quiet(this);
    setText(fromUtf8(text));
}

void LineEditView::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // The window losing activation (to a message box of its own, a menu or another
    // program) keeps the focus on this box within the window; only a move of the focus to
    // another control of the window counts.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
        box_.userLeft();
    }
}

ComboBoxView::ComboBoxView(form::ComboBox& box, QWidget* parent) : QComboBox(parent), box_(box) {
    setEditable(true);
    // The text changes only by typing or by picking an entry: no completion, no insertion.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setItemDelegate(new ListRowDelegate(this));
    for (const std::string& entry : box_.entries()) {
        addItem(fromUtf8(entry));
    }
    setMaxVisibleItems(count());
    connect(lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& text) { box_.userEdited(text.toStdString()); });
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) {
            box_.userPicked(static_cast<std::size_t>(index));
        }
    });
    box_.attach(this);
}

void ComboBoxView::showText(const std::string& text) {
    const QSignalBlocker quiet(this);
    if (const auto entry = box_.entryOfText()) {
        setCurrentIndex(static_cast<int>(*entry));
    }
    setEditText(fromUtf8(text));
}

}  // namespace bastrel
