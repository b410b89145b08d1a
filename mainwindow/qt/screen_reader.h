#pragma once

#include <QPointer>
#include <QWidget>

#include "mainwindow/form/control_views.h"

namespace bastrel {

class MainWindow;

// Gives every control of the main window the name and description that screen readers say
// of it, from the form's table; nothing of them is drawn.
void nameControlsForScreenReaders(MainWindow& window);

// Tells screen readers a text politely, as coming from the widget (the progress label),
// without moving the focus: over AT-SPI on Linux, as an announcement.
class ScreenReaderAnnouncer : public form::AnnouncementView {
public:
    explicit ScreenReaderAnnouncer(QWidget& source) : source_(&source) {}
    void announce(const std::string& text) override;

private:
    QPointer<QWidget> source_;
};

}  // namespace bastrel
