#pragma once

#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

#include "mainwindow/form/control_views.h"
#include "mainwindow/form/layout.h"

namespace bastrel {

// Label2: a label that takes the size of its text and stands where the form's
// progressLabelLeft() places it in its room. A rename run writes it after every file, far
// more often than a screen can show: progressText() is always the last text written, while
// the label shows a new text at most once a screen frame and always ends on the last one.
class ProgressLabel : public QLabel, public form::CaptionView {
    Q_OBJECT
public:
    ProgressLabel(const QString& text, const form::ProgressRoom& room, int top, QWidget* parent);

    void setProgressText(const QString& text);
    void showCaption(const std::string& text) override {
        setProgressText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
    const QString& progressText() const { return progressText_; }

private:
    void showWaitingText();
    void display(const QString& text);
    void placeFor(const QString& text);

    form::ProgressRoom room_;
    int top_;
    QString progressText_;
    QElapsedTimer sinceShown_;
    QTimer nextFrame_;
};

}  // namespace bastrel
