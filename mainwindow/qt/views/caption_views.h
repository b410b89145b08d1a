#pragma once

#include <QLabel>
#include <QWidget>

#include "mainwindow/form/control_views.h"

namespace bastrel {

// A window's title as the view of a form caption.
class WindowTitleView : public form::CaptionView {
public:
    explicit WindowTitleView(QWidget& window) : window_(window) {}
    void showCaption(const std::string& text) override {
        window_.setWindowTitle(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }

private:
    QWidget& window_;
};

// A label as the view of a form caption. It draws its text from its top-left corner, as a
// classic label does, so that labels of one top share one baseline whatever their heights.
class LabelView : public QLabel, public form::CaptionView {
    Q_OBJECT
public:
    explicit LabelView(const QString& text, QWidget* parent = nullptr) : QLabel(text, parent) {
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    void showCaption(const std::string& text) override {
        setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
};

}  // namespace bastrel
