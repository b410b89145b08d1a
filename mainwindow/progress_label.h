#pragma once

#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

namespace bastrel {

// A label that takes the size of its text and keeps its right edge where it was
// placed, so that a longer text grows to the left. Its text is always the last one
// written, but it is painted at most once a screen frame: a rename run writes it after
// every file, far more often than a screen can show.
class ProgressLabel : public QLabel {
    Q_OBJECT
public:
    ProgressLabel(const QString& text, int rightEdge, int top, QWidget* parent);
    void setProgressText(const QString& text);

private:
    void paintWaitingText();

    int rightEdge_;
    int top_;
    QElapsedTimer sincePainted_;
    QTimer nextFrame_;
};

}  // namespace bastrel
