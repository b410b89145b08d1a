#pragma once

#include <QGroupBox>

namespace bastrel {

// Frame1: a titled frame drawn as a classic group box draws it: an etched line around the
// box whose top runs through the middle of the title, broken where the title stands.
class FrameView : public QGroupBox {
    Q_OBJECT
public:
    FrameView(const QString& title, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace bastrel
