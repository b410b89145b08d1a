#pragma once

// What the X server and the window manager say of a window of this process: its
// properties, its frame, and requests sent to the window manager as a task bar or a pager
// sends them.
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QImage>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace bastrel::testing::x11 {

inline xcb_connection_t* connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

inline xcb_window_t windowOf(const QWidget& widget) {
    return static_cast<xcb_window_t>(widget.winId());
}

inline xcb_atom_t atom(const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection(), 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection(), cookie, nullptr);
    const xcb_atom_t result = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return result;
}

inline QString nameOf(xcb_atom_t value) {
    xcb_get_atom_name_reply_t* reply =
        xcb_get_atom_name_reply(connection(), xcb_get_atom_name(connection(), value), nullptr);
    QString name;
    if (reply != nullptr) {
        name = QString::fromLatin1(xcb_get_atom_name_name(reply),
                                   xcb_get_atom_name_name_length(reply));
    }
    std::free(reply);
    return name;
}

// The 32-bit values of a property; nullopt when the window does not have it.
inline std::optional<std::vector<std::uint32_t>> values(xcb_window_t window, const char* property) {
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(connection(),
                               xcb_get_property(connection(), 0, window, atom(property),
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
                               nullptr);
    std::optional<std::vector<std::uint32_t>> result;
    if (reply != nullptr && reply->type != XCB_ATOM_NONE && reply->format == 32) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        result.emplace(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return result;
}

// The names of an atom list property (empty when there is none).
inline QStringList atomNames(xcb_window_t window, const char* property) {
    QStringList names;
    for (std::uint32_t value : values(window, property).value_or(std::vector<std::uint32_t>{})) {
        names << nameOf(value);
    }
    return names;
}

// The window that the window manager says is active (_NET_ACTIVE_WINDOW of the root).
inline xcb_window_t activeWindow() {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
    const auto active = values(root, "_NET_ACTIVE_WINDOW");
    return active && !active->empty() ? active->front() : xcb_window_t{XCB_WINDOW_NONE};
}

inline bool viewable(xcb_window_t window) {
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        connection(), xcb_get_window_attributes(connection(), window), nullptr);
    const bool result = reply != nullptr && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return result;
}

// ICCCM's WM_STATE: 1 normal, 3 iconic; 0 when the window manager has set none.
inline std::uint32_t wmState(xcb_window_t window) {
    const auto state = values(window, "WM_STATE");
    return state && !state->empty() ? state->front() : 0;
}

// A client message to the root window about `window`, as EWMH and ICCCM ask window
// managers to take them.
inline void sendToWindowManager(xcb_window_t window, const char* type,
                                std::vector<std::uint32_t> data) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(type);
    data.resize(5, 0);
    for (std::size_t i = 0; i < 5; ++i) {
        event.data.data32[i] = data[i];
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
    xcb_send_event(connection(), 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection());
}

// Waits until the window manager has taken the window on and drawn its frame.
inline bool managed(const QWidget& widget) {
    const xcb_window_t window = windowOf(widget);
    return QTest::qWaitFor(
        [&] {
            return viewable(window) && values(window, "_NET_FRAME_EXTENTS") &&
                   values(window, "_NET_WM_ALLOWED_ACTIONS");
        },
        10000);
}

// The frame's left, right, top and bottom parts around the client area.
inline QMargins frameExtents(const QWidget& widget) {
    const auto extents = values(windowOf(widget), "_NET_FRAME_EXTENTS");
    if (!extents || extents->size() != 4) {
        return {};
    }
    return {static_cast<int>((*extents)[0]), static_cast<int>((*extents)[2]),
            static_cast<int>((*extents)[1]), static_cast<int>((*extents)[3])};
}

// Where the client area's top-left corner is on the screen, as the X server has it now.
inline QPoint clientOrigin(const QWidget& widget) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
        connection(), xcb_translate_coordinates(connection(), windowOf(widget), root, 0, 0),
        nullptr);
    const QPoint origin = reply != nullptr ? QPoint(reply->dst_x, reply->dst_y) : QPoint();
    std::free(reply);
    return origin;
}

// The screen's pixels of the frame's top part, the title bar with the frame's top edge:
// as wide as the frame, from the frame's top to the client area.
inline QImage titleBar(const QWidget& widget) {
    const QMargins frame = frameExtents(widget);
    const QPoint client = clientOrigin(widget);
    const QRect bar(client.x() - frame.left(), client.y() - frame.top(),
                    widget.width() + frame.left() + frame.right(), frame.top());
    return widget.screen()->grabWindow(0, bar.x(), bar.y(), bar.width(), bar.height()).toImage();
}

}  // namespace bastrel::testing::x11
