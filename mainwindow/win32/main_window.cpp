#include "mainwindow/win32/main_window.h"

#include "infowindows/win32/shell_link_opener.h"
#include "mainwindow/form/layout.h"
#include "mainwindow/win32/control_ids.h"
#include "mainwindow/win32/message_boxes.h"
#include "mainwindow/win32/screen_reader.h"
#include "mainwindow/win32/views/button_views.h"
#include "mainwindow/win32/views/caption_views.h"
#include "mainwindow/win32/views/list_views.h"
#include "mainwindow/win32/views/text_views.h"
#include "platform/windows/file_system.h"
#include "platform/windows/folder_source.h"
#include "platform/windows/wide_text.h"
#include "resources/win32/resource_ids.h"
#include "toolkit/win32/dialog_units.h"
#include "toolkit/win32/message_loop.h"

namespace bastrel::win32 {

namespace {

// Without WS_CLIPCHILDREN: the window paints the inside of the frame Frame1, which a group
// box leaves to its parent.
constexpr DWORD frameStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
constexpr DWORD frameExStyle = WS_EX_TOOLWINDOW | WS_EX_CONTROLPARENT;
constexpr UINT pickMessage = WM_APP + 1;
constexpr UINT leftMessage = WM_APP + 2;
constexpr UINT lateOutcomesMessage = WM_APP + 3;

RECT pixelPlaceOf(const form::ControlPlace& place) {
    const form::PixelRect rect = form::clientPixelsOf(place, screenDpi());
    return {rect.left, rect.top, rect.right(), rect.bottom()};
}

// Where a control stands in its window's client area.
RECT placeInWindow(HWND control) {
    RECT rect{};
    ::GetWindowRect(control, &rect);
    ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Frame1: a group box, which has no behaviour of its own.
struct FrameView : ControlView {
    FrameView(HWND parent, int id, RECT place, const std::wstring& caption) {
        create(parent, id, L"BUTTON", BS_GROUPBOX | WS_CLIPSIBLINGS, 0, place, caption);
    }
};

HICON programIcon(int size) {
    return static_cast<HICON>(
        ::LoadImageW(programInstance(), MAKEINTRESOURCEW(BASTREL_ICON), IMAGE_ICON, size, size, 0));
}

std::string decimalSeparatorOfUser() {
    wchar_t separator[8] = {};
    if (::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) <= 1) {
        return ".";
    }
    return utf8FromWide(separator);
}

}  // namespace

form::FormServices systemServices() {
    form::FormServices services;
    services.fileSystem = std::make_shared<WindowsFileSystem>();
    services.folders = std::make_shared<WindowsFolderSource>(std::make_shared<LogicalDrives>());
    services.linkOpener = std::make_shared<ShellLinkOpener>();
    services.decimalSeparator = decimalSeparatorOfUser();
    return services;
}

// The program around the form: the message loop, the information windows and the end of the
// message loop.
class MainWindow::Shell : public form::Shell {
public:
    explicit Shell(MainWindow& window) : window_(window) {}

