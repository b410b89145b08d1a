#pragma once

#include <windows.h>

#include "mainwindow/form/wait_policy.h"

namespace bastrel::win32 {

// The wait policy's pump over the Win32 message loop: during a wait, painting, timers and the
// windows' frames (title bar, close box, the menu bar and its menus) go on; Escape gives the
// wait up and the rest of the input of the client areas is held back. Held input is handed on
// through messages to the delivery window.
class WaitPump : public form::WaitPump {
public:
    explicit WaitPump(HWND deliveryWindow = nullptr);
    ~WaitPump() override;
    WaitPump(const WaitPump&) = delete;
    WaitPump& operator=(const WaitPump&) = delete;

    form::WaitPolicy& policy() { return policy_; }
    void setDeliveryWindow(HWND window) { deliveryWindow_ = window; }

    // The message loop's look at a message: true when it is input that queues behind the
    // input held during a wait, and is held itself.
    bool holdsBack(const MSG& message);

    // The delivery window's message that hands on the next held item.
    static constexpr UINT deliveryMessage = WM_APP + 40;

    void wakeUp() override;
    void pumpUntil(std::optional<Clock::time_point> deadline) override;
    bool windowShown() const override;
    void showBusyCursor(bool shown) override;
    void postDelivery() override;
    void hideWindows() override;

private:
    void hold(MSG message);

    HWND deliveryWindow_;
    HANDLE changed_;
    form::WaitPolicy policy_{*this};
};

}  // namespace bastrel::win32
