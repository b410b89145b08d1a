#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "infowindows/win32/about_and_help.h"
#include "mainwindow/form/main_form.h"
#include "mainwindow/win32/views/control_view.h"
#include "mainwindow/win32/wait_pump.h"
#include "toolkit/win32/window_class.h"

namespace bastrel::win32 {

// The program's own services on Windows: its file system, folders, link opener and the user's
// decimal separator; the real boxes come with the window.
form::FormServices systemServices();

// Form1 on Win32: a tool window with a control for each control of the form, placed as the
// form's layout table says, drawing what the form's controls hold and passing the user's
// input on to them; the menu "Меню" with its items.
class MainWindow : public MessageTarget, public ViewHost {
public:
    explicit MainWindow(form::FormServices services);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    HWND window() const { return window_; }
    form::MainForm& form() { return *form_; }
    InfoWindows& infoWindows() { return *infoWindows_; }
    form::WaitPolicy& waiter() { return pump_.policy(); }
    // The control of the form's name; nullptr for another name.
    HWND control(std::string_view name) const;
    // The drop-down of the menu bar's one menu.
    HMENU menu() const { return menu_; }

    // Shows the window and gives the focus to the first control that takes it.
    void show(int showCommand = SW_SHOWNORMAL);

    LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void postPick(int id, std::size_t row) override;
    void postLeft(int id) override;

private:
    class Shell;

    void buildMenu();
    void buildControls();
    void addView(std::string_view name, std::unique_ptr<ControlView> view);
    ControlView* viewOf(int id) const;
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void menuCommand(int id);

    std::unique_ptr<Shell> shell_;
    std::shared_ptr<LinkOpener> linkOpener_;
    WaitPump pump_;
    HWND window_ = nullptr;
    HMENU menuBar_ = nullptr;
    HMENU menu_ = nullptr;
    HICON icon_ = nullptr;
    HICON smallIcon_ = nullptr;
    std::unique_ptr<form::MainForm> form_;
    std::unique_ptr<form::CaptionView> title_;
    std::map<int, std::unique_ptr<ControlView>> views_;
    std::map<std::string, HWND, std::less<>> controls_;
    std::unique_ptr<InfoWindows> infoWindows_;
    std::unique_ptr<form::AnnouncementView> announcer_;
    HWND lastFocus_ = nullptr;
};

}  // namespace bastrel::win32
