#pragma once

#include <windows.h>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "call_waiter.h"

namespace bastrel::win32 {

// Waits on the window's thread for calls that run on worker threads, and keeps the program
// alive meanwhile: painting, timers and the windows' frames (title bar, close box, the menu
// bar and its menus) go on, and a busy cursor shows once a wait has lasted half a second. The
// user's input is held back and handed on after the wait in the order it came, so that no
// handler runs inside the one that waits; Escape gives the wait up. While no window is shown
// nobody could give a wait up, so then a call that has not answered within unattendedLimit is
// timed out.
class WindowWaiter : public CallWaiter {
public:
    // Held input is handed on through messages to this window.
    explicit WindowWaiter(HWND deliveryWindow = nullptr);
    ~WindowWaiter() override;
    WindowWaiter(const WindowWaiter&) = delete;
    WindowWaiter& operator=(const WindowWaiter&) = delete;

    void setDeliveryWindow(HWND window) { deliveryWindow_ = window; }

    WaitEnd wait(PendingCall& call, std::optional<std::chrono::milliseconds> limit) override;

    bool waiting() const { return !waits_.empty(); }
    bool busyCursorShown() const { return busyCursorShown_; }

    // Runs the handler now, or, during a wait, after it in its place among the held input.
    void runOrHold(std::function<void()> handler);

    // Ends the program while a wait is under way: the windows are hidden at once and the input
    // held back is dropped; beforeTheEnd runs (it may block while calls under way finish);
    // then the process ends with _exit(0), without waiting for a call that a thread stuck in
    // the system may never return from.
    void endProgramDuringWait(const std::function<void()>& beforeTheEnd = {});
    // For tests: what ends the process in place of _exit(0); each wait then ends given up.
    void setProcessEnd(std::function<void()> end) { processEnd_ = std::move(end); }

    // The message loop's look at a message: true when it is input that queues behind the
    // input held during a wait, and is held itself.
    bool holdsBack(const MSG& message);
    // The delivery window's message that hands on the next held item.
    void deliverNext();

    static constexpr UINT deliveryMessage = WM_APP + 40;
    // A call that returns within a frame is waited for without handling any message.
    static constexpr std::chrono::milliseconds quietWait{16};
    static constexpr std::chrono::milliseconds busyCursorDelay{500};
    static constexpr std::chrono::milliseconds unattendedLimit{3000};

private:
    struct Wait {
        bool givenUp = false;
    };
    // Input that came during a wait, or a handler raised during one.
    struct Held {
        MSG message{};
        std::function<void()> handler;
    };

    void handleDuringWait();
    void hold(MSG message);
    void replay(MSG message);
    void endWait();
    void postDelivery();

    HWND deliveryWindow_;
    std::vector<Wait*> waits_;  // the innermost last
    std::deque<Held> held_;
    int delivering_ = 0;
    bool deliveryPosted_ = false;
    bool busyCursorShown_ = false;
    std::function<void()> processEnd_;
};

}  // namespace bastrel::win32
