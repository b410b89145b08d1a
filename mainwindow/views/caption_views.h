#pragma once

#include <QLabel>
#include <QWidget>

#include "control_views.h"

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

// A label as the view of a form caption.
class LabelView : public QLabel, public form::CaptionView {
    Q_OBJECT
public:
    using QLabel::QLabel;
    void showCaption(const std::string& text) override {
        setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
};

}  // namespace bastrel
