#pragma once

#include <QLabel>

namespace bastrel {

// The About window's logo: the picture drawn for the scale of the screen that the label is
// on, taken again whenever that scale changes, so that each of its pixels is one of the
// screen's.
class LogoLabel : public QLabel {
    Q_OBJECT
public:
    explicit LogoLabel(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal shownScale_ = 0;
};

}  // namespace bastrel
