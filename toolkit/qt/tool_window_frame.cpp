#include "toolkit/qt/tool_window_frame.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace bastrel {

namespace {

xcb_atom_t atomOf(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(
        connection, 0, static_cast<std::uint16_t>(std::char_traits<char>::length(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// The 32-bit values of a property of that type: atoms, or windows.
std::vector<xcb_atom_t> atomsOf(xcb_connection_t* connection, xcb_window_t window,
                                xcb_atom_t property, xcb_atom_t type = XCB_ATOM_ATOM) {
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, property, type, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::vector<xcb_atom_t> atoms;
    if (reply != nullptr && reply->format == 32 && reply->type == type) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        atoms.assign(values, values + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return atoms;
}

// The Motif window manager hints: which functions the window manager offers and which
// parts of the frame it draws.
struct MotifHints {
    std::uint32_t flags;
    std::uint32_t functions;
    std::uint32_t decorations;
    std::int32_t inputMode;
    std::uint32_t status;
};
constexpr std::uint32_t motifFunctionsGiven = 1U << 0;
constexpr std::uint32_t motifDecorationsGiven = 1U << 1;
constexpr std::uint32_t motifMove = 1U << 2;
constexpr std::uint32_t motifClose = 1U << 5;
constexpr std::uint32_t motifBorder = 1U << 1;
constexpr std::uint32_t motifTitle = 1U << 3;

// A 16 x 16 icon with every pixel transparent: a frame that draws the window's icon shows
// nothing.
std::vector<std::uint32_t> blankIcon() {
    constexpr std::uint32_t side = 16;
    std::vector<std::uint32_t> icon(2 + side * side, 0);
    icon[0] = side;
    icon[1] = side;
    return icon;
}

xcb_connection_t* x11Connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// Asks the window manager to activate `window`, as an application asks it.
void requestActivation(QWidget& window) {
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr) {
        if (window.windowHandle() != nullptr) {
            window.windowHandle()->requestActivate();
        }
        return;
    }
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = static_cast<xcb_window_t>(window.winId());
    request.type = atomOf(connection, "_NET_ACTIVE_WINDOW");
    request.data.data32[0] = 1;  // from an application
    request.data.data32[1] = XCB_CURRENT_TIME;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection);
}

}  // namespace

void ToolWindowFrame::apply(QWidget& window, Kind kind) {
    if (kind == Kind::window) {
        window.setWindowFlags(toolFlags);
    } else {
        window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint);
    }
    new ToolWindowFrame(window, kind);
}

ToolWindowFrame::ToolWindowFrame(QWidget& window, Kind kind)
    : QObject(&window), window_(window), kind_(kind) {
    window_.installEventFilter(this);
}

bool ToolWindowFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_) {
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            // Sent just before the window is mapped: what the window manager reads when it
            // takes the window on.
            askWindowManager();
            handedOff_ = false;
            // A window that keeps out of the task bar is not activated by every window
            // manager when it maps; a window of this program that shows is the one that the
            // user works in next.
            window_.activateWindow();
        } else if (event->type() == QEvent::ActivationChange) {
            // Qt takes the activation from a window that it hides before the window's hide
            // event, or later, when the X server says so.
            const bool goingAway = active_ && window_.isHidden();
            active_ = window_.isActiveWindow();
            if (goingAway && !active_) {
                handActivationToOwner();
            }
        } else if (event->type() == QEvent::Hide && !event->spontaneous() &&
                   (active_ || activeForWindowManager())) {
            handActivationToOwner();
        } else if (event->type() == QEvent::WindowStateChange) {
            constexpr Qt::WindowStates refused =
                Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
            if ((window_.windowState() & refused) != 0 && !puttingBack_) {
                puttingBack_ = true;
                QTimer::singleShot(0, this, &ToolWindowFrame::putBack);
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

// The active window is hidden. Window managers pass over windows that keep out of the task
// bar when they look for the next one to activate: the owner takes the activation itself,
// as an owner does when its owned window closes, unless another window of the program has
// it. It is asked for once the window is gone, since a window manager hands the activation
// of an owner on to its modal box while the box is there. Not by QWidget::activateWindow(),
// which does nothing while Qt still counts the window that goes as its focus window, nor by
// Qt's setting of the input focus then, with a time stamp that the X server may find older
// than the window manager's last focus change.
void ToolWindowFrame::handActivationToOwner() {
    QWidget* owner = window_.parentWidget() != nullptr ? window_.parentWidget()->window() : nullptr;
    active_ = false;
    if (owner == nullptr || handedOff_) {
        return;
    }
    handedOff_ = true;
    QTimer::singleShot(0, owner, [owner] {
        QWidget* active = QApplication::activeWindow();
        if (owner->isVisible() && (active == nullptr || active == owner)) {
            requestActivation(*owner);
        }
    });
}

// Whether the window manager has the window active, though Qt may not have heard so yet.
bool ToolWindowFrame::activeForWindowManager() const {
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr) {
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::vector<xcb_atom_t> active =
        atomsOf(connection, root, atomOf(connection, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    return !active.empty() && active.front() == static_cast<xcb_window_t>(window_.winId());
}

void ToolWindowFrame::putBack() {
    puttingBack_ = false;
    if (window_.isHidden()) {
        return;
    }
    window_.setWindowState(window_.windowState() &
                           ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

void ToolWindowFrame::askWindowManager() {
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr) {
        return;
    }
    const auto window = static_cast<xcb_window_t>(window_.winId());
    const auto replace = [&](const char* property, xcb_atom_t type, std::uint32_t count,
                             const void* values) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atomOf(connection, property),
                            type, 32, count, values);
    };

    // A tool window: a floating toolbar's frame, which window managers draw without minimise
    // and maximise boxes; a modal box is a dialog of that frame.
    std::vector<xcb_atom_t> types{atomOf(connection, "_NET_WM_WINDOW_TYPE_TOOLBAR")};
    types.push_back(atomOf(connection, kind_ == Kind::messageBox ? "_NET_WM_WINDOW_TYPE_DIALOG"
                                                                 : "_NET_WM_WINDOW_TYPE_UTILITY"));
    types.push_back(atomOf(connection, "_NET_WM_WINDOW_TYPE_NORMAL"));
    replace("_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM, static_cast<std::uint32_t>(types.size()),
            types.data());

    const MotifHints motif{motifFunctionsGiven | motifDecorationsGiven, motifMove | motifClose,
                           motifBorder | motifTitle, 0, 0};
    replace("_MOTIF_WM_HINTS", atomOf(connection, "_MOTIF_WM_HINTS"), 5, &motif);

    // Qt adds its own states to these when it maps the window.
    const xcb_atom_t stateProperty = atomOf(connection, "_NET_WM_STATE");
    std::vector<xcb_atom_t> states = atomsOf(connection, window, stateProperty);
    for (const char* name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        const xcb_atom_t state = atomOf(connection, name);
        if (std::find(states.begin(), states.end(), state) == states.end()) {
            states.push_back(state);
        }
    }
    replace("_NET_WM_STATE", XCB_ATOM_ATOM, static_cast<std::uint32_t>(states.size()),
            states.data());

    const std::vector<std::uint32_t> icon = blankIcon();
    replace("_NET_WM_ICON", XCB_ATOM_CARDINAL, static_cast<std::uint32_t>(icon.size()),
            icon.data());
    xcb_flush(connection);
}

}  // namespace bastrel
