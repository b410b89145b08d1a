// Bastrel on Windows: the main window on the shared form, and the message loop.
#include <windows.h>

#include <commctrl.h>

#include <cstdlib>

#include "mainwindow/form/blocking_call.h"
#include "mainwindow/win32/main_window.h"
#include "platform/windows/folder_source.h"
#include "toolkit/win32/message_loop.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    bastrel::quietCriticalErrors();
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    int code = 0;
    {
        bastrel::win32::MainWindow window(bastrel::win32::systemServices());
        window.show(showCommand);
        code = bastrel::win32::runMessageLoop();
    }
    // A call given up may still be stuck in the system; nothing on the way out may wait for it.
    if (bastrel::unfinishedWorkerTasks() > 0) {
        std::_Exit(code);
    }
    return code;
}
