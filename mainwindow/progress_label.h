#pragma once

#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

#include "control_views.h"

namespace bastrel {

// A label that takes the size of its text and keeps its right edge where it was
// placed, so that a longer text grows to the left. A text too long to end there without
// reaching the label in front of it moves right as far as the room beside it allows. A
// rename run writes it after every
// file, far more often than a screen can show: progressText() is always the last text
// written, while the label shows a new text at most once a screen frame and always
// ends on the last one.
class ProgressLabel : public QLabel, public form::CaptionView {
    Q_OBJECT
public:
    ProgressLabel(const QString& text, int rightEdge, int top, QWidget* parent);

    // The label's text never starts left of leftLimit nor ends right of rightLimit while
    // it fits between them.
    void keepBetween(int leftLimit, int rightLimit);

    void setProgressText(const QString& text);
    void showCaption(const std::string& text) override {
        setProgressText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
    const QString& progressText() const { return progressText_; }

private:
    void showWaitingText();
    void display(const QString& text);
    void placeFor(const QString& text);

    int rightEdge_;
    int top_;
    int leftLimit_;
    int rightLimit_;
    QString progressText_;
    QElapsedTimer sinceShown_;
    QTimer nextFrame_;
};

}  // namespace bastrel
