#pragma once

#include <QObject>
#include <Qt>

class QWidget;

namespace bastrel {

// The frame of every window of the program: a small tool-window title bar with the
// caption and a close box only; the window cannot be resized, minimised or maximised and
// has no icon in its frame and no button in the task bar.
//
// Qt asks an X11 window manager for part of that only (it always asks for a resizing
// border and a window menu), so the frame asks anew, just before each mapping of the
// window, in each way window managers read: the window's type, its Motif hints (functions
// and decorations), the states that keep it out of task bars and pagers, and an icon that
// shows nothing. A window manager that minimises, maximises or fills the screen with the
// window all the same is answered by putting the window back at once. Since window
// managers pass over windows that keep out of the task bar when they choose one to
// activate, a window is activated when it shows, and an owner when its active owned window
// or box closes.
class ToolWindowFrame : public QObject {
    Q_OBJECT
public:
    enum class Kind {
        window,     // the main window, About and Help: modeless
        messageBox  // a modal box in front of its owner
    };

    // The Qt window flags of such a frame.
    static constexpr Qt::WindowFlags toolFlags =
        Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

    // Gives `window` (a top-level widget) this frame for as long as it lives.
    static void apply(QWidget& window, Kind kind);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ToolWindowFrame(QWidget& window, Kind kind);
    void askWindowManager();
    void putBack();
    void handActivationToOwner();
    bool activeForWindowManager() const;

    QWidget& window_;
    Kind kind_;
    bool puttingBack_ = false;
    bool active_ = false;     // as the last activation change left it
    bool handedOff_ = false;  // since the window last showed
};

}  // namespace bastrel
