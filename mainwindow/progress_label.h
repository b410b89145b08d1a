#pragma once

#include <QLabel>

namespace bastrel {

// A label that takes the size of its text and keeps its right edge where it was
// placed, so that a longer text grows to the left.
class ProgressLabel : public QLabel {
    Q_OBJECT
public:
    ProgressLabel(const QString& text, int rightEdge, int top, QWidget* parent);
    void setProgressText(const QString& text);

private:
    int rightEdge_;
    int top_;
};

}  // namespace bastrel