    bool yield() override {
        bool handlerMayHaveRun = false;
        handlePendingMessages(&handlerMayHaveRun);
        return handlerMayHaveRun;
    }
    void showAbout() override { window_.infoWindows_->showAbout(); }
    void showHelp() override { window_.infoWindows_->showHelp(); }
    void closeInfoWindows() override { window_.infoWindows_->closeAll(); }
    void endEventLoop() override {
        ::ShowWindow(window_.window_, SW_HIDE);
        ::PostQuitMessage(0);
    }

private:
    MainWindow& window_;
};

MainWindow::MainWindow(form::FormServices services)
    : shell_(std::make_unique<Shell>(*this)), linkOpener_(services.linkOpener) {
    buildMenu();
    icon_ = programIcon(32);
    smallIcon_ = programIcon(16);
    const SIZE client{pixelsOfTwips(form::clientWidth), pixelsOfTwips(form::clientHeight)};
    window_ =
        createTargetWindow(L"BastrelForm1", icon_, smallIcon_, frameExStyle, frameStyle, L"",
                           defaultPlace(windowSizeFor(client, frameStyle, frameExStyle, true)),
                           nullptr, menuBar_, *this);
    fitClientSize(window_, client);
    pump_.setDeliveryWindow(window_);
    setMessageFilter([this](const MSG& message) { return pump_.holdsBack(message); });
    if (!services.messages) {
        services.messages = std::make_shared<ModalMessageBoxes>(window_);
    }
    services.waiter = &waiter();
    services.shell = shell_.get();
    form_ = std::make_unique<form::MainForm>(std::move(services));

    title_ = std::make_unique<WindowTitleView>(window_);
    form_->Form1.attach(title_.get());
    buildControls();
    nameControlsForScreenReaders(
        [this](std::string_view name) { return control(name); },
        [this](std::string_view name) {
            return dynamic_cast<const AccessibleRows*>(viewOf(controlId(name)));
        });
    announcer_ = std::make_unique<LiveRegionAnnouncer>(control("Label2"));
    form_->announcements.attach(announcer_.get());
    infoWindows_ = std::make_unique<InfoWindows>(window_, *linkOpener_);
    useDialogKeys(window_);
    // What became of a file given up on comes from a worker: it is told on the window's thread.
    form_->lateMail().setWakeUp(
        [window = window_] { ::PostMessageW(window, lateOutcomesMessage, 0, 0); });

    form_->load();
}

// The views hold on to the form's controls: they go first, before the form, and what their
// controls pass on while going (focus moves as the window goes) runs no handler.
MainWindow::~MainWindow() {
    form_->windowGone();
    setMessageFilter({});
    infoWindows_.reset();
    stopDialogKeys(window_);
    form_->Form1.attach(nullptr);
    form_->Label1.attach(nullptr);
    form_->Label2.attach(nullptr);
    ::DestroyWindow(window_);
    views_.clear();
    for (const HICON icon : {icon_, smallIcon_}) {
        if (icon != nullptr) {
            ::DestroyIcon(icon);
        }
    }
}

void MainWindow::buildMenu() {
    menuBar_ = ::CreateMenu();
    menu_ = ::CreatePopupMenu();
    for (const form::MenuItem& item : form::menuItems) {
        if (item.separator()) {
            ::AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr);
        } else {
            ::AppendMenuW(menu_, MF_STRING, static_cast<UINT_PTR>(menuItemId(item.name)),
                          wideFromUtf8(item.caption).c_str());
        }
    }
    ::AppendMenuW(menuBar_, MF_POPUP, reinterpret_cast<UINT_PTR>(menu_),
                  wideFromUtf8(form::menuCaption).c_str());
}

// Each row of the layout table gets the view of its kind, placed as the row says. The controls
// are made in the order of the tab cycle, which is the order in which the keyboard moves
// through them; the labels and the frame, which take no focus, come last, the frame beneath
// the check boxes in it, and Label1 before Label2, whose room ends where Label1 does.
void MainWindow::buildControls() {
    form::MainForm& f = *form_;
    int label1Right = 0;
    for (const form::ControlPlace* row : form::placesInTabOrder()) {
        const form::ControlPlace& place = *row;
        const int id = controlId(place.name);
        const RECT rect = pixelPlaceOf(place);
        const std::wstring text = wideFromUtf8(place.text);
        std::unique_ptr<ControlView> view;
        switch (place.kind) {
            case form::ControlKind::driveList:
                view = std::make_unique<DriveListView>(f.controlAt<form::DriveList>(place), *this,
                                                       window_, id, rect);
                break;
            case form::ControlKind::folderList:
                view = std::make_unique<FolderListView>(f.controlAt<form::FolderList>(place),
                                                        window_, id, rect);
                break;
            case form::ControlKind::fileList:
                view = std::make_unique<FileListView>(f.controlAt<form::FileList>(place), window_,
                                                      id, rect);
                break;
            case form::ControlKind::comboBox:
                view = std::make_unique<ComboView>(f.controlAt<form::ComboBox>(place), *this,
                                                   window_, id, rect);
                break;
            case form::ControlKind::textBox:
                view = std::make_unique<EditView>(f.controlAt<form::TextBox>(place), *this, window_,
                                                  id, rect, place.align == form::TextAlign::right);
                break;
            case form::ControlKind::label:
                if (place.sizing == form::Sizing::progress) {
                    auto label = std::make_unique<ProgressLabelView>(
                        window_, id, form::progressRoom(label1Right, screenDpi()), rect.top, text,
                        place.align);
                    f.controlAt<form::Caption>(place).attach(label.get());
                    view = std::move(label);
                } else {
                    auto label =
                        std::make_unique<LabelView>(window_, id, rect, text, place.align,
                                                    place.sizing == form::Sizing::growsToText);
                    f.controlAt<form::Caption>(place).attach(label.get());
                    label1Right = placeInWindow(label->control()).right;
                    view = std::move(label);
                }
                break;
            case form::ControlKind::frame:
                view = std::make_unique<FrameView>(window_, id, rect, text);
                break;
            case form::ControlKind::checkBox:
                view = std::make_unique<CheckView>(f.controlAt<form::CheckBox>(place), window_, id,
                                                   rect, text);
                break;
            case form::ControlKind::button:
                view = std::make_unique<ButtonView>(f.controlAt<form::CommandButton>(place),
                                                    window_, id, rect, text);
                break;
        }
        addView(place.name, std::move(view));
    }
}

