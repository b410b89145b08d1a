#pragma once

#include <windows.h>

#include <functional>

// The program's message loop and the ways a handler lets it run.
namespace bastrel::win32 {

// Windows whose controls the keyboard moves through as in a dialog (Tab, Shift+Tab).
void useDialogKeys(HWND window);
void stopDialogKeys(HWND window);

// A look at each message that the loop takes, before it is handled: true takes it away.
void setMessageFilter(std::function<bool(const MSG&)> filter);

// Handles one message as the program's loop does: the dialog keys of its window, then
// translation and dispatch.
void handleMessage(MSG& message);

// Runs until WM_QUIT, each message through the filter; gives the code.
int runMessageLoop();

// Handles every message that is pending, through the filter, then comes back. False when the
// program is to end: WM_QUIT came, and is posted again for the loop that ends on it. Where
// given, handlerMayHaveRun tells whether any message but a paint was handled: one that may
// have run a handler.
bool handlePendingMessages(bool* handlerMayHaveRun = nullptr);

}  // namespace bastrel::win32