void MainWindow::addView(std::string_view name, std::unique_ptr<ControlView> view) {
    controls_.emplace(std::string(name), view->control());
    views_.emplace(controlId(name), std::move(view));
}

ControlView* MainWindow::viewOf(int id) const {
    const auto found = views_.find(id);
    return found == views_.end() ? nullptr : found->second.get();
}

HWND MainWindow::control(std::string_view name) const {
    const auto found = controls_.find(name);
    return found == controls_.end() ? nullptr : found->second;
}

void MainWindow::show(int showCommand) {
    ::ShowWindow(window_, showCommand);
    ::UpdateWindow(window_);
    ::SetFocus(control(form_->firstFocus()));
}

void MainWindow::postPick(int id, std::size_t row) {
    ::PostMessageW(window_, pickMessage, static_cast<WPARAM>(id), static_cast<LPARAM>(row));
}

void MainWindow::postLeft(int id) {
    ::PostMessageW(window_, leftMessage, static_cast<WPARAM>(id), 0);
}

void MainWindow::menuCommand(int id) {
    for (const form::MenuItem& item : form::menuItems) {
        if (!item.separator() && menuItemId(item.name) == id) {
            form_->menuChosen(item.name);
        }
    }
}

LRESULT MainWindow::handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window_ == nullptr) {
        window_ = window;  // the messages of the window's creation
    }
    try {
        return handleMessage(message, wParam, lParam);
    } catch (...) {
        if (form_) {
            form_->errors().report(std::current_exception());
        }
        return 0;
    }
}

LRESULT MainWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            if (lParam != 0) {
                if (ControlView* view = viewOf(LOWORD(wParam))) {
                    view->command(HIWORD(wParam));
                }
            } else if (HIWORD(wParam) == 0) {
                menuCommand(LOWORD(wParam));
            }
            return 0;
        // Both come of the user's input: during a wait they come after it, as the input does.
        case pickMessage:
            if (ControlView* view = viewOf(static_cast<int>(wParam))) {
                waiter().runOrHold(
                    [view, row = static_cast<std::size_t>(lParam)] { view->picked(row); });
            }
            return 0;
        case leftMessage:
            if (ControlView* view = viewOf(static_cast<int>(wParam))) {
                waiter().runOrHold([view] { view->left(); });
            }
            return 0;
        case lateOutcomesMessage:
            form_->lateOutcomesCame();
            return 0;
        case WaitPump::deliveryMessage:
            waiter().deliverNext();
            return 0;
        case WM_MEASUREITEM:
            if (ControlView* view = viewOf(static_cast<int>(wParam))) {
                view->measureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
                return TRUE;
            }
            break;
        case WM_DRAWITEM:
            if (ControlView* view = viewOf(static_cast<int>(wParam))) {
                view->drawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
                return TRUE;
            }
            break;
        case WM_SETCURSOR:
            if (waiter().busyCursorShown()) {
                ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
                return TRUE;
            }
            break;
        case WM_ACTIVATE:
            // The window keeps its focused control while another window is active.
            if (LOWORD(wParam) == WA_INACTIVE) {
                const HWND focus = ::GetFocus();
                if (focus != nullptr && ::IsChild(window_, focus)) {
                    lastFocus_ = focus;
                }
            } else if (lastFocus_ != nullptr && ::IsWindow(lastFocus_) &&
                       ::IsWindowEnabled(lastFocus_)) {
                ::SetFocus(lastFocus_);
                return 0;
            }
            break;
        case WM_CLOSE:
            if (form_) {
                form_->closeBox_Click();
            }
            return 0;
        default:
            break;
    }
    return ::DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace bastrel::win32
